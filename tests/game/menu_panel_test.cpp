// The main menu panel inside the real game scene (the same set-up as a plain start), stepped
// frame by frame: what each entry of the menu does, the busy guard, and the leaderboard
// button's score.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/ui/Label.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/race/GameDrift.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/menu/HowToPlayPanel.h"
#include "game/ui/menu/MenuPanel.h"
#include "game/ui/menu/SettingPanel.h"
#include "game/ui/race/TopPanel.h"
#include "tests/support/RaceHarness.h"

namespace {

// Drives one menu panel through its handlers and reads the result from the widgets, the race
// object, the profile singleton and the saved settings. The set-up must run to its end first: it
// fixes the clock before the scene is built, waits for the entry animation and clears whatever
// opened over the menu, so that every test starts from a menu in front. The menu, the race and the
// profile are reached through globals that live beside the harness, so the panel pointer is good
// only while the harness stands.
class MenuPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // 2026-03-09 12:00 local time.
    eng::Clock::SetFixed(1773057600.0, 0);
    harness = std::make_unique<RaceHarness>(GameOptions{});
    ASSERT_TRUE(harness->ok());
    menu = UIManager::selfInstance->meunPanel;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->gameObject()->activeInHierarchy()) << "a plain start opens at the menu";
    ASSERT_TRUE(harness->Until([&] { return !menu->firstIn; }, 120)) << "the entry animation ends";
    // The first entry of the day may have opened the daily rewards over the menu: put them
    // away as their claim would.
    for (BasePanel* p : UIManager::selfInstance->panels())
      if (p != menu && p != UIManager::selfInstance->topPanel && p->gameObject()->activeSelf()) {
        dailyOpened = true;
        p->gameObject()->SetActive(false);
      }
    // Deactivating a panel directly skips its claim, so the menu has to be told by hand that it is
    // in front again. With nothing put away the call is left out.
    if (dailyOpened) menu->OnBackPanel();
  }
  void TearDown() override {
    // The scene is torn down while the clock is still fixed; only then does real time return for
    // later tests.
    harness.reset();
    eng::Clock::ClearFixed();
  }
  // The menu goes away and comes back, as it does around a race.
  void ReEnter() {
    menu->gameObject()->SetActive(false);
    menu->gameObject()->SetActive(true);
    harness->Frames(60);
  }
  // The text "null" parses to a JSON null, and indexing the returned temporary by key gives null
  // again, so a missing entry fails the comparison instead of throwing.
  static nlohmann::json Stored() { return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeInfos, "null")); }
  std::unique_ptr<RaceHarness> harness;
  MenuPanel* menu = nullptr;
  bool dailyOpened = false;
};

TEST_F(MenuPanelTest, EachEntryPreparesARaceAndOnlyTheFirstOfTheRunChecksTheDay) {
  EXPECT_EQ(GameUser::Instance().keepPlayTims, 1);
  EXPECT_EQ(Stored()["dateStr"], "26-03-09");
  GameDrift* race = GameDrift::main;
  ASSERT_NE(race, nullptr);
  EXPECT_EQ(race->status, GameDrift::NONE) << "prepared behind the menu, not running";
  EXPECT_FALSE(race->allAE86s.empty());
  // Past midnight, a race later: the menu's later entries do not count a new day.
  eng::Clock::SetFixed(1773057600.0 + 86400.0, 0);
  // Cleared so that a new preparation can be seen: a car left from the first entry would pass the
  // check below by itself.
  race->mAE86 = nullptr;
  ReEnter();
  EXPECT_NE(race->mAE86, nullptr) << "the race is prepared again";
  EXPECT_EQ(GameUser::Instance().keepPlayTims, 1);
  EXPECT_TRUE(menu->guideGo->activeSelf());
}

