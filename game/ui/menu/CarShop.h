#pragma once
// The garage's rules, apart from its screen: which car is in use, buying a car at its price,
// the random unlock for a fixed price, selecting an owned car and the rest of the free-stars
// button. The skins panel calls these and then saves, plays sounds and redraws; the rules
// change only the profile they are given, so they are tested without a screen.

#include <cstdint>
#include <string_view>
#include <vector>

#include "game/persistence/GameUser.h"
#include "game/track/CarInfo.h"

class CarShop final {
 public:
  /// Stars granted by the free-stars button.
  static constexpr int32_t VIDEO_ADD_STARS = 500;
  /// Price of a random unlock, whatever the drawn car's own price.
  static constexpr int32_t RANDOM_UNLOCK_STARS = 1000;
  /// The free-stars button rests this long after use (added to the stamp)...
  static constexpr int32_t VIDEO_REST_SECONDS = 120;
  /// ...and stays hidden while the garage opens within this long of the stamp.
  static constexpr int32_t VIDEO_HIDE_SECONDS = 90;
  /// Below this many cheaper candidates the random unlock may draw a car dearer than its price.
  static constexpr int MIN_CHEAP_CANDIDATES = 3;

  static bool Owns(const GameUser& user, std::string_view carCode);
  /// Table position of the car in use; 0 when the profile names a car that is not in the table.
  static int PositionInUse(const GameUser& user, const std::vector<CarInfo>& cars);

  enum class Outcome { DONE, TOO_FEW_STARS, NO_SUCH_CAR };
  /// Buys the car at `position` at its own price and makes it the car in use.
  static Outcome Unlock(GameUser& user, const std::vector<CarInfo>& cars, int position);
  /// Makes the owned car at `position` the car in use. A car not owned is never selected.
  static Outcome Select(GameUser& user, const std::vector<CarInfo>& cars, int position);

  /// Table positions the random unlock may draw from, in table order: the cars not owned, and
  /// when at least MIN_CHEAP_CANDIDATES of them cost less than RANDOM_UNLOCK_STARS, only those
  /// priced up to it.
  static std::vector<int> RandomCandidates(const GameUser& user, const std::vector<CarInfo>& cars);

  struct Draw {
    Outcome outcome = Outcome::TOO_FEW_STARS;
    /// Table position of the car drawn (the car now in use); -1 when nothing was drawn.
    int position = -1;
    /// The car became owned and RANDOM_UNLOCK_STARS were paid; false when every car was owned
    /// already and a random one was only selected.
    bool unlocked = false;
  };
  /// The random unlock, drawing from the global random generator.
  static Draw RandomUnlock(GameUser& user, const std::vector<CarInfo>& cars);

  /// Whether the free-stars button shows when the garage opens at `now` (seconds since 1970),
  /// given the stamp the button left when it was last used (0 if never).
  static bool VideoShown(int32_t now, int32_t videoCountTim);
  /// The stamp the free-stars button leaves when used at `now`.
  static int32_t VideoStamp(int32_t now);

  /// The first list item to scroll to so that item `position` sits in the middle of a view of
  /// `viewSize` with rows of `childSize`.
  static int CentredStart(int position, float viewSize, float childSize);
};
