#pragma once
// A towing post beside the road: the centre of an arc, the point a car's rope hooks onto.
// It shows whether the player has passed it yet and highlights once the player's rope was on.

#include "game/race/Widget.h"

namespace eng {
class GameObject;
}

class TowingWidget final : public Widget {
 public:
  bool isClockwise = false;
  eng::GameObject* imgTop = nullptr;
  eng::GameObject* imgActive = nullptr;
  eng::GameObject* imgDeactive = nullptr;
  bool isActive = true;
  bool isHold = false;

  void SwitchActive(bool newActive);
  void SwitchHold(bool newHold);
  void ScaleOut();
  void Clear(bool isRemove = false) override;
  void InvokeUpdate(float) override {}

  void OnEnable() override;
  void Read(const eng::Fields& f) override;
};
