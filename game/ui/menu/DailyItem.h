#pragma once
// One day row of the daily rewards: the day caption, the reward (stars, or on day 5 a car),
// and the marks of a day reached or to come. A component on the root of the row template
// "prefabs/ui/rows/DailyItem"; the daily panel fills it.

#include "engine/core/Component.h"

namespace eng {
class Animator;
class GameObject;
class Image;
class Label;
}  // namespace eng

class DailyItem final : public eng::Component {
 public:
  // Borrowed: parts of the row itself. Any may be missing from a template.
  eng::Animator* animater = nullptr;
  /// "AnimState" of animater once the day is claimed: its check stamps in, the reward bounces.
  static constexpr int32_t ANIM_CLAIMED = 2;
  eng::Image* imgBottom = nullptr;
  eng::Label* labDay = nullptr;
  eng::Label* labIndex = nullptr;
  eng::GameObject* imgDone = nullptr;
  eng::GameObject* imgWait = nullptr;
  eng::Label* labReward = nullptr;
  eng::GameObject* rewardGo = nullptr;
  eng::GameObject* carGo = nullptr;
  eng::Image* imgCar = nullptr;
  /// Optional: the highlight of the day being claimed, for rows without an animation of it.
  eng::GameObject* imgToday = nullptr;

  void Read(const eng::Fields& f) override;
};
