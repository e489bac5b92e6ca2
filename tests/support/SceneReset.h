#pragma once
// The one reset every scene test shares: puts the engine's process-wide state back as a
// fresh process has it, so nothing of one test's scene reaches the next. Every object is
// destroyed now (their OnDisable and OnDestroy run), then routines, tweens, physics bodies
// and contacts, input (touches, keys, the pointer-over-UI answer, the screen size), the clock
// (time scale 1, no fixed step) and the screen size go back to their start values.
// Header-only: engine tests use it too. The race's pools, its segment cache and
// GameDrift::main need nothing here: they drop what died with the scene by themselves.

#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Screen.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"

inline void ResetEngineState() {
  eng::Scene::Current().Clear();
  eng::RoutineScheduler::Instance().Clear();
  eng::Tweens::Reset();
  eng::Physics::Reset();
  eng::Input::Reset();
  eng::Input::SetPointerOverUI(nullptr);
  eng::Input::SetScreenSize(720, 1280);
  eng::Screen::SetSize(720, 1280);
  eng::Time::SetFixedStep(0.0f);
  eng::Time::Reset();
}

/// The interface tests' screen, after a reset: a fixed 1/60 s step at time scale 1 and a
/// screen of exactly the design aspect, 560 x 1000 pixels (the canvas is then 720 x 1285.7
/// units, 0.7778 pixels per unit), for drawing and for input alike.
inline constexpr float UI_TEST_STEP = 1.0f / 60.0f;
inline void UseUiTestScreen() {
  eng::Time::SetFixedStep(UI_TEST_STEP);
  eng::Time::SetTimeScale(1.0f);
  eng::Screen::SetSize(560, 1000);
  eng::Input::SetScreenSize(560, 1000);
}
