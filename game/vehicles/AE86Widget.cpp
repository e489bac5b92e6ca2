// The car: reading its template, set-up for a race, crash, revive and finish, and its
// life in the scene. Motion, towing and contacts are in the AE86Widget*.cpp files beside it.

#include "game/vehicles/AE86Widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/camera/DirectorWidget.h"
#include "game/effects/EffectWidget.h"
#include "game/effects/TrailWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/race/WidgetTweens.h"
#include "game/road/LoadWidget.h"
#include "game/utils/utils.h"
#include "game/track/CarInfo.h"
#include "game/track/Res.h"
#include "game/track/SegmentWidget.h"
#include "game/vehicles/AE86WidgetShared.h"
#include "game/vehicles/AngleFollow.h"
#include "game/vehicles/LineWidget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(AE86Widget);
ZORVAN_COMPONENT(CarCenterListener);

namespace {
constexpr const char* BLINK_ROUTINE = "blink";
}  // namespace

using namespace ae86;

void AE86Widget::Read(const eng::Fields& f) {
  f.Ref("carTran", carTran);
  f.Ref("crackGo", crackGo);
  f.Ref("shadowTran", shadowTran);
  f.RefList("trailTrans", trailTrans);
  f.Ref("selectGo", selectGo);
  f.Get("maxSpeed", maxSpeed);
  f.Get("mACC", mACC);
  f.Get("maxDriftSpeed", maxDriftSpeed);
  f.Get("mass", mass);
  f.Get("autoFollowPlayer", autoFollowPlayer);
}

// ---- set-up ---------------------------------------------------------------------------

void AE86Widget::Init86(const CarInfo* useInfo, LoadWidget* startLoad, bool isByControl) {
  // Resets everything an earlier race may have left on the car, so one object can be raced again.
  // The car is not alive yet when this returns: isLife stays false.
  mCarInfo = useInfo;
  mVelocity = mVelocity1 = mVelocity2 = 0.0f;
  StopTweens();

  isLife = false;
  guideLoad = nullptr;
  collCars.clear();
  activeLink = false;
  lockTowing = nullptr;
  keepLoads.clear();
  // Room made before the race, so a contact in the race never grows these lists.
  collCars.reserve(CONTACT_ROOM);
  keepLoads.reserve(CONTACT_ROOM);
  // The start piece is entered by hand, so CurrentLoad() has an answer before the first checkIn
  // contact.
  if (startLoad) keepLoads.push_back(startLoad);
  curSegment = startLoad ? startLoad->gameObject()->GetComponentInParent<SegmentWidget>() : nullptr;

  lockTim = 0.0f;
  OutTowingNumber = 0;
  mRotZ = loadRotZ = targetRotZ = 90.0f;
  mHeadRot = 0.0f;
  mLevel = 0;
  // Level values fall back to the template's own figures, which drops the speed levels reached in
  // an earlier race.
  mLevelACC = mACC;
  mLevelMaxSpeed = maxSpeed;
  mLevelMaxDriftSpeed = maxDriftSpeed;
  mAddSpeedRate = 1.0f;
  mSpeed = 0.0f;
  activeLock = false;
  towingIndex = 0;
  aiHold = false;
  aiHoldLen = 0.0f;
  crashCount = reviveCount = finishCount = 0;

  if (crackGo) crackGo->SetActive(false);
  // The transform is turned 90 degrees further than the heading: heading 90 gives 180 here, and
  // ReviveSelf adds the same 90.
  transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
  if (carTran) carTran->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  SetBodyColor(eng::Color::White());
  PlaceBody();

  byControl = isByControl;
  if (selectGo) {
    if (auto* sr = selectGo->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::White();
    // The marker belongs to the player's car alone.
    selectGo->SetActive(!byControl);
  }

  anchLoad = startLoad;
  anchPos = startLoad ? startLoad->GetAnchPoint(transform().position().xy())
                      : transform().position().xy();
  // Progress() starts from the anchor's y: an anchor at y 3 gives 3 before the car has moved.
  anchStartLen = anchPos.y;
  anchMvLen = 0.0f;
}

// ---- crash, revive, finish -------------------------------------------------------------

void AE86Widget::BlinkToOver() {
  // Running tweens are stopped before the body is darkened for the wreck. AfterBlink decides what
  // follows, 1.5 real seconds later.
  StopTweens();
  if (crackGo) crackGo->SetActive(true);
  SetBodyColor({0.3f, 0.3f, 0.3f, 1.0f});
  StartRoutine(BLINK_ROUTINE, BlinkRoutine());
}

eng::Routine AE86Widget::BlinkRoutine() {
  co_await eng::WaitRealSeconds(1.5f);
  AfterBlink();
}

// Settles the fate of a computer-driven car after a crash: it revives while its segment is active
// and it still has a road piece, otherwise it leaves the race. The player's car returns at once
// and stays wrecked.
void AE86Widget::AfterBlink() {
  if (!byControl) return;
  if (curSegment && curSegment->gameObject()->activeInHierarchy() && !keepLoads.empty()) {
    ReviveSelf();
    // This must follow ReviveSelf, which clears any lock and restores the heading.
    LockTowing();
    return;
  }
  isLife = false;
  Clear(false);
}

// Puts the car back at its last anchor point, facing along the newest road piece in its list. With
// no piece listed it only drops the prompt, tweens and lock, and isLife stays as it was.
void AE86Widget::ReviveSelf() {
  guideLoad = nullptr;
  StopTweens();
  ClearLock(true);
  if (keepLoads.empty()) return;
  // Only the newest piece stays: A, B, C becomes C, so front() below is the former back(). The
  // empty list was ruled out above, as end() - 1 needs an element.
  keepLoads.erase(keepLoads.begin(), keepLoads.end() - 1);
  LoadWidget* l = keepLoads.front();
  GameDrift* race = GameDrift::main;
  // On an arc whose post is not the one towingIndex points to, for instance because its checkOut
  // already moved the index on, the link is switched off. The range test comes first, since the
  // index can run past the last post.
  if (!l->isStraight && race && towingIndex >= 0 &&
      towingIndex < static_cast<int>(race->mTowings.size()) &&
      l->mTowing != race->mTowings[static_cast<size_t>(towingIndex)])
    activeLink = false;

  if (crackGo) crackGo->SetActive(false);
  SetBodyColor(eng::Color::White());
  if (selectGo)
    if (auto* sr = selectGo->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::White();

  // Depth 0.2 marks a car on a road below a bridge; TouchCar compares depths, so cars on different
  // levels do not push each other.
  UpdatePosition({anchPos.x, anchPos.y, l->carBeLow ? 0.2f : 0.0f}, true);
  PlaceMarker(l->carBeLow);
  mHeadRot = 0.0f;
  if (carTran) carTran->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  PlaceBody();
  // All three angles get the same value, so the car restarts with no turn left over from before
  // the crash.
  mRotZ = loadRotZ = targetRotZ = l->GetAnchRot(anchPos);
  ++reviveCount;
  eng::Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, e.y, mRotZ + 90.0f});
  // Set last: EdgeCheck ignores a car that is not alive, so no crash counts until the car is back
  // in place.
  isLife = true;
}

