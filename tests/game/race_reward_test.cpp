// The level result pays its stars as the player sees them: the reward flies as stars from
// the screen's "+N" to the star bar, whose count rises as they land until it shows the
// saved balance.

#include <gtest/gtest.h>

#include "engine/app/AppConfig.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "game/GameOptions.h"
#include "game/effects/FlyStar.h"
#include "game/persistence/GameUser.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/ui/race/LevelPassPanel.h"
#include "game/ui/race/TopPanel.h"
#include "tests/support/RaceHarness.h"

namespace {

// Every case races the first level with the same seed, the tutorial prompts already seen;
// `autoplay` lets the built-in driver steer, otherwise nobody does and the car crashes.
GameOptions FirstLevel(bool autoplay) {
  GameOptions g;
  g.mode = "level";
  g.level = 0;
  g.autoplay = autoplay;
  return g;
}
const eng::AppConfig SEED = [] {
  eng::AppConfig c;
  c.seed = 5;
  return c;
}();

TEST(RaceReward, TheLevelRewardFliesToTheStarBar) {
  RaceHarness h(FirstLevel(true), SEED);
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  UIManager* ui = UIManager::selfInstance;
  LevelPassPanel* result = ui->levelPassPanel;
  TopPanel* bar = ui->topPanel;
  ASSERT_NE(result, nullptr);
  ASSERT_NE(bar, nullptr);
  ASSERT_TRUE(h.Until([&] { return result->paidGold > 0; }, 3 * 3600));
  const int32_t balance = GameUser::Instance().keepStars;
  // Paid and saved at once, shown as it arrives.
  EXPECT_EQ(FlyStar::InFlight(), result->paidGold);
  EXPECT_EQ(bar->nowStar, balance - result->paidGold);
  ASSERT_NE(result->labGold, nullptr);
  EXPECT_EQ(result->labGold->text(), "+" + std::to_string(result->paidGold));
  ASSERT_NE(result->goldGo, nullptr);
  EXPECT_TRUE(result->goldGo->activeInHierarchy()) << "the reward line shows once paid";
  ASSERT_TRUE(h.Until([&] { return FlyStar::InFlight() == 0; }, 600));
  ASSERT_TRUE(h.Until([&] { return bar->nowStar == balance; }, 600));
  EXPECT_EQ(GameUser::Instance().keepStars, balance);
}

TEST(RaceReward, AfterACrashTheRewardLineWaitsForThePayment) {
  // Nobody steers: the car runs off the road within a few posts. The screen offers the
  // revive first and pays only when the offer runs out; until then its reward line (a star
  // and "+N") stays hidden rather than showing a lone star.
  RaceHarness h(FirstLevel(false), SEED);
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  LevelPassPanel* result = UIManager::selfInstance->levelPassPanel;
  ASSERT_NE(result, nullptr);
  ASSERT_NE(result->goldGo, nullptr);
  ASSERT_TRUE(h.Until([&] { return result->gameObject()->activeInHierarchy(); }, 3 * 3600));
  EXPECT_FALSE(result->goldGo->activeInHierarchy()) << "nothing paid during the revive offer";
  EXPECT_EQ(result->paidGold, 0);
  // The offer runs out after 8 s; the crash pays for the posts passed.
  ASSERT_TRUE(h.Until([&] { return result->againBtn && result->againBtn->activeSelf(); }, 20 * 60));
  ASSERT_GT(result->paidGold, 0);
  EXPECT_TRUE(result->goldGo->activeInHierarchy());
  EXPECT_EQ(result->labGold->text(), "+" + std::to_string(result->paidGold));
}

TEST(RaceReward, StarsPickedUpInARaceLeftFromThePauseAreStored) {
  RaceHarness h(FirstLevel(true), SEED);
  ASSERT_TRUE(h.ok());
  GameUser::Instance().guideStep = 2;
  GamePanel* hud = UIManager::selfInstance->gamePanel;
  ASSERT_NE(hud, nullptr);
  ASSERT_TRUE(GameUser::Save());
  const int32_t before = GameUser::Instance().keepStars;
  ASSERT_TRUE(h.Until([&] { return GameUser::Instance().keepStars > before; }, 3 * 3600)) << "no star on the road";
  const int32_t held = GameUser::Instance().keepStars;
  // Left through the pause panel's way out: no result screen, so no save of its own.
  hud->OnRestart();
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().keepStars, held);
}

}  // namespace
