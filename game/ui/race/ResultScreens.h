#pragma once
// What the two result screens share: the way into them from the HUD, the revive back into
// the race, the way out (the menu when the game has one, otherwise the next race), the star
// reward's display, the rate prompt, and the count-up of a number.

#include <cstdint>

class BasePanel;
class GamePanel;
namespace eng {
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
  /// A paid reward: the star bar counts to the new balance and `label` shows "+gold".
  static void FlyStars(int32_t gold, eng::Label* label);
  static bool RateShown();
  static void ShowRate();
  /// Frame `i` of 60 of a count-up to `n`: i * n / 60, truncated.
  static int64_t CountUp(int64_t n, int i);
};
