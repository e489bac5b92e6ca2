// The rules behind the garage, the daily rewards, the recycling list and the level list.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/platform/Random.h"
#include "game/persistence/GameUser.h"
#include "game/ui/menu/CarShop.h"
#include "game/ui/menu/DailyReward.h"
#include "game/ui/menu/LevelProgress.h"
#include "game/ui/menu/ListWindow.h"

namespace {

// A car table with the given prices; the first car is the free AE86.
std::vector<CarInfo> CarsPriced(const std::vector<int32_t>& prices) {
  // Prices start at position 1, so CarsPriced({300, 500}) gives AE86 at 0, CAR1 for 300 at 1 and
  // CAR2 for 500 at 2.
  std::vector<CarInfo> cars;
  cars.push_back(CarInfo{.carIndex = 0, .carCode = "AE86", .spendNum = 0});
  for (size_t i = 0; i < prices.size(); ++i)
    cars.push_back(CarInfo{.carIndex = static_cast<int32_t>(i + 1),
                           .carCode = "CAR" + std::to_string(i + 1),
                           .spendNum = prices[i]});
  return cars;
}

// curCar keeps its GameUser default, which the daily reward test below expects to be "AE86".
GameUser UserWith(int32_t stars) {
  GameUser user;
  user.keepStars = stars;
  user.keepCars = {"AE86"};
  return user;
}

// ---- garage -------------------------------------------------------------------------------

TEST(CarShopTest, BuyingSpendsThePriceAndPutsTheCarInUse) {
  // The user has exactly the price of CAR1, so the purchase must also work when it leaves 0 stars.
  std::vector<CarInfo> cars = CarsPriced({300, 500});
  GameUser user = UserWith(300);
  EXPECT_EQ(CarShop::Unlock(user, cars, 1), CarShop::Outcome::DONE);
  EXPECT_EQ(user.keepStars, 0);
  EXPECT_EQ(user.curCar, "CAR1");
  EXPECT_EQ(user.keepCars, (std::vector<std::string>{"AE86", "CAR1"}));
  EXPECT_EQ(CarShop::PositionInUse(user, cars), 1);

  // Too few stars, or a position outside the table: nothing changes.
  EXPECT_EQ(CarShop::Unlock(user, cars, 2), CarShop::Outcome::TOO_FEW_STARS);
  // The user has 0 stars here, so NO_SUCH_CAR instead of TOO_FEW_STARS shows that the position is
  // checked before any price is compared. Position 3 is the first one past this table of three.
  EXPECT_EQ(CarShop::Unlock(user, cars, 3), CarShop::Outcome::NO_SUCH_CAR);
  EXPECT_EQ(CarShop::Unlock(user, cars, -1), CarShop::Outcome::NO_SUCH_CAR);
  EXPECT_EQ(user.keepStars, 0);
  EXPECT_EQ(user.curCar, "CAR1");
  EXPECT_EQ(user.keepCars.size(), 2u);
}

TEST(CarShopTest, SelectingTakesOnlyOwnedCars) {
  std::vector<CarInfo> cars = CarsPriced({300, 500});
  GameUser user = UserWith(0);
  // CAR2 is owned while CAR1 before it is not, so ownership has to be looked up by code and not
  // taken from the position.
  user.keepCars.push_back("CAR2");
  EXPECT_EQ(CarShop::Select(user, cars, 2), CarShop::Outcome::DONE);
  EXPECT_EQ(user.curCar, "CAR2");
  // A car that is in the table but not owned gives the same outcome as a position outside it, and
  // the car in use stays.
  EXPECT_EQ(CarShop::Select(user, cars, 1), CarShop::Outcome::NO_SUCH_CAR);
  EXPECT_EQ(user.curCar, "CAR2");
}

TEST(CarShopTest, AnUnknownCarInUseStartsTheListAtTheFirstCar) {
  std::vector<CarInfo> cars = CarsPriced({300});
  GameUser user = UserWith(0);
  user.curCar = "NO_SUCH_CAR";
  // The fallback is position 0 and not a negative marker, so the result can still be used as an
  // index into this table.
  EXPECT_EQ(CarShop::PositionInUse(user, cars), 0);
  user.curCar = "car1";  // codes are case-sensitive
  EXPECT_EQ(CarShop::PositionInUse(user, cars), 0);
}

TEST(CarShopTest, RandomUnlockDrawsCheaperCarsWhileThreeAreLeft) {
  struct Case {
    std::vector<int32_t> prices;  // of the unowned cars, table positions 1..n
    std::vector<int> candidates;
  };
  // The fixed price is 1000. With three or more unowned cars below it, the cars above it drop out:
  // 500, 800, 900, 3000 leaves positions 1 to 3. With fewer than three, every unowned car stays,
  // so 500, 800, 1000, 3000 keeps all four.
  const Case cases[] = {
      {{500, 800, 900, 3000}, {1, 2, 3}},
      {{500, 800, 3000}, {1, 2, 3}},
      // A car at exactly the fixed price stays but is not one of the three cheaper ones.
      {{500, 800, 900, 1000, 3000}, {1, 2, 3, 4}},
      {{500, 800, 1000, 3000}, {1, 2, 3, 4}},
      {{3000, 4000}, {1, 2}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<CarInfo> cars = CarsPriced(c.prices);
    GameUser user = UserWith(1000);
    EXPECT_EQ(CarShop::RandomCandidates(user, cars), c.candidates) << c.prices.size() << " cars";
  }
}

TEST(CarShopTest, RandomUnlockPaysTheFixedPriceForTheDrawnCar) {
  std::vector<CarInfo> cars = CarsPriced({500, 800, 900, 3000});
  std::set<int> drawn;
  // Fixed seeds make the draws repeatable, and 200 of them are plenty for each of three candidates
  // to turn up.
  for (int32_t seed = 0; seed < 200; ++seed) {
    eng::Random::InitState(seed);
    // Each draw needs a new user, because the one before has spent its stars and owns the drawn
    // car.
    GameUser user = UserWith(1000);
    CarShop::Draw d = CarShop::RandomUnlock(user, cars);
    // These two stop the test on failure, since the position is used as an index below.
    ASSERT_EQ(d.outcome, CarShop::Outcome::DONE);
    ASSERT_TRUE(d.unlocked);
    drawn.insert(d.position);
    // All 1000 stars go whichever car is drawn, although the candidates are priced 500, 800 and
    // 900.
    EXPECT_EQ(user.keepStars, 0);
    EXPECT_EQ(user.curCar, cars[static_cast<size_t>(d.position)].carCode);
    EXPECT_TRUE(CarShop::Owns(user, user.curCar));
  }
  // Position 4, priced 3000, must not appear, as three cheaper cars are left.
  EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));

