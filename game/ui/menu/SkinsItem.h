#pragma once
// One row of the garage: the car's picture, the "in use" mark, and the buy or select button.
// A component on the root of the row template "prefabs/ui/rows/SkinsItem"; the garage fills it.

#include <cstdint>

#include "engine/core/Component.h"

namespace eng {
class Animator;
class Button;
class GameObject;
class Image;
class Label;
}  // namespace eng

class SkinsItem final : public eng::Component {
 public:
  // Borrowed: objects of the row itself.
  eng::GameObject* imgSelect = nullptr;
  eng::Image* imgCar = nullptr;
  eng::GameObject* goUnlock = nullptr;
  eng::Label* labSpends = nullptr;
  eng::GameObject* goSelect = nullptr;
  eng::Label* txtSelect = nullptr;
  /// Optional: plays the purchase ("AnimState" ROW_BOUGHT) and rests (ROW_REST).
  eng::Animator* animater = nullptr;
  static constexpr int32_t ROW_REST = 0;
  static constexpr int32_t ROW_BOUGHT = 1;
  /// The buttons of goUnlock and goSelect: the first button at or below each.
  eng::Button* UnlockButton();
  eng::Button* SelectButton();

  void Read(const eng::Fields& f) override;

 private:
  eng::Button* btnUnlock_ = nullptr;
  eng::Button* btnSelect_ = nullptr;
};