// Every car counts its finish, but only the player's car celebrates and ends the race through
// FinishRoutine.
void AE86Widget::EndToStop() {
  ++finishCount;
  if (byControl) return;
  if (RaceHud* hud = Hud()) hud->Celebrate();
  RaceSfx::Play(RaceSfx::PassName(UniformInt(0, 3)));
  StartRoutine(FINISH_ROUTINE, FinishRoutine());
}

eng::Routine AE86Widget::FinishRoutine() {
  if (GameDrift::main && GameDrift::main->gameDirector) {
    DirectorWidget* d = GameDrift::main->gameDirector;
    d->timeToSetTargetOrth = 2.0f;
    d->targetOrth = d->setTargetOrth * 0.5f;
  }
  eng::Time::SetTimeScale(0.02f);
  // The wait runs on real time; at scale 0.02, 1.5 seconds of game time would last 75.
  co_await eng::WaitRealSeconds(1.5f);
  // Normal speed returns before the finish is reported, so what follows does not run in slow
  // motion.
  eng::Time::SetTimeScale(1.0f);
  if (GameDrift::main) GameDrift::main->GameFinish(true);
}

// Takes the car out of the scene: destroyed when isRemove is set, otherwise handed to the race for
// reuse.
void AE86Widget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->RecycAE86(this);
}

void AE86Widget::OnEnable() {
  GatherRigidbodies();
  RegisterUpdate(UpdateList::Scaled);
  StopTweens();
  // A finish or blink begun before the car was switched off must not act on its next use.
  StopRoutine(FINISH_ROUTINE);
  StopRoutine(BLINK_ROUTINE);
}

// Drops what ties the car to the race. Afterwards ReviveSelf has no piece to stand on until Init86
// or a checkIn contact supplies one.
void AE86Widget::OnDisable() {
  ClearLock(true);
  collCars.clear();
  keepLoads.clear();
  anchLoad = nullptr;
  // Only a sound still alive is released; both handles are then reset, so no stale one is carried
  // into the next race.
  if (RaceSfx::Alive(speedUpSfxCtrl)) RaceSfx::Release(speedUpSfxCtrl);
  if (RaceSfx::Alive(driftSfxCtrl)) RaceSfx::Release(driftSfxCtrl);
  speedUpSfxCtrl.reset();
  driftSfxCtrl.reset();
  UnregisterUpdate(UpdateList::Scaled);
}

void AE86Widget::SetBodyColor(eng::Color c) {
  if (!carTran) return;
  if (auto* sr = carTran->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->color = c;
}

void AE86Widget::StopTweens() { WidgetTweens::StopAll(gameObject()); }

void AE86Widget::PlaceMarker(bool below) {
  if (!selectGo) return;
  eng::Transform& t = selectGo->transform();
  eng::Vec3 p = t.localPosition();
  // The template's depth is stored once, before the first change; reading it later could pick up
  // the raised -0.1 as the resting depth.
  if (!markerZKnown_) {
    markerZ_ = p.z;
    markerZKnown_ = true;
  }
  // A car below sits at depth 0.2 and the bridge deck at 0.15: the marker comes up past it.
  constexpr float OVER_BRIDGE = -0.1f;
  p.z = below ? OVER_BRIDGE : markerZ_;
  t.SetLocalPosition(p);
}
