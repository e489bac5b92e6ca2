#pragma once
// A tyre trail: follows a drifting car's trail attachment point and lays a fading ribbon;
// let go at the release, it stays where it is, fades and goes back to the race driver's
// pool. Updated by the engine's own per-frame call with the scaled step.

#include <array>

#include "engine/core/Math.h"
#include "game/race/Widget.h"

class AE86Widget;
namespace eng {
class TrailRenderer;
}

class TrailWidget final : public Widget {
 public:
  static constexpr float LIFETIME = 5.0f;

  std::array<float, 3> alphas{1.0f, 1.0f, 0.0f};
  eng::TrailRenderer* mTrail = nullptr;
  float clearTim = 0.0f;
  bool beHold = false;
  AE86Widget* targetCar = nullptr;
  eng::Vec3 targetLocalPos{0.0f, 0.0f, 0.02f};

  void InitTrail(eng::Color color, float alphaScale = 1.0f);
  void SwitchHold(AE86Widget* car, bool isHold);
  void Clear(bool isRemove = false) override;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Read(const eng::Fields& f) override;
};
