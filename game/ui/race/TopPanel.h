#pragma once
// The star bar at the top of the screen: the player's star balance (the profile's
// `keepStars`), counting towards a new value over a few frames instead of jumping. Flying
// stars fly to `topStar` and add their value when they arrive. The layout keeps it on
// screen; no code shows or hides it.

#include <cstdint>
#include <string>

#include "game/race/StarFlight.h"
#include "game/ui/framework/BasePanel.h"

namespace eng {
class Label;
class RectTransform;
}  // namespace eng

class TopPanel final : public BasePanel, public StarFlight {
 public:
  /// Borrowed from the template: the star icon and the count.
  eng::RectTransform* topStar = nullptr;
  eng::Label* labStaR = nullptr;
  int32_t nowStar = 0;
  int32_t targetStar = 0;
  /// The star icon's scale as a star lands, and the seconds it takes to settle back.
  static constexpr float ARRIVAL_BUMP = 1.3f;
  static constexpr float ARRIVAL_BUMP_SECONDS = 0.22f;

  void AddStars(int32_t addStars);
  /// The target becomes the profile's balance (after stars were spent), less the stars
  /// still flying: they add themselves when they arrive.
  void UpdateStars();
  /// A star picked up on the road flies from there (seen through the camera) to the bar.
  void FlyPickedStar(eng::Vec3 worldPosition) override;
  /// One frame of the count (Update calls it).
  void StepCount();

  void Read(const eng::Fields& f) override;
  void Awake() override;
  void OnDestroy() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Show();
  std::string text_;  // reused: the count rewrites it every frame
};
