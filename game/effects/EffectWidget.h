#pragma once
// Drift smoke under a car body. Released, it stays where the car left it for a few seconds,
// then hides and goes back to the pool of its own kind. Updated by the engine's own
// per-frame call with the scaled step. The pools live for the whole run; an entry whose
// smoke was destroyed with its scene is dropped, never handed out.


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
  bool goClear = false;
  float countTim = 0.0f;

  /// A smoke of `newType` under `parent` at local `bornPos`, active; nullptr for other kinds.
  static EffectWidget* CreateEffect(eng::GameObject* parent, eng::Vec3 bornPos, int newType);
  /// Releases the smoke (the argument is ignored: smoke is always pooled).
  void Clear(bool isRemove = false) override;

  void OnEnable() override;
  void Update() override;
  void Read(const eng::Fields& f) override;
};