  // The table position picks the car even when the picture numbers are not positions.
  std::vector<CarInfo> shuffled = CarsPriced({500});
  // The table has two entries, so using carIndex 7 as a subscript would read past its end.
  shuffled[1].carIndex = 7;
  GameUser user = UserWith(1000);
  // No seed is set because there is a single candidate, so the generator's state cannot change the
  // result.
  CarShop::Draw d = CarShop::RandomUnlock(user, shuffled);
  EXPECT_EQ(d.position, 1);
  EXPECT_EQ(user.curCar, "CAR1");
}

TEST(CarShopTest, RandomUnlockWithTooFewStarsOrEveryCarOwned) {
  std::vector<CarInfo> cars = CarsPriced({500, 800});
  // 999 stars would cover either car at its own price, but the draw compares with the fixed 1000
  // and refuses.
  GameUser poor = UserWith(999);
  EXPECT_EQ(CarShop::RandomUnlock(poor, cars).outcome, CarShop::Outcome::TOO_FEW_STARS);
  EXPECT_EQ(poor.keepStars, 999);
  EXPECT_EQ(poor.keepCars.size(), 1u);

  std::set<std::string> picked;
  for (int32_t seed = 0; seed < 60; ++seed) {
    eng::Random::InitState(seed);
    GameUser rich = UserWith(5000);
    // With nothing left to unlock, the draw picks one of the owned cars and puts it in use: the
    // outcome is still DONE, unlocked is false and no stars are taken.
    rich.keepCars = {"AE86", "CAR1", "CAR2"};
    CarShop::Draw d = CarShop::RandomUnlock(rich, cars);
    EXPECT_EQ(d.outcome, CarShop::Outcome::DONE);
    EXPECT_FALSE(d.unlocked);
    EXPECT_EQ(rich.keepStars, 5000);
    EXPECT_EQ(rich.keepCars.size(), 3u);
    EXPECT_EQ(rich.curCar, cars[static_cast<size_t>(d.position)].carCode);
    picked.insert(rich.curCar);
  }
  // Three different codes mean that the free AE86 can be picked as well.
  EXPECT_EQ(picked.size(), 3u);
}

