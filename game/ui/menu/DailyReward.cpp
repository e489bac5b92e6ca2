/*
 * Works out the daily reward from the day count and the cars owned, and pays it into the profile.
 * The caller gets the day from RewardDay and the car from CarOffered, then passes both to Give,
 * which uses ShowsCar just as the rows do.
 */
#include "game/ui/menu/DailyReward.h"

#include <algorithm>

#include "game/ui/menu/CarShop.h"

int32_t DailyReward::RewardDay(int32_t keepPlayTims) {
  if (keepPlayTims <= 0) return 0;
  // Counted days start at 1, so 1 to 5 give 0 to 4, and 6 starts again at 0.
  return (keepPlayTims - 1) % maxIndex;
}

int32_t DailyReward::CarOffered(const GameUser& user, const std::vector<CarInfo>& cars) {
  for (size_t i = 0; i < cars.size(); ++i)
    if (!CarShop::Owns(user, cars[i].carCode)) return static_cast<int32_t>(i);
  return -1;
}

bool DailyReward::ShowsCar(int32_t day, int32_t carIndex) { return day == CAR_DAY && carIndex >= 0; }

DailyReward::RowLook DailyReward::LookOf(int32_t day, int32_t rewardDay) {
  RowLook look;
  if (day <= rewardDay) {
    look.reached = true;
    look.today = day == rewardDay;
    look.style = 0;
  } else {
    // With rewardDay 1, days 2, 3 and 4 get styles 1, 2 and 1.
    look.style = 1 + (day - rewardDay - 1) % 2;
  }
  return look;
}

DailyReward::Claim DailyReward::Give(GameUser& user, const std::vector<CarInfo>& cars,
                                     int32_t rewardDay, int32_t carIndex) {
  Claim claim;
  // Keeps the rewardStars lookup below within the table.
  int32_t day = std::clamp(rewardDay, 0, maxIndex - 1);
  if (ShowsCar(day, carIndex) && static_cast<size_t>(carIndex) < cars.size()) {
    const std::string& code = cars[static_cast<size_t>(carIndex)].carCode;
    if (!CarShop::Owns(user, code)) user.keepCars.push_back(code);
    claim.carIndex = carIndex;
    return claim;
  }
  claim.stars = rewardStars[static_cast<size_t>(day)];
  user.AddStars(claim.stars);
  return claim;
}
