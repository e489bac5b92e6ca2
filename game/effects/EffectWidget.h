#pragma once
// Drift smoke under a car body. Released, it stays where the car left it for a few seconds,
// then hides and goes back to the pool of its own kind. The race driver counts the released
// smokes down once a frame with the scaled step (AdvanceReleased), from one short list: the
// smokes still under a car have nothing to do in a frame. The pools live for the whole run;
// an entry whose smoke was destroyed with its scene is dropped, never handed out.
//
// A late ENDLESS race has dozens of smokes of a kind fading at once (six fast cars hook a
// post every second or so, and each smoke lingers for seconds after), and the most it needs
// is only reached after a long run. So before the first race spares of every kind are made,
// inactive: one is taken only when its pool is empty, where a new smoke would be made, and
// it plays just as that new smoke would (its particles draw their seed when it first wakes).

#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "game/race/Widget.h"

namespace eng {
class GameObject;
}

class EffectWidget final : public Widget {
 public:
  enum EffectType { NORMAL_SMOKE = 0, SAND_SMOKE = 1, ICE_SMOKE = 2 };

  EffectType mType = NORMAL_SMOKE;
  static eng::ObjectPool<EffectWidget> cacheNormalSmokes;
  static eng::ObjectPool<EffectWidget> cacheSandSmokes;
  static eng::ObjectPool<EffectWidget> cacheIceSmokes;
  /// Released and counting down.
  bool goClear = false;

  /// Spares of each kind made up front: more than a six-car race was seen to need at once.
  static constexpr int SPARES_PER_KIND = 48;
  static constexpr int KIND_COUNT = 3;

  /// A smoke of `newType` under `parent` at local `bornPos`, active; nullptr for other kinds.
  static EffectWidget* CreateEffect(eng::GameObject* parent, eng::Vec3 bornPos, int newType);
  /// Makes SPARES_PER_KIND inactive spares of every kind under `holder`, which should be
  /// inactive and live as long as the race. Returns how many could not be made (a broken
  /// template), after saying which.
  static int MakeSpares(eng::GameObject* holder);
  /// Spares of a kind still waiting (tests).
  static size_t SparesLeft(int type);
  /// Releases the smoke (the argument is ignored: smoke is always pooled).
  void Clear(bool isRemove = false) override;
  /// Seconds left before a released smoke hides; 0 for one not released.
  float countTim() const;

  /// One frame of every released smoke, in the order the smokes went live: its count runs
  /// down and, once it is out, the smoke hides and goes back to its pool. `pass` is the race
  /// driver's update pass now running: smokes that went live in it wait for the next one,
  /// as a component made live during the scene's update waits for the next frame.
  static void AdvanceReleased(float dt, uint32_t pass);

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;

 private:
  uint32_t livePass_ = 0;  // the race driver's update pass in which the smoke went live
  uint32_t liveSeq_ = 0;   // order of going live among all smokes
};