TEST(CarShopTest, FreeStarsButtonRestsAfterUse) {
  const int32_t t = 1'700'000'000;
  EXPECT_TRUE(CarShop::VideoShown(t, 0));  // never used this run
  // The button stays hidden for 210 seconds after use: t + 209 is still too early and t + 210
  // shows it again.
  int32_t stamp = CarShop::VideoStamp(t);
  EXPECT_FALSE(CarShop::VideoShown(t + 1, stamp));
  EXPECT_FALSE(CarShop::VideoShown(t + 200, stamp));
  EXPECT_FALSE(CarShop::VideoShown(t + 209, stamp));
  EXPECT_TRUE(CarShop::VideoShown(t + 210, stamp));
  EXPECT_TRUE(CarShop::VideoShown(t + 211, stamp));
  // Adding the rest time this close to the top of int32_t would overflow, so the stamp stops at
  // INT32_MAX.
  EXPECT_EQ(CarShop::VideoStamp(INT32_MAX - 5), INT32_MAX);
}

TEST(CarShopTest, TheCarInUseSitsInTheMiddleOfTheView) {
  // A view of 600 holds six rows of 100, so the list starts three before the car in use: 7 - 3 =
  // 4. Position 2 would give -1 and is raised to 0, and the half row in a view of 650 does not
  // count.
  EXPECT_EQ(CarShop::CentredStart(0, 600.0f, 100.0f), 0);
  EXPECT_EQ(CarShop::CentredStart(2, 600.0f, 100.0f), 0);
  EXPECT_EQ(CarShop::CentredStart(7, 600.0f, 100.0f), 4);
  EXPECT_EQ(CarShop::CentredStart(7, 650.0f, 100.0f), 4);
  // A row size of 0 cannot be divided by, so the position itself comes back.
  EXPECT_EQ(CarShop::CentredStart(3, 600.0f, 0.0f), 3);
}

// ---- daily rewards ------------------------------------------------------------------------

TEST(DailyRewardTest, TheCycleCountsDaysOfPlay) {
  // The day is (keepPlayTims - 1) % 5, so 5 gives 4 and 6 starts again at 0. Counts below 1 must
  // give 0, since the C++ remainder of a negative number is negative: -7 would lead to -3.
  struct Case {
    int32_t keepPlayTims;
    int32_t day;
  };
  // keepPlayTims 2 is the second day played whatever the calendar (1 and 20 March).
  const Case cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, 4}, {6, 0}, {10, 4}, {11, 0},
                        {0, 0}, {-1, 0}, {-7, 0}, {INT32_MAX, (INT32_MAX - 1) % 5}};
  for (const Case& c : cases)
    EXPECT_EQ(DailyReward::RewardDay(c.keepPlayTims), c.day) << c.keepPlayTims;
}

TEST(DailyRewardTest, ClaimingGivesStarsOrTheFirstCarNotOwned) {
  std::vector<CarInfo> cars = CarsPriced({300, 500});
  GameUser user = UserWith(80);
  user.keepCars = {"AE86", "CAR1"};
  // AE86 and CAR1 are owned, so CAR2 is the first one left in table order.
  ASSERT_EQ(DailyReward::CarOffered(user, cars), 2);

  // The offered car is passed in on this day too but is not given: the user gets 80 + 100 = 180
  // stars.
  DailyReward::Claim first = DailyReward::Give(user, cars, 0, 2);
  EXPECT_EQ(first.stars, 100);
  EXPECT_EQ(user.keepStars, 180);

  // Day 5 with a car to give: owned from now on, stars and the car in use unchanged.
  EXPECT_TRUE(DailyReward::ShowsCar(4, 2));
  DailyReward::Claim fifth = DailyReward::Give(user, cars, 4, 2);
  EXPECT_EQ(fifth.carIndex, 2);
  EXPECT_EQ(fifth.stars, 0);
  EXPECT_EQ(user.keepStars, 180);
  // Unlike CarShop::Unlock, a reward does not put the new car in use.
  EXPECT_EQ(user.curCar, "AE86");
  EXPECT_TRUE(CarShop::Owns(user, "CAR2"));

  // Every car owned: day 5 gives 500 stars.
  ASSERT_EQ(DailyReward::CarOffered(user, cars), -1);
  EXPECT_FALSE(DailyReward::ShowsCar(4, -1));
  // An offer of -1 means there is no car to give, and the stars become 180 + 500 = 680.
  DailyReward::Claim owned = DailyReward::Give(user, cars, 4, -1);
  EXPECT_EQ(owned.stars, 500);
  EXPECT_EQ(owned.carIndex, -1);
  EXPECT_EQ(user.keepStars, 680);
  EXPECT_EQ(user.keepCars.size(), 3u);
}

