#pragma once
// A car's rope: a stretched sprite from the car's pivot to the post it is hooked on, with its
// shadow. Made on the car's first hook and kept as the car's child; on the scaled list while
// active.

#include "engine/core/Math.h"
#include "game/race/Widget.h"

class AE86Widget;
class TowingWidget;
namespace eng {
class SpriteRenderer;
}

// Starts on a cache line, with the post it holds first: a rope that holds nothing is stepped
// every frame and then reads only its first line.
class alignas(64) LineWidget final : public Widget {
 public:
  TowingWidget* holdTowing = nullptr;
  eng::SpriteRenderer* spLine = nullptr;
  eng::SpriteRenderer* spShadow = nullptr;
  bool isInHold = false;
  AE86Widget* car = nullptr;

  void SwitchHold(TowingWidget* towing, bool isHold, eng::Color color);
  void InvokeUpdate(float tim) override;
  void Clear(bool isRemove = false) override;

  void OnEnable() override;
  void OnDisable() override;
  void Read(const eng::Fields& f) override;
};
