// The camera director (follow, zoom, theme colours, on real time) and the touch reports.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "game/camera/DirectorWidget.h"
#include "game/input/TouchBase.h"
#include "game/race/GameDrift.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/SceneReset.h"

namespace {

// Steps the camera director and the touch reader by hand at 60 frames a second and checks what
// they show or report. The director is driven through the unscaled update list of GameDrift::main,
// which Step walks directly, so neither a frame loop nor the time scale takes part. The touch
// tests inject events into eng::Input, age the input by one frame and then let TouchBase turn it
// into calls on a recording listener. Both fixtures reset the engine state before and after a
// test, because scene and input are global.
constexpr float DT = 1.0f / 60.0f;

class DirectorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    eng::GameObject* d = eng::Scene::Current().CreateObject("GameDrift");
    d->SetActive(false);
    race = d->AddComponent<GameDrift>();
    // Set before the director is activated, since world objects reach the driver through main.
    GameDrift::main = race;
    eng::GameObject* carGo = eng::Scene::Current().CreateObject("car");
    carGo->SetActive(false);
    car = carGo->AddComponent<AE86Widget>();
    race->mAE86 = car;
    eng::GameObject* g = eng::Scene::Current().CreateObject("director");
    // Inactive while its camera and themes are filled in, so that activation finds them in place.
    g->SetActive(false);
    dir = g->AddComponent<DirectorWidget>();
    dir->directorCamera = eng::Scene::Current().CreateObject("camera", g)->AddComponent<eng::Camera>();
    dir->themeColor = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    g->SetActive(true);
  }
  void TearDown() override {
    ResetEngineState();
  }
  // Passes a fixed DT, so 60 steps make one second whatever the real clock does.
  void Step(int n) {
    for (int i = 0; i < n; ++i) race->onInvokeUnscaleUpdate.Invoke(DT);
  }
  GameDrift* race = nullptr;
  AE86Widget* car = nullptr;
  DirectorWidget* dir = nullptr;
};

TEST_F(DirectorTest, WaitsAtTheFlagThenCatchesUpWithinASecond) {
  dir->SwitchWait({0, 5, 0});
  car->transform().SetPosition({1, 0, 0});
  // Half a second with the car at height 0, below the flag at 5: the director must not move.
  Step(30);
  EXPECT_EQ(dir->transform().position(), (eng::Vec3{0, 5, 0}));
  car->transform().SetPosition({1, 5, 0});
  Step(1);  // reaches the flag's height: following starts, no move yet
  EXPECT_TRUE(dir->isFollow);
  EXPECT_EQ(dir->transform().position(), (eng::Vec3{0, 5, 0}));
  // The car climbs 0.1 per step, 6 units a second, so the director has to catch a moving target.
  // 61 steps are one more than a second.
  for (int i = 0; i < 61 && !dir->followCenter; ++i) {
    car->transform().SetPosition(car->transform().position() + eng::Vec3{0, 0.1f, 0});
    Step(1);
  }
  EXPECT_TRUE(dir->followCenter);
  EXPECT_EQ(dir->transform().position(), car->transform().position());
}

TEST_F(DirectorTest, PushedZoomHoldsThenEasesBackToTheBase) {
  dir->UpdateSize(11.0f, true);
  EXPECT_FLOAT_EQ(dir->directorCamera->orthographicSize, 11.0f);
  EXPECT_FLOAT_EQ(dir->halfCamSize.y, 11.0f);
  // The factor applies at once, 11 * 1.2 = 13.2, and with 0 as the first argument the next step
  // already turns the target back to 11.
  dir->DoubleCamera(0.0f, true, 1.2f);
  EXPECT_FLOAT_EQ(dir->directorCamera->orthographicSize, 13.2f);
  Step(1);
  EXPECT_FLOAT_EQ(dir->targetOrth, 11.0f);
  // Four seconds of easing; the size approaches 11 gradually, hence a tolerance instead of an
  // exact match.
  Step(240);
  EXPECT_NEAR(dir->directorCamera->orthographicSize, 11.0f, 1e-3f);
  EXPECT_FLOAT_EQ(dir->halfCamSize.x, 11.0f * DirectorWidget::ScreenAspect());
}