TEST(DailyRewardTest, RowsShowReachedDaysAndAlternateTheDaysToCome) {
  // Third day: days 1 and 2 done, day 3 animates, days 4 and 5 alternate styles 1 and 2.
  const int32_t rewardDay = 2;
  // The three tables are indexed by day and hold five entries, so maxIndex must not be larger than
  // that.
  const bool reached[] = {true, true, true, false, false};
  const bool today[] = {false, false, true, false, false};
  const int style[] = {0, 0, 0, 1, 2};
  for (int32_t day = 0; day < DailyReward::maxIndex; ++day) {
    DailyReward::RowLook look = DailyReward::LookOf(day, rewardDay);
    EXPECT_EQ(look.reached, reached[day]) << day;
    EXPECT_EQ(look.today, today[day]) << day;
    EXPECT_EQ(look.style, style[day]) << day;
  }
  // The alternation counts from today: with today at 0, days 1, 2 and 3 get styles 1, 2 and 1.
  EXPECT_EQ(DailyReward::LookOf(3, 0).style, 1 + (3 - 0 - 1) % 2);
}

// ---- recycling list -----------------------------------------------------------------------

TEST(ListWindowTest, PoolFitsTheViewWhateverTheItemCount) {
  // Six rows fill the view and two more are kept for scrolling, 600 / 100 + 2 = 8, even for an
  // empty list.
  for (int32_t items : {0, 3, 20, 5000}) {
    ListWindow w{.childSize = 100.0f, .viewSize = 600.0f, .maxNum = items};
    EXPECT_EQ(w.PoolSize(), 8) << items;
  }
  ListWindow w{.childSize = 100.0f, .viewSize = 600.0f, .maxNum = 20};
  // Both ends are inclusive: 300 / 100 = 3 is the first item and (300 + 600) / 100 = 9 the last.
  ListWindow::Range r = w.Visible(300.0f);
  EXPECT_EQ(r.first, 3);
  EXPECT_EQ(r.last, 9);
  // Slots are the item index modulo the pool of 8, so 9 reuses slot 1. The seven visible items
  // cannot collide because there are fewer of them than slots.
  EXPECT_EQ(w.SlotFor(9), 1);
  EXPECT_EQ(w.SlotFor(3), 3);
}

TEST(ListWindowTest, ScrollingToAnItemStaysInsideTheList) {
  ListWindow w{.childSize = 100.0f, .viewSize = 600.0f, .maxNum = 20};
  EXPECT_FLOAT_EQ(w.OffsetFor(5), 500.0f);
  // The last item ends at the end of the view; no blank row below it.
  EXPECT_FLOAT_EQ(w.OffsetFor(19), 1400.0f);
  EXPECT_FLOAT_EQ(w.OffsetFor(-3), 0.0f);
  // The flag reverses the direction: with true, 0 is the end of the list and 1 its start. The full
  // travel is 20 * 100 - 600 = 1400.
  EXPECT_FLOAT_EQ(w.ScrolledFor(0.0f, true), 1400.0f);
  EXPECT_FLOAT_EQ(w.ScrolledFor(1.0f, true), 0.0f);
  EXPECT_FLOAT_EQ(w.ScrolledFor(1.0f, false), 1400.0f);
  // (1400 + 600) / 100 would name item 20, so the last index is held at 19.
  ListWindow::Range end = w.Visible(w.OffsetFor(19));
  EXPECT_EQ(end.first, 14);
  EXPECT_EQ(end.last, 19);

  // Fewer items than rows: never scrolls, and only the items that exist are shown.
  ListWindow few{.childSize = 100.0f, .viewSize = 600.0f, .maxNum = 5};
  // 5 * 100 - 600 is negative, so the largest offset is held at 0.
  EXPECT_FLOAT_EQ(few.OffsetFor(4), 0.0f);
  ListWindow::Range r = few.Visible(few.ScrolledFor(0.0f, true));
  EXPECT_EQ(r.first, 0);
  EXPECT_EQ(r.last, 4);
  ListWindow none{.childSize = 100.0f, .viewSize = 600.0f, .maxNum = 0};
  // An empty list is expressed as first greater than last, so a loop from first to last does not
  // run.
  EXPECT_GT(none.Visible(0.0f).first, none.Visible(0.0f).last);
}

