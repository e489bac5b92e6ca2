// Whole runs through the menu's overlays, headless, driven by --input scripts: the daily
// reward on a first start, the level list choosing the race, and the garage buying the car
// that then races.

#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "game/persistence/GameUser.h"
#include "tests/support/WholeRun.h"

namespace {

class ShopFlow : public ::testing::Test, protected WholeRun {
 protected:
  ShopFlow() : WholeRun("shopflow") {}

  // A player who has already had today's reward: the menu opens no overlay by itself.
  static GameUser Returning() {
    GameUser user;
    user.dateStr = TodayStamp();
    user.keepPlayTims = 1;
    user.keepCars = {"AE86"};
    for (int i = 0; i < 30; ++i) user.levelRecordsList.emplace_back(i);
    return user;
  }
};

TEST_F(ShopFlow, AFirstStartOpensTheDailyRewardAndClaimingPaysIt) {
  int status = -1;
  nlohmann::json r = RunScript("90 click OnClaim\n", "--frames 200", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(r["input_errors"], 0) << Output();
  EXPECT_TRUE(Seen(r, "DailyPanel"));
  EXPECT_EQ(r["panel"], "MenuPanel") << "the claim closes the reward back to the menu";
  nlohmann::json stored = StoredProfile();
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["keepStars"], 80 + 100);
  EXPECT_EQ(r["stars"], 80 + 100);
}

TEST_F(ShopFlow, TheLevelListOpensTheNextLevelAfterAPassAndNotALockedOne) {
  GameUser user = Returning();
  user.levelRecordsList[0].levelRank = 0;
  ASSERT_TRUE(Store(user));
  int status = -1;
  // Level 5 is locked: the list stays; level 1 is open: it becomes the current level.
  nlohmann::json r = RunScript("40 click OnLevels\n90 click OnItemClick 5\n120 click OnItemClick 1\n"
                         "200 click OnStartGame\n",
                         "--frames 320", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(r["input_errors"], 0) << Output();
  EXPECT_TRUE(Seen(r, "LevelPanel"));
  EXPECT_EQ(StoredProfile()["curLevel"], 1);
  EXPECT_EQ(r["mode"], "level");
  EXPECT_EQ(r["level"], 1) << "the race started from the menu is the chosen level";

  // A locked level alone changes nothing.
  r = RunScript("40 click OnLevels\n90 click OnItemClick 2\n", "--frames 140", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(StoredProfile()["curLevel"], 1);
  EXPECT_EQ(r["panel"], "MenuPanel");
}

TEST_F(ShopFlow, BuyingACarWithEnoughStarsAndFailingWithout) {
  GameUser user = Returning();
  user.keepStars = 300;
  ASSERT_TRUE(Store(user));
  int status = -1;
  // BUBBLE, table position 1, costs 300.
  nlohmann::json r = RunScript("40 click OnCars\n90 click OnUnlock 1\n120 click OnClose\n180 click OnStartGame\n",
                         "--frames 300", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(r["input_errors"], 0) << Output();
  nlohmann::json stored = StoredProfile();
  EXPECT_EQ(stored["keepStars"], 0);
  EXPECT_EQ(stored["curCar"], "BUBBLE");
  EXPECT_EQ(stored["keepCars"], nlohmann::json::array({"AE86", "BUBBLE"}));
  EXPECT_EQ(r["player_car"], "BUBBLE") << "the bought car is the one that races";

  // TAXI, position 2, costs 500: with no stars left nothing changes.
  r = RunScript("40 click OnCars\n90 click OnUnlock 2\n120 click OnClose\n180 click OnStartGame\n", "--frames 300",
          &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(r["input_errors"], 0) << Output();
  stored = StoredProfile();
  EXPECT_EQ(stored["keepStars"], 0);
  EXPECT_EQ(stored["curCar"], "BUBBLE");
  EXPECT_EQ(stored["keepCars"], nlohmann::json::array({"AE86", "BUBBLE"}));
  EXPECT_EQ(r["player_car"], "BUBBLE");
}

}  // namespace
