#pragma once
// The car. One class drives the player's car (byControl false) and the computer-driven cars
// (byControl true): free running along the road with steering back to the road's heading,
// the drift round a towing post while the rope is on, speed levels and boosts, the ENDLESS
// catch-up and LEVEL rubber band, pushes between touching cars, trigger contacts with road
// pieces and pickups, crash, revive and finish. Updated by the race driver's scaled list.

#include <vector>

#include "engine/core/Math.h"
#include "engine/routine/Routine.h"
#include "game/audio/sfxCtrl.h"
#include "game/race/Widget.h"

class EffectWidget;
class LineWidget;
class LoadWidget;
class SegmentWidget;
class TowingWidget;
struct CarInfo;
namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

// Whole cache lines, starting on one, so what a frame of driving reads (declared first) takes
// the fewest lines of each car.
class alignas(64) AE86Widget final : public Widget {
 public:
  // What a frame of driving reads, kept together at the front of the object: six cars are
  // stepped each frame from cold memory, and every cache line of a car costs.
  eng::Transform* carTran = nullptr;
  eng::Transform* shadowTran = nullptr;
  SegmentWidget* curSegment = nullptr;
  LoadWidget* anchLoad = nullptr;
  TowingWidget* lockTowing = nullptr;
  /// The tutorial arc whose hold prompt waits for a good moment to hook (and for its post to
  /// be on screen); borrowed, nullptr when no prompt waits.
  LoadWidget* guideLoad = nullptr;
  std::vector<AE86Widget*> collCars;
  std::vector<LoadWidget*> keepLoads;
  float mass = 1.0f;
  float mLevelACC = 1.0f;
  float mLevelMaxDriftSpeed = 1.0f;
  float mLevelMaxSpeed = 1.0f;
  float mAddSpeedRate = 1.0f;
  float mSpeed = 0.0f;
  float mRotZ = 90.0f;
  float mHeadRot = 0.0f;
  eng::Vec2 anchPos;
  float anchStartLen = 0.0f;
  float anchMvLen = 0.0f;
  float lockLen = 0.0f;
  float lockTim = 0.0f;
  float aiHoldLen = 0.0f;
  float loadRotZ = 90.0f;
  float targetRotZ = 90.0f;
  float mVelocity = 0.0f;
  float mVelocity1 = 0.0f;
  float mVelocity2 = 0.0f;
  bool byControl = true;
  bool isLife = false;
  bool aiHold = false;
  bool activeLock = false;
  bool autoFollowPlayer = false;
  SfxHandle speedUpSfxCtrl;
  SfxHandle driftSfxCtrl;

  eng::GameObject* crackGo = nullptr;
  std::vector<eng::Transform*> trailTrans;
  eng::GameObject* selectGo = nullptr;
  float maxSpeed = 4.0f;
  float mACC = 10.0f;
  float maxDriftSpeed = 10.0f;
  const CarInfo* mCarInfo = nullptr;
  int mLevel = 0;
  int towingIndex = 0;
  bool activeLink = false;
  EffectWidget* effectSmoke = nullptr;
  /// Room kept in collCars and keepLoads: a car touches a few cars and road pieces at once.
  static constexpr size_t CONTACT_ROOM = 8;
  int OutTowingNumber = 0;
  LineWidget* mLine = nullptr;

  void Init86(const CarInfo* useInfo, LoadWidget* startLoad, bool isByControl);
  void InvokeUpdate(float tim) override;
  void UpdateSpeedLevel();
  void DoubleSpeed() { mAddSpeedRate = 3.0f; }
  void OnHeadRotUpdate(float v) { mHeadRot = v; }

  // Towing lock.
  bool LockTowing();
  void ClearLock(bool forClean = false);
  void AiCheckIn();
  /// Whether hooking onto `arc`'s post now gives a good drift: the car is on that arc, may
  /// hook there, and is no longer inside the drift circle (or has run far enough round the
  /// arc that waiting longer would not help).
  bool GoodHookMoment(const LoadWidget* arc) const;

  // Contacts and life cycle.
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerStay2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
  void ReviveSelf();
  void BlinkToOver();
  void AfterBlink();
  void EndToStop();
  void Clear(bool isRemove = false) override;

  /// The current road piece (last of keepLoads), or nullptr.
  LoadWidget* CurrentLoad() const { return keepLoads.empty() ? nullptr : keepLoads.back(); }
  /// The car's progress along the track.
  float Progress() const { return anchStartLen + anchMvLen; }
  /// Crashes, revives and finishes of this car since it was made (report and tests).
  int crashCount = 0;
  int reviveCount = 0;
  int finishCount = 0;

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;

 private:
  /// On a road that passes under a bridge the player's marker is drawn over the bridge deck,
  /// so the player never loses sight of where the car is; elsewhere it lies under the car.
  void PlaceMarker(bool below);
  float markerZ_ = 0.0f;
  bool markerZKnown_ = false;
  eng::Vec3 FreeRunStep(float tim);
  eng::Vec3 DriftStep(float tim);
  void PlaceBody();
  void CarSpeedStep(float tim, float cap);
  void EdgeCheck(LoadWidget* load);
  /// Shows the waiting hold prompt once following it leads to a good drift.
  void GuideCheck();
  void TouchCar(eng::Collider2D* other);
  void SetBodyColor(eng::Color c);
  void StopTweens();
  eng::Routine BlinkRoutine();
  eng::Routine FinishRoutine();
};

/// A trigger at the car's centre: moves the car's anchor piece when the centre crosses a
/// piece's entry (later than the car's outer trigger does).
class CarCenterListener final : public eng::Component {
 public:
  AE86Widget* ae86Widget = nullptr;
  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void Read(const eng::Fields& f) override;
};