TEST(ListWindowTest, RowNamesReadBackAsIndexes) {
  struct Case {
    const char* name;
    std::optional<int32_t> index;
  };
  // A name counts only if it is all digits and fits int32_t: signs, spaces and trailing letters
  // are refused, and so is a number that is too large.
  const Case cases[] = {{"0", 0},          {"17", 17},       {"", std::nullopt},
                        {"-1", std::nullopt}, {"+3", std::nullopt}, {"3a", std::nullopt},
                        {" 3", std::nullopt}, {"item", std::nullopt},
                        {"99999999999", std::nullopt}, {"2147483647", INT32_MAX}};
  for (const Case& c : cases) EXPECT_EQ(ListWindow::IndexOfName(c.name), c.index) << c.name;
}

// ---- level list ---------------------------------------------------------------------------

GameUser UserWithLevels(size_t n) {
  // The ranks keep their default, which StateOf treats as not passed.
  GameUser user;
  for (size_t i = 0; i < n; ++i) user.levelRecordsList.emplace_back(static_cast<int32_t>(i));
  return user;
}

TEST(LevelProgressTest, PassedOpenAndLockedLevels) {
  GameUser user = UserWithLevels(10);
  user.levelRecordsList[0].levelRank = 0;
  user.levelRecordsList[1].levelRank = 4;
  using S = LevelProgress::State;
  // A rank of 0 already counts as passed. Level 2 is open because level 1 before it is passed, and
  // level 3 is locked because level 2 is not.
  const S expected[] = {S::PASSED, S::PASSED, S::OPEN, S::LOCKED, S::LOCKED};
  for (int32_t level = 0; level < 5; ++level)
    EXPECT_EQ(LevelProgress::StateOf(user, level, 10), expected[level]) << level;
  EXPECT_EQ(LevelProgress::StateOf(user, -1, 10), S::LOCKED);
  EXPECT_EQ(LevelProgress::StateOf(user, 10, 10), S::LOCKED);
  EXPECT_EQ(LevelProgress::CupOf(0), 0);
  EXPECT_EQ(LevelProgress::CupOf(1), 1);
  // Cups do not grow with the rank without end: rank 4 gives cup 2.
  EXPECT_EQ(LevelProgress::CupOf(4), 2);

  GameUser fresh = UserWithLevels(10);
  // The first level has none before it and is open from the start.
  EXPECT_EQ(LevelProgress::StateOf(fresh, 0, 10), S::OPEN);
  EXPECT_EQ(LevelProgress::StateOf(fresh, 1, 10), S::LOCKED);
}

TEST(LevelProgressTest, RowsOfThreeOverTheListedLevels) {
  // Ten levels in rows of three round up to four rows, and an empty list still has one.
  EXPECT_EQ(LevelProgress::RowCount(10), 4);
  EXPECT_EQ(LevelProgress::RowCount(9), 3);
  EXPECT_EQ(LevelProgress::RowCount(30), 10);
  EXPECT_EQ(LevelProgress::RowCount(1), 1);
  EXPECT_EQ(LevelProgress::RowCount(0), 1);
  EXPECT_EQ(LevelProgress::RowOf(9, 10), 3);
  // The level is first brought into 0 to 9, so 25 becomes 9 and lands in row 9 / 3 = 3.
  EXPECT_EQ(LevelProgress::RowOf(25, 10), 3);  // a current level past the table
  EXPECT_EQ(LevelProgress::RowOf(-2, 10), 0);

  // Records left over from a longer table are not listed, nor are table levels without one.
  GameUser user = UserWithLevels(12);
  // The count is the smaller of the number of records and the table size.
  EXPECT_EQ(LevelProgress::ListedCount(user, 10), 10);
  EXPECT_EQ(LevelProgress::ListedCount(user, 30), 12);
  // This rank would make level 10 passed, but the limit of 10 levels is checked first.
  user.levelRecordsList[10].levelRank = 0;
  EXPECT_EQ(LevelProgress::StateOf(user, 10, LevelProgress::ListedCount(user, 10)),
            LevelProgress::State::LOCKED);
}

}  // namespace
