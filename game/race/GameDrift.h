#pragma once
// The race driver: prepares a race (track, cars, camera), switches it between prepared,
// running and stopped, dispatches the world objects' per-frame steps through two update
// lists, orders the cars by progress, streams ENDLESS segments ahead of the player, and keeps
// the pools of cars, ropes and trails. World objects and screens reach it through `main`.
// The pools live for the whole run and outlive the scene's objects: they keep each object's
// life token, so an object destroyed with its scene is never handed out again.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "game/race/OnInvokeUpdate.h"

class AE86Widget;
class DirectorWidget;
class LoadWidget;
class LineWidget;
class SegmentWidget;
class TouchBase;
class TowingWidget;
class TrailWidget;
struct CarInfo;

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
};

class GameDrift final : public eng::Component {
 public:
  enum GameMode { LEVEL = 0, ENDLESS = 1 };
  enum PLAYSTATUS { NONE = 0, RUN = 1, STOP = 2 };

  /// The active driver; set each time it becomes active. Borrowed.
  static GameDrift* main;
  /// A driver destroyed with its scene stops being `main`.
  ~GameDrift() override;

  OnInvokeUpdateList onInvokeUnscaleUpdate;
  OnInvokeUpdateList onInvokeScaleUpdate;
  GameMode gameMode = LEVEL;
  std::vector<std::string> SpCars;
  DirectorWidget* gameDirector = nullptr;
  AE86Widget* mAE86 = nullptr;
  std::vector<AE86Widget*> allAE86s;
  PLAYSTATUS status = NONE;
  bool hasFinishEndless = true;
  int32_t endlessFactor = 0;
  bool isNewGame = true;
  /// The current run has ended (GameFinish ran) and how: at the finish line or by a crash.
  /// Only the first end of a run counts; GameInit and GameRevive start a new run.
  bool runEnded = false;
  bool runSucceeded = false;
  LoadWidget* lastPointLoad = nullptr;
  float segLen = 0.0f;
  std::vector<SegmentWidget*> mSegs;
  static constexpr size_t SEGS_ROOM = 64;  // live segments at once, with room to spare
  std::vector<TowingWidget*> mTowings;
  static constexpr size_t TOWINGS_ROOM = 4096;
  Rect selfRect;
  TouchBase* touchBase = nullptr;
  static eng::ObjectPool<AE86Widget> cacheCars;
  static eng::ObjectPool<TrailWidget> cacheTrails;
  /// Trails made before the first race, taken only when cacheTrails is empty: as many trails
  /// fade at once late in a long race as the pool ever held, and more now and then.
  static eng::ObjectPool<TrailWidget> spareTrails;
  static constexpr int TRAIL_SPARES = 144;
  static eng::ObjectPool<LineWidget> cacheLines;
  std::vector<eng::Vec3> startsPos;

  // Race control.
  void GameInit();
  void GameStart();
  void GamePause();
  void GameFinish(bool suc = false);
  void GameRevive();
  void GameClear();
  void BornCar();
  AE86Widget* NewCar(const CarInfo& carInfo, eng::Vec3 bornPos, LoadWidget* startLoad,
                     bool byControl);
  void RecycAE86(AE86Widget* ae86);
  void PointCheck(LoadWidget* load);
  TrailWidget* NewTrail(eng::GameObject* useParent, eng::Vec3 bornPos, eng::Color color,
                        float alphaScale = 1.0f);
  void RecycleTrails(TrailWidget* trailWidget);
  LineWidget* NewLine(eng::GameObject* useParent);
  void RecycleLine(LineWidget* line);
  void RecycleSegments(SegmentWidget* segWidget);
  void ReadLevelSegment();
  void UpdateSegment();

  /// Distance from the start to the finish line of a LEVEL track (the whole laid length
  /// when the track has no finish): what a progress bar fills up to.
  float FinishLen() const;

  // Touch.
  void StartTouch(eng::Vec3 pos);
  void HoldTouch(eng::Vec3 pos);
  void EndTouch(eng::Vec3 pos);
  void OnTouched(int index, int touchType, eng::Vec3 touchPos);

  /// A non-repeatable seed from a random id and the local clock.
  static int32_t FreshSeed();
  /// Set by a run with --seed: fresh seeds then follow from it, so the run repeats.
  static std::optional<uint32_t> seedOverride;
  /// Most live segments seen at once in this process (for the run report).
  static int liveSegmentsMax;

  /// Counts the driver's frames: each Update is one pass. Objects the driver steps itself
  /// (trails) note the pass in which they went live and wait for the next one.
  uint32_t updatePass() const { return updatePass_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Read(const eng::Fields& f) override;

 private:
  uint32_t updatePass_ = 0;
  // The steps of BornCar.
  void CollectStartMarkers(SegmentWidget* seg0);
  eng::Vec3 StartMarker(SegmentWidget* seg0, int j) const;
  void BornLevelCars(const CarInfo& playerInfo, SegmentWidget* seg0, LoadWidget* startLoad);
  void BornEndlessCars(const CarInfo& playerInfo, SegmentWidget* seg0, LoadWidget* startLoad);
  // Inactive holder of the smoke spares, made before the first race (EffectWidget).
  eng::GameObject* smokeSpares_ = nullptr;
  // Inactive holder of the trail spares, made before the first race.
  eng::GameObject* trailSpares_ = nullptr;
  void MakeTrailSpares();
  // The segments of one streaming step, kept so that laying track allocates nothing.
  std::vector<SegmentWidget*> laidScratch_;
  std::vector<SegmentWidget*> clearedSegs_;  // GameClear's list of the segments it clears
  void AddSegments(const std::vector<SegmentWidget*>& segs);
  void SortCars();
  // The steps the trail and rope pools share: an object from `pool` or a new one made from
  // `prefab`, named and put under `useParent` with local scale 1.
  template <class T>
  static T* FromPool(eng::ObjectPool<T>& pool, const char* prefab, const char* name,
                     eng::GameObject* useParent, eng::ObjectPool<T>* spares = nullptr);
};
