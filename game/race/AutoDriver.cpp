#include "game/race/AutoDriver.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/vehicles/AE86Widget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(AutoDriver);

namespace {
eng::Vec2 FingerPos() {
  return {eng::Input::screenWidth() * 0.5f, eng::Input::screenHeight() * 0.75f};
}
}  // namespace

void AutoDriver::Read(const eng::Fields& f) { f.Get("releaseLead", releaseLead); }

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
    if (onNextArc) {
      arc_ = cur;
      Press();
    }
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
  float d = eng::Mathf::DeltaAngle(exitHeading, car->loadRotZ);
  bool aligned = cw ? d <= releaseLead : d >= -releaseLead;
  if (aligned || !car->activeLock) Lift();
}
