#include "game/race/AutoDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/utils/utils.h"
#include "game/vehicles/AE86Widget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(AutoDriver);

namespace {
eng::Vec2 FingerPos() {
  return {eng::Input::screenWidth() * 0.5f, eng::Input::screenHeight() * 0.75f};
}
}  // namespace

void AutoDriver::Read(const eng::Fields& f) {
  f.Get("releaseLead", releaseLead);
  f.Get("lateralPerDegree", lateralPerDegree);
  f.Get("iceLate", iceLate);
}

void AutoDriver::Press() {
  if (holding_) return;
  eng::Input::InjectTouch(FINGER_ID, eng::TouchPhase::Began, FingerPos());
  holding_ = true;
  ++presses_;
}

void AutoDriver::Lift() {
  if (!holding_) return;
  eng::Input::InjectTouch(FINGER_ID, eng::TouchPhase::Ended, FingerPos());
  holding_ = false;
  arc_ = nullptr;
}

void AutoDriver::OnDisable() { Lift(); }

void AutoDriver::Update() {
  GameDrift* race = GameDrift::main;
  AE86Widget* car = race ? race->mAE86 : nullptr;
  if (!car || race->status != GameDrift::RUN || !car->isLife) {
    Lift();
    return;
  }
  LoadWidget* cur = car->CurrentLoad();
  TowingWidget* next = nullptr;
  if (car->towingIndex >= 0 && car->towingIndex < static_cast<int>(race->mTowings.size()))
    next = race->mTowings[static_cast<size_t>(car->towingIndex)];
  bool onNextArc = cur && !cur->isStraight && cur->mTowing && cur->mTowing == next;

  if (!holding_) {
    if (!onNextArc) return;
    // While the world is frozen (the tutorial's hold prompt) the car cannot run on: hook now.
    bool frozen = eng::Time::timeScale() == 0.0f;
    if (!frozen && !car->GoodHookMoment(cur)) return;
    arc_ = cur;
    Press();
    return;
  }
  if (!arc_ || !arc_->mTowing) {
    Lift();
    return;
  }
  // Still before the post's exit: keep circling.
  if (next == arc_->mTowing) return;

  // Past the exit with the world frozen: the tutorial's release prompt is waiting for us.
  if (eng::Time::timeScale() == 0.0f) {
    Lift();
    return;
  }
  // Past the exit: lift once the direction of motion has turned as far as the road beyond
  // the arc (the arc's exit tangent), or a little before it by releaseLead.
  bool cw = arc_->mTowing->isClockwise;
  float entry = arc_->transform().rotationZ() + 90.0f;
  float exitHeading = entry + (cw ? -1.0f : 1.0f) * static_cast<float>(arc_->bendDegree);
  // Past alignment (degrees, positive = turned further than the road beyond).
  float past = eng::Mathf::DeltaAngle(exitHeading, car->loadRotZ) * (cw ? -1.0f : 1.0f);
  // Circling outside the centre circle leaves the car off the next straight's centre line;
  // letting go later points it back in. The slip on ice pushes it out after the release.
  float late = (car->lockLen - arc_->radiusLen) / lateralPerDegree - releaseLead;
  if (arc_->mType == LoadWidget::ICE) late += iceLate;
  late = eng::Mathf::Clamp(late, -10.0f, 40.0f);
  bool aligned = past >= late;
  if (aligned || !car->activeLock) Lift();
}
