#pragma once
// A tyre trail: follows a drifting car's trail attachment point and lays a fading ribbon;
// let go at the release, it stays where it is, fades and goes back to the race driver's
// pool. The race driver counts every live trail's fade once a frame with the scaled step
// (AdvanceAll): a late race has forty trails fading at once, and their clocks sit together
// in one short list instead of in forty objects the frame would have to visit.

#include <array>
#include <cstdint>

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
  bool beHold = false;
  AE86Widget* targetCar = nullptr;
  eng::Vec3 targetLocalPos{0.0f, 0.0f, 0.02f};

  void InitTrail(eng::Color color, float alphaScale = 1.0f);
  void SwitchHold(AE86Widget* car, bool isHold);
  void Clear(bool isRemove = false) override;

  /// Seconds left before a released trail goes back to the pool; a held trail's count grows
  /// while it is held. 0 for a trail that is not live.
  float clearTim() const;

  /// One frame of every live trail, in the order they went live: a held trail follows its
  /// attachment point and its count grows, a released one's runs down and, once below zero,
  /// the trail goes back to the pool. `pass` is the race driver's update pass now running:
  /// trails that went live in it wait for the next one, as a component made live during
  /// the scene's update waits for the next frame.
  static void AdvanceAll(float dt, uint32_t pass);

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;
};
