#pragma once
// The five-day reward cycle, apart from its screen. Days count days of play, not calendar
// days: the menu raises the profile's keepPlayTims on the first visit of each new day, and the
// reward of that day is rewardStars[(keepPlayTims - 1) mod 5], except that day 5 gives the
// first car not owned yet while there is one.

#include <array>
#include <cstdint>
#include <vector>

#include "game/persistence/GameUser.h"
#include "game/track/CarInfo.h"

class DailyReward final {
 public:
  static constexpr int32_t maxIndex = 5;
  static constexpr std::array<int32_t, maxIndex> rewardStars{100, 150, 200, 250, 500};
  /// The zero-based day whose reward may be a car.
  static constexpr int32_t CAR_DAY = maxIndex - 1;

  /// Zero-based day of the cycle claimed now. A profile that has not counted a day yet
  /// (keepPlayTims 0 or less) is on its first day.
  static int32_t RewardDay(int32_t keepPlayTims);
  /// Table position of the first car not owned, or -1 when every car is owned.
  static int32_t CarOffered(const GameUser& user, const std::vector<CarInfo>& cars);
  /// Whether the row of `day` shows a car rather than stars.
  static bool ShowsCar(int32_t day, int32_t carIndex);

  /// How a day row looks next to the day being claimed.
  struct RowLook {
    bool reached = false;  ///< today or an earlier day of this cycle
    bool today = false;    ///< the day being claimed (its row animates)
    /// Entry of the panel's backgrounds and title colours: 0 for reached days, 1 and 2 in turn
    /// for the days to come.
    int style = 0;
  };
  static RowLook LookOf(int32_t day, int32_t rewardDay);

  struct Claim {
    int32_t stars = 0;      ///< stars added (0 when a car was given)
    int32_t carIndex = -1;  ///< table position of the car given, or -1
  };
  /// Gives the reward of `rewardDay` to the profile: stars, or on the car day the offered car,
  /// which becomes owned but not the car in use.
  static Claim Give(GameUser& user, const std::vector<CarInfo>& cars, int32_t rewardDay,
                    int32_t carIndex);
};
