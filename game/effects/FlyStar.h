#pragma once
// A star icon that flies along a random curve to the top bar's star and adds its value to
// the bar's counter when it arrives. Every star reward is paid this way: the result
// screens, the daily reward, the garage's free stars and each star picked up on the road.
// Stars are children of the top bar, placed in its anchored coordinates (origin at the
// bar's centre, y up), and reused: an arrived star waits in `cacheFlyStars` for the next.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/ObjectPool.h"
#include "engine/ui/UiDraw.h"
#include "game/road/Bezier.h"

class FlyStar final : public eng::Component {
 public:
  static constexpr const char* STAR_PREFAB = "prefabs/effect/star";
  static constexpr float SCALE_BORN_TIME = 0.32f;
  static constexpr float MIN_DELAY = 0.16f;

  /// Arrived stars waiting for reuse. Borrowed: the stars live in the top bar's tree.
  static eng::ObjectPool<FlyStar>& cacheFlyStars();

  int32_t cacheInt = 0;
  Bezier bezier;
  float delay = 0.0f;
  float bezierTime = 0.0f;

  /// A reward of `allGold` stars as a group of icons born inside `area` (x min, y min,
  /// width, height, in the top bar's anchored coordinates). Nothing for 0 or less.
  static void CreateFlyStars(eng::UiRect area, float maxDelayTim, int32_t allGold);
  /// One star at `bornPos` that starts after `delayTim` seconds and carries `newCacheInt`;
  /// nullptr when there is no top bar or the star template cannot be made.
  static FlyStar* CreateFlyStar(eng::Vec2 bornPos, float delayTim, int32_t newCacheInt);
  /// A canvas point in the anchored coordinates stars are placed in (the bar's centre).
  static eng::Vec2 CanvasToAnchored(eng::Vec2 canvasPoint);
  /// How many icons show a reward of `allGold` stars.
  static int32_t IconCount(int32_t allGold);
  /// Stars still on their way to the counter (their values summed).
  static int32_t InFlight();

  void ScaleBorn();
  void ToAddStar(float delayTim, int32_t newCacheInt);
  void Clear();

  void Update() override;
  void OnDestroy() override;

 private:
  bool flying_ = false;  // counted in InFlight
};