TEST_F(MenuPanelTest, TheModeTipShowsAtTheEntryAfterThreeLevelResultsAndNeverAgain) {
  EXPECT_FALSE(menu->modeTipGo->activeSelf());
  menu->levelPlayTimes = 2;
  ReEnter();
  EXPECT_FALSE(menu->modeTipGo->activeSelf());
  // Two results are one short and three reach the limit, so the pair of entries pins the boundary.
  menu->levelPlayTimes = 3;
  ReEnter();
  EXPECT_TRUE(menu->modeTipGo->activeSelf());
  EXPECT_EQ(Stored()["hasShowMode"], true);
  menu->OnSwitchMode();
  EXPECT_FALSE(menu->modeTipGo->activeSelf()) << "the switch puts the tip away";
  ReEnter();
  EXPECT_FALSE(menu->modeTipGo->activeSelf());
}

TEST_F(MenuPanelTest, TheSwitchShowsTheOtherModesElementsAndNumbers) {
  GameUser::Instance().bestRecord = 1234;
  GameUser::Instance().lastRecord = -1;
  EXPECT_TRUE(menu->multGo->activeSelf());
  EXPECT_TRUE(menu->levelsGo->activeSelf());
  EXPECT_FALSE(menu->recordsGo->activeSelf());
  menu->OnSwitchMode();
  EXPECT_EQ(GameDrift::main->gameMode, GameDrift::ENDLESS);
  EXPECT_TRUE(menu->singleGo->activeSelf());
  EXPECT_TRUE(menu->recordsGo->activeSelf());
  EXPECT_FALSE(menu->levelsGo->activeSelf());
  EXPECT_EQ(menu->labBest->text(), "1,234");
  EXPECT_EQ(menu->labNow->text(), "--");
}

TEST_F(MenuPanelTest, AnOpenOverlayBlocksTheMenuUntilItReturns) {
  HowToPlayPanel* howTo = UIManager::selfInstance->howToPlayPanel;
  SettingPanel* settings = UIManager::selfInstance->settingPanel;
  ASSERT_NE(howTo, nullptr);
  ASSERT_NE(settings, nullptr);
  menu->OnHowToPlay();
  EXPECT_TRUE(howTo->gameObject()->activeSelf());
  EXPECT_TRUE(menu->isEnd);
  // Both calls meet a menu whose isEnd is set; the frames that follow give a wrongly accepted one
  // time to show its effect.
  menu->OnSettings();
  menu->OnStartGame();
  harness->Frames(30);
  EXPECT_FALSE(settings->gameObject()->activeSelf()) << "a blocked menu opens nothing";
  EXPECT_EQ(GameDrift::main->status, GameDrift::NONE) << "nor starts the race";
  howTo->OnGotIt();
  harness->Frames(60);
  EXPECT_FALSE(howTo->gameObject()->activeSelf());
  EXPECT_FALSE(menu->isEnd) << "the menu is usable again";
  EXPECT_TRUE(menu->gameObject()->activeSelf());
}

TEST_F(MenuPanelTest, TheLeaderboardButtonSubmitsTheLevelScoreOfThePassedLevels) {
  // Bound by reference, so the ranks written below land in the profile that OnRank reads.
  auto& records = GameUser::Instance().levelRecordsList;
  ASSERT_GE(records.size(), 4u);
  records[0].levelRank = 0;
  records[1].levelRank = 1;
  records[2].levelRank = 5;
  records[3].levelRank = -1;
  menu->OnRank();
  // The desktop host keeps what reached the games service.
  std::ifstream in(eng::Paths::InDataDir("desktop_services.jsonl"));
  std::string line, last;
  // The file holds one JSON message per line and may contain other messages, so the last match
  // wins. The search includes both quotes, so a category that merely ends in the word does not
  // match.
  while (std::getline(in, line))
    if (line.find("\"leaderboard\"") != std::string::npos) last = line;
  ASSERT_FALSE(last.empty());
  nlohmann::json j = nlohmann::json::parse(last);
  EXPECT_EQ(j["message"]["score"], 6);
  EXPECT_EQ(j["message"]["category"], "zorvan_level_leaderboard");
}

}  // namespace