TEST_F(DirectorTest, ThemesCycleAndFadeOverTwoSeconds) {
  EXPECT_EQ(dir->targetTheme, 0);
  dir->UpdateTheme(false, false);
  EXPECT_EQ(dir->targetTheme, 1);
  // One of the two seconds: green goes from 0 in theme 0 to 1 in theme 1, so it stands at 0.5
  // before the ground's pull. nowTheme changes only when the fade is complete.
  Step(60);
  EXPECT_EQ(dir->nowTheme, 0);
  // Half way through the fade, drawn toward the asphalt's ground (no car: asphalt).
  const float expected = 0.5f + (DirectorWidget::SURFACE_GROUND[0].g - 0.5f) * DirectorWidget::SURFACE_PULL[0];
  // An even fade moves green by 1/120, about 0.008, per step, so 0.02 covers a step or two.
  EXPECT_NEAR(dir->directorCamera->backgroundColor.g, expected, 0.02f);
  EXPECT_EQ(dir->directorCamera->backgroundColor, dir->groundColor);
  // 121 steps in all, one past the 120 that make two seconds, so rounding in the summed steps
  // cannot leave the fade just short.
  Step(61);
  EXPECT_EQ(dir->nowTheme, 1);
  // From target 1 the two calls go to 2 and then, with three themes, back to 0.
  dir->UpdateTheme();
  dir->UpdateTheme();
  EXPECT_EQ(dir->targetTheme, 0);  // wrapped
}

class TouchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    touch = eng::Scene::Current().CreateObject("touch")->AddComponent<TouchBase>();
    touch->RegistTouchFunc([this](int, TouchBase::TouchBaseType t, eng::Vec3) { got.push_back(t); });
  }
  void TearDown() override {
    ResetEngineState();
  }
  // As in the frame loop: input is aged (and injected events arrive), then read.
  void Frame() {
    eng::Input::BeginFrame();
    touch->InvokeUpdate(DT);
  }
  TouchBase* touch = nullptr;
  std::vector<TouchBase::TouchBaseType> got;
};

TEST_F(TouchTest, HeldFingerReportsBeganThenMoveEveryFrameThenFinished) {
  eng::Input::InjectTouch(1, eng::TouchPhase::Began, {10, 10});
  Frame();
  Frame();
  Frame();
  eng::Input::InjectTouch(2, eng::TouchPhase::Began, {20, 20});  // a second finger: ignored
  Frame();
  eng::Input::InjectTouch(1, eng::TouchPhase::Ended, {10, 10});
  Frame();
  using T = TouchBase::TouchBaseType;
  // One entry per Frame call: the start, two moves while held, a third in the frame where the
  // second finger lands, then the end of finger 1.
  std::vector<T> want{T::TouchBegan, T::TouchMove, T::TouchMove, T::TouchMove, T::TouchFinished};
  EXPECT_EQ(got, want);
}

TEST_F(TouchTest, FingerOverTheInterfaceReportsNothing) {
  // Points left of x = 50 count as interface, so the touch at 10 is covered and the later one at
  // 100 is not.
  eng::Input::SetPointerOverUI([](int, eng::Vec2 p) { return p.x < 50; });
  eng::Input::InjectTouch(1, eng::TouchPhase::Began, {10, 10});
  Frame();
  // A release whose start was not reported must not be reported either.
  eng::Input::InjectTouch(1, eng::TouchPhase::Ended, {10, 10});
  Frame();
  EXPECT_TRUE(got.empty());
  touch->RegistTouchFunc(nullptr);
  eng::Input::InjectTouch(1, eng::TouchPhase::Began, {100, 10});
  Frame();  // no listener: nothing happens, nothing fails
}

}  // namespace
