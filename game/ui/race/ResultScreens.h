#pragma once
// What the two result screens share: the way into them from the HUD, the revive back into
// the race, the way out (the menu when the game has one, otherwise the next race), the star
// reward's display, the rate prompt, and the count-up of a number.

#include <cstdint>

class BasePanel;
class GamePanel;
namespace eng {
class GameObject;
class Label;
}

class ResultScreens final {
 public:
  static GamePanel* Hud();
  /// The HUD hands over: the result screen of the race's mode replaces it. False when the
  /// game has no such screen.
  static bool ShowResult();
  /// The revive: the screen hides, the HUD comes back and counts the race in again.
  static void Revive(BasePanel& from);
  /// Leaving a result screen: to the menu, or straight into the next race.
  static void Leave(BasePanel& from);
  /// Where a reward's stars are born around its label, canvas units, and their most delay.
  static constexpr float STARS_AREA_W = 160.0f, STARS_AREA_H = 100.0f, STARS_MAX_DELAY = 0.5f;
  /// A paid reward: `label` shows "+gold" and the stars fly from it to the star bar, whose
  /// count rises as they land.
  /// `line` (the label with its star) is shown with it.
  static void FlyStars(int32_t gold, eng::Label* label, eng::GameObject* line);
  /// Hides the reward line until a reward is paid, so a screen that pays nothing (or has not
  /// paid yet, during the revive offer) never shows a lone star.
  static void HideReward(eng::Label* label, eng::GameObject* line);
  static bool RateShown();
  static void ShowRate();
  /// Frame `i` of 60 of a count-up to `n`: i * n / 60, truncated.
  static int64_t CountUp(int64_t n, int i);
};
