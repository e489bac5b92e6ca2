/*
 * Applies the car shop's rules to the GameUser passed in: which cars are owned, what an unlock
 * costs and which car is driven. Positions index the given car list, while the user stores car
 * codes. RandomUnlock draws from what RandomCandidates leaves. Each purchase checks the stars
 * before changing anything, so a refused one leaves the user as it was.
 */
#include "game/ui/menu/CarShop.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/platform/Random.h"

namespace {

bool ValidPosition(const std::vector<CarInfo>& cars, int position) {
  return position >= 0 && static_cast<size_t>(position) < cars.size();
}

void Own(GameUser& user, const std::string& code) {
  if (!CarShop::Owns(user, code)) user.keepCars.push_back(code);
}

}  // namespace

bool CarShop::Owns(const GameUser& user, std::string_view carCode) {
  return std::find(user.keepCars.begin(), user.keepCars.end(), carCode) != user.keepCars.end();
}

int CarShop::PositionInUse(const GameUser& user, const std::vector<CarInfo>& cars) {
  for (size_t i = 0; i < cars.size(); ++i)
    if (cars[i].carCode == user.curCar) return static_cast<int>(i);
  // An unknown curCar falls back to 0, also for an empty list, so check the list before indexing
  // with it.
  return 0;
}

CarShop::Outcome CarShop::Unlock(GameUser& user, const std::vector<CarInfo>& cars, int position) {
  if (!ValidPosition(cars, position)) return Outcome::NO_SUCH_CAR;
  const CarInfo& car = cars[static_cast<size_t>(position)];
  if (user.keepStars < car.spendNum) return Outcome::TOO_FEW_STARS;
  user.AddStars(-int64_t{car.spendNum});
  Own(user, car.carCode);
  user.curCar = car.carCode;
  return Outcome::DONE;
}

CarShop::Outcome CarShop::Select(GameUser& user, const std::vector<CarInfo>& cars, int position) {
  if (!ValidPosition(cars, position)) return Outcome::NO_SUCH_CAR;
  const CarInfo& car = cars[static_cast<size_t>(position)];
  if (!Owns(user, car.carCode)) return Outcome::NO_SUCH_CAR;
  user.curCar = car.carCode;
  return Outcome::DONE;
}

// A candidate is an unowned car. When fewer than MIN_CHEAP_CANDIDATES of them are cheaper than the
// fixed price, the dearer ones stay in the draw too.
std::vector<int> CarShop::RandomCandidates(const GameUser& user, const std::vector<CarInfo>& cars) {
  std::vector<int> candidates;
  int cheaper = 0;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (Owns(user, cars[i].carCode)) continue;
    candidates.push_back(static_cast<int>(i));
    if (cars[i].spendNum < RANDOM_UNLOCK_STARS) ++cheaper;
  }
  // With enough cheaper cars left, the fixed price never buys a dearer one; a car priced
  // exactly the fixed price stays in the draw but does not count as cheaper.
  if (cheaper >= MIN_CHEAP_CANDIDATES)
    std::erase_if(candidates, [&](int p) {
      return cars[static_cast<size_t>(p)].spendNum > RANDOM_UNLOCK_STARS;
    });
  return candidates;
}

CarShop::Draw CarShop::RandomUnlock(GameUser& user, const std::vector<CarInfo>& cars) {
  Draw draw;
  // Stars are checked before ownership, so even the free pick below requires the full price in
  // hand.
  if (user.keepStars < RANDOM_UNLOCK_STARS || cars.empty()) return draw;
  std::vector<int> candidates = RandomCandidates(user, cars);
  draw.outcome = Outcome::DONE;
  if (candidates.empty()) {
    // Every car is owned: the button only picks one of them to drive, for free.
    draw.position = eng::Random::Range(0, static_cast<int32_t>(cars.size()));
    user.curCar = cars[static_cast<size_t>(draw.position)].carCode;
    return draw;
  }
  draw.position = candidates[static_cast<size_t>(
      eng::Random::Range(0, static_cast<int32_t>(candidates.size())))];
  const CarInfo& car = cars[static_cast<size_t>(draw.position)];
  user.AddStars(-int64_t{RANDOM_UNLOCK_STARS});
  Own(user, car.carCode);
  user.curCar = car.carCode;
  draw.unlocked = true;
  return draw;
}

bool CarShop::VideoShown(int32_t now, int32_t videoCountTim) {
  // Widened to 64 bits first, so the difference of two 32-bit times cannot overflow; a stamp still
  // in the future gives a negative number.
  return static_cast<int64_t>(now) - videoCountTim >= VIDEO_HIDE_SECONDS;
}

int32_t CarShop::VideoStamp(int32_t now) {
  // 32-bit stamps run out in 2038; stay at the last second rather than wrap to 1901.
  return static_cast<int32_t>(std::min<int64_t>(static_cast<int64_t>(now) + VIDEO_REST_SECONDS,
                                                INT32_MAX));
}

// Puts the car near the middle by starting half a view earlier. A view of 1000 with children of
// 200 gives floor(2.5) = 2, so position 5 starts at 3 and position 1 is clamped to 0.
int CarShop::CentredStart(int position, float viewSize, float childSize) {
  if (childSize <= 0.0f) return std::max(0, position);
  return std::max(0, position - static_cast<int>(std::floor(viewSize / childSize * 0.5f)));
}
