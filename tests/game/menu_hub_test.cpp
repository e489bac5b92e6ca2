// The main menu's rules apart from its screen: the first entry of a day, the skins prompt,
// the mode tip and switch, leaderboards, the daily notification, share files, leaving the
// game, and a command-line race that must not become the player's stored choice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/ScreenCapture.h"
#include "game/bridge/Leaderboards.h"
#include "game/bridge/PellixNativeInstance.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/race/InitScript.h"
#include "game/track/CSVReader.h"
#include "game/track/CarInfo.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/menu/LocalNotice.h"
#include "game/ui/menu/MenuRules.h"
#include "game/ui/menu/ShareFiles.h"
#include "tests/support/SceneReset.h"
#include "tests/support/ProfileDir.h"
#include "tests/support/RecordingHost.h"

namespace {

using eng::Platform;
using eng::RuntimePlatform;

// Drives the menu's rule functions directly and checks three results: the returned value, the
// profile stored as JSON and the messages sent to the native host. A recording host takes the
// plugin's place and keeps each call by its numeric type, so tests can count calls and compare
// their texts. Clock and platform are overridden where a rule depends on them. The user, host,
// platform, scene and language table are process-wide, so SetUp and TearDown replace or clear them
// around each test.
class MenuRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile_.ok());
    dir_ = profile_.str();
    GameUser::SetInstance(GameUser{});
    GameUser::Instance().keepCars = {"AE86"};
    host = &RecordingHost::Install();
    // The share link the platform answers with.
    host->nativeAnswer = [](int type, const std::string&) { return type == 118 ? "https://zorvan.example/get" : ""; };
    // This static flag outlives a test; left true, it would keep the sign-in test from seeing its
    // one call.
    InitScript::isLoginGameCenter = false;
  }
  // The held choice is released before the user is replaced, because releasing writes the held
  // mode and level back into the current user and would otherwise alter the fresh one.
  void TearDown() override {
    GameUser::ReleaseStoredChoice();
    GameUser::SetInstance(GameUser{});
    HostPlugin::Install(nullptr);
    Platform::SetOverride(std::nullopt);
    eng::Clock::ClearFixed();
    ResetEngineState();
    eng::ScreenCapture::TakePending();
    ShareFiles::keptDirectory.clear();
    // Tests here load tables of their own, so names and texts are both emptied for whatever runs
    // next.
    Localization::getInstance().langData.clear();
    Localization::getInstance().langs.clear();
  }
  // With nothing stored, the default "null" parses to a JSON null, so a comparison on one of its
  // fields fails as a normal expectation and parsing does not throw.
  static nlohmann::json Stored() { return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeInfos, "null")); }
  std::string dir_;
  ProfileDir profile_{"menu"};
  // Not owned here. SetUp points it at the newly installed host, and it must not be used once
  // TearDown has removed the plugin.
  RecordingHost* host = nullptr;
};

TEST_F(MenuRulesTest, ANewDayOpensTheDailyRewardsOnceHoweverLongAgoTheLastWas) {
  GameUser& u = GameUser::Instance();
  // 2026-03-09 23:59 local, then one minute later, then a month of absence.
  eng::Clock::SetFixed(1773100740.0, 0);
  std::string day1 = MenuRules::Today();
  EXPECT_EQ(day1, "26-03-09");
  EXPECT_TRUE(MenuRules::EnterDay(u, day1));
  EXPECT_EQ(u.keepPlayTims, 1);
  EXPECT_EQ(Stored()["dateStr"], "26-03-09") << "the day is saved at once";
  EXPECT_FALSE(MenuRules::EnterDay(u, MenuRules::Today())) << "a second start on the same day";
  // The first time is 86,340 seconds into its day, so 60 more make 86,400, which is exactly
  // midnight and already the next date.
  eng::Clock::SetFixed(1773100740.0 + 60.0, 0);
  EXPECT_TRUE(MenuRules::EnterDay(u, MenuRules::Today())) << "just after midnight";
  EXPECT_EQ(u.dateStr, "26-03-10");
  // A gap of a month adds one to the count, like a gap of one minute: three entered days give 3.
  eng::Clock::SetFixed(1773100740.0 + 31 * 86400.0, 0);
  EXPECT_TRUE(MenuRules::EnterDay(u, MenuRules::Today()));
  EXPECT_EQ(u.keepPlayTims, 3) << "days of play, not days of the calendar";
  EXPECT_EQ(Stored()["keepPlayTims"], 3);
}

TEST_F(MenuRulesTest, TheSkinsPromptOffersTheFirstAffordableCarAfterAnAgain) {
  // Price and table order disagree on purpose. With 200 stars both R32 at 150 and NSX at 100 are
  // affordable, and R32 is expected because the table is searched in order, not by lowest price.
  // AE86 costs nothing but is owned in all the cases, so it must be passed over.
  std::vector<CarInfo> cars(4);
  const char* codes[] = {"AE86", "S13", "R32", "NSX"};
  const int prices[] = {0, 300, 150, 100};
  for (int i = 0; i < 4; ++i) {
    cars[i].carIndex = i;
    cars[i].carCode = codes[i];
    cars[i].spendNum = prices[i];
  }
  GameUser& u = GameUser::Instance();
  u.keepStars = 200;
  struct Case {
    int again;
    // Copied to hasShowCars; once that is set there is no prompt, even with enough stars.
    bool shown;
    std::vector<std::string> owned;
    int stars;
    const char* offered;  // nullptr: no prompt
  } cases[] = {
      {0, false, {"AE86"}, 200, nullptr},      // no "again" this run
      {1, false, {"AE86"}, 200, "R32"},        // S13 is too dear; R32 comes first in the table
      {1, true, {"AE86"}, 200, nullptr},       // the skins were opened before
      {2, false, {"AE86", "R32"}, 200, "NSX"},
      {1, false, {"AE86"}, 99, nullptr},       // nothing affordable
      {1, false, {"AE86"}, 300, "S13"},        // a price equal to the balance is affordable
  };
  for (const Case& c : cases) {
    u.hasShowCars = c.shown;
    u.keepCars = c.owned;
    u.keepStars = c.stars;
    const CarInfo* car = MenuRules::CarToOffer(c.again, u, cars);
    if (!c.offered) {
      EXPECT_EQ(car, nullptr) << c.again << " " << c.stars;
    } else {
      // ASSERT rather than EXPECT, because the next line dereferences the pointer.
      ASSERT_NE(car, nullptr) << c.offered;
      EXPECT_EQ(car->carCode, c.offered);
    }
  }
}

TEST_F(MenuRulesTest, ModeTipOnceAfterThreeLevelResultsAndTheSwitchIsStored) {
  GameUser& u = GameUser::Instance();
  // Two results are too few and must not use up the tip, which the next call still gets with
  // three.
  EXPECT_FALSE(MenuRules::TakeModeTip(u, 2));
  EXPECT_TRUE(MenuRules::TakeModeTip(u, 3));
  EXPECT_EQ(Stored()["hasShowMode"], true);
  EXPECT_FALSE(MenuRules::TakeModeTip(u, 7)) << "never again for this profile";

  // The second argument is the mode being left, and the other one is returned. The switch saves by
  // itself: the stored value is 1 for endless and 0 for level.
  EXPECT_EQ(MenuRules::SwitchMode(u, GameDrift::LEVEL), GameDrift::ENDLESS);
  EXPECT_EQ(Stored()["gameMode"], 1);
  EXPECT_EQ(MenuRules::SwitchMode(u, GameDrift::ENDLESS), GameDrift::LEVEL);
  EXPECT_EQ(Stored()["gameMode"], 0);

  // A record of -1 means none yet and shows dashes, while 0 is a real record and is written as a
  // number.
  EXPECT_EQ(MenuRules::RecordText(-1), "--");
  EXPECT_EQ(MenuRules::RecordText(0), "0");
  EXPECT_EQ(MenuRules::RecordText(1234), "1,234");
}

TEST_F(MenuRulesTest, LeaderboardsSignInOnceAndSendScoreAndBoardOfThePlatform) {
  std::vector<LevelRecords> records(4);
  records[0].levelRank = 0;
  records[1].levelRank = 1;
  records[2].levelRank = 5;
  records[3].levelRank = -1;
  // Ranks 0, 1 and 5 add up to 6. The -1 must be left out, as a plain sum would give 5.
  EXPECT_EQ(Leaderboards::LevelScore(records), 6);

  // The board is looked up at each call, so changing the override between calls changes the
  // answer.
  Platform::SetOverride(RuntimePlatform::IPhonePlayer);
  EXPECT_STREQ(Leaderboards::Board(GameDrift::LEVEL), "zorvan_level_leaderboard");
  EXPECT_STREQ(Leaderboards::Board(GameDrift::ENDLESS), "zorvan_endless_leaderboard");
  Platform::SetOverride(RuntimePlatform::Android);
  EXPECT_STREQ(Leaderboards::Board(GameDrift::LEVEL), Leaderboards::ANDROID_LEVEL_LEADERBOARD);
  EXPECT_STREQ(Leaderboards::Board(GameDrift::ENDLESS), Leaderboards::ANDROID_ENDLESS_LEADERBOARD);

  Leaderboards::SignInOnce();
  // The second call must send nothing, because the flag set by the first one stops it.
  Leaderboards::SignInOnce();
  EXPECT_EQ(host->Native(128).size(), 1u);
  EXPECT_TRUE(InitScript::isLoginGameCenter);
  // The quote in the board name would end the JSON string early if it were not escaped.
  Leaderboards::ReportScore("board\"x", 6);
  Leaderboards::ShowBoard("board\"x", 2);
  ASSERT_EQ(host->Native(102).size(), 1u);
  EXPECT_EQ(host->Native(102)[0].msg, R"({"category":"board\"x","score":6})");
  // Compared character by character, including the run of spaces after the brace, so building this
  // message with a JSON library would change the text and fail here.
  EXPECT_EQ(host->Native(105)[0].msg, R"({    "category": "board\"x","timeScope": 2})");
}

TEST_F(MenuRulesTest, AndroidSchedulesTheReminderAtOnceWithAnEscapedText) {
  Platform::SetOverride(RuntimePlatform::Android);
  // All three reminder texts carry a quote and a backslash, whichever is drawn.
  std::string table =
      "key|English|French|German|Italian|Spanish|Portuguese|Japanese|Korean|China|ChineseTraditional|Russian|"
      "Indonesian\n";
  for (const char* key : {"txtNotification0", "txtNotification1", "txtNotification2"}) {
    table += key;
    // Twelve equal cells make the result independent of the current language as well.
    for (int i = 0; i < 12; ++i) table += "|Drift \"now\" \\o/";
    table += "\n";
  }
  Localization::Load(CSVReader::Parse(table), "test table");
  EXPECT_TRUE(LocalNotice::ShouldAsk());
  LocalNotice::RequestLocalNotice();
  auto sent = host->Native(123);
  ASSERT_EQ(sent.size(), 1u);
  // Parsing is itself a check: an unescaped quote or backslash in the text would make the message
  // invalid JSON.
  auto j = nlohmann::json::parse(sent[0].msg);
  EXPECT_EQ(j["key"], "zorvan_daily");
  EXPECT_EQ(j["isRepeat"], true);
  EXPECT_EQ(j["delayTim"], 82800);
  EXPECT_EQ(j["badgeNum"], 1);
  EXPECT_EQ(j["content"], "Drift \"now\" \\o/") << "the text arrives whole, not cut at its quote";
  // Without a text in the table, the default.
  Localization::Load(CSVReader::Parse(table.substr(0, table.find('\n') + 1)), "empty table");
  LocalNotice::AddNotification();
  EXPECT_EQ(nlohmann::json::parse(host->Native(123).back().msg)["content"], "Let's play Zorvan!");
  // Type 130 is the permission request that iPhone sends first; Android schedules without it.
  EXPECT_EQ(host->Native(130).size(), 0u);
  // The default "x" shows that "false" was really written and is not just what a missing entry
  // returns.
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeRefuseNotification, "x"), "false");
}

TEST_F(MenuRulesTest, IphoneAsksFirstAndARefusalIsRemembered) {
  Platform::SetOverride(RuntimePlatform::IPhonePlayer);
  eng::Scene::Current().CreateObject("PellixNative")->AddComponent<PellixNativeInstance>();
  ASSERT_TRUE(LocalNotice::ShouldAsk());
  LocalNotice::RequestLocalNotice();
  EXPECT_EQ(host->Native(130).size(), 1u);
  EXPECT_EQ(host->Native(123).size(), 0u) << "nothing scheduled before the answer";
  // The text before the comma is the callback type and the rest is the answer. The handler waits
  // for type 4, so type 3 must neither end the wait nor count as a refusal.
  PellixNative::DeliverCallback("3,false");
  EXPECT_TRUE(LocalNotice::waiting()) << "another callback type leaves the handler subscribed";
  PellixNative::DeliverCallback("4,false");
  EXPECT_FALSE(LocalNotice::waiting());
  EXPECT_EQ(host->Native(123).size(), 0u);
  // The refusal was written to the configuration, which is what later starts consult.
  EXPECT_FALSE(LocalNotice::ShouldAsk()) << "later starts neither ask nor schedule";
  PellixNative::DeliverCallback("4,true");
  EXPECT_EQ(host->Native(123).size(), 0u) << "the handler is gone once answered";

  // A player who grants it gets the reminder, and the refusal flag is cleared.
  Storage::WriteConfig(Storage::TypeRefuseNotification, "false");
  // The first answer removed the handler, so a new request is needed before another answer can
  // have an effect.
  LocalNotice::RequestLocalNotice();
  PellixNative::DeliverCallback("4,true");
  // The host keeps its records for the whole test, so this one message also confirms that the
  // earlier answers scheduled nothing.
  EXPECT_EQ(host->Native(123).size(), 1u);
  EXPECT_TRUE(LocalNotice::ShouldAsk());
}

TEST_F(MenuRulesTest, ShareCapturesIntoTheDataDirectoryAndKeepsADatedCopyOnTheDesktop) {
  Platform::SetOverride(RuntimePlatform::LinuxPlayer);
  eng::Clock::SetFixed(1773100740.0, 0);
  std::string path = ShareFiles::SharePath();
  EXPECT_EQ(path, dir_ + "/CacheData/share.png");
  // An old picture is removed before the new capture is asked for.
  ASSERT_TRUE(eng::Files::CreateDirectory(dir_ + "/CacheData"));
  ASSERT_TRUE(eng::Files::WriteText(path, "old"));
  // Removing the old file matters because its presence could not otherwise be told from a finished
  // capture. The new picture is only queued at this point, not written.
  ShareFiles::StartCapture(path);
  EXPECT_FALSE(eng::Files::Exists(path));
  EXPECT_EQ(eng::ScreenCapture::TakePending(), std::vector<std::string>{path});

  // Stands in for the picture that the queued capture would have produced, since no frame is
  // rendered here.
  ASSERT_TRUE(eng::Files::WriteText(path, "png bytes"));
  ::testing::internal::CaptureStdout();
  std::string kept1 = ShareFiles::Share(path);
  // The clock is fixed, so both shares get the same time stamp and the second name needs the "-2"
  // suffix to stay distinct.
  std::string kept2 = ShareFiles::Share(path);
  std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(kept1, dir_ + "/Screenshots/zorvan-20260309-235900.png");
  EXPECT_EQ(kept2, dir_ + "/Screenshots/zorvan-20260309-235900-2.png") << "a second share keeps the first";
  // A missing copy becomes the empty text and fails the comparison.
  EXPECT_EQ(eng::Files::ReadText(kept2).value_or(""), "png bytes");
  EXPECT_NE(out.find(kept1), std::string::npos) << out;
  auto shares = host->Native(107);
  ASSERT_EQ(shares.size(), 2u);
  // The link is the host's answer to type 118, placed after a leading space. The image path is the
  // capture in CacheData, not the dated copy.
  EXPECT_EQ(shares[0].msg, "{    \"text\": \" https://zorvan.example/get\",    \"imgPath\": \"" + path + "\"}");
}

TEST_F(MenuRulesTest, LeavingFlushesTheStoreAndOnAndroidAsksThePluginToClose) {
  Platform::SetOverride(RuntimePlatform::Android);
  // Changed in memory and not saved by the test, so LeaveGame has to write the profile as well as
  // flush the store.
  GameUser::Instance().keepStars = 321;
  MenuRules::LeaveGame();
  // Exactly one call to the host, made through its ads side with an empty message, so leaving
  // triggers no other plugin command.
  ASSERT_EQ(host->calls.size(), 1u);
  EXPECT_TRUE(host->calls[0].ads);
  EXPECT_EQ(host->calls[0].type, 115);
  EXPECT_EQ(host->calls[0].msg, "");
  // What is on disk now is what a new start reads.
  eng::Prefs::Reload();
  EXPECT_EQ(Stored()["keepStars"], 321);
}

TEST_F(MenuRulesTest, ACommandLineRaceIsNotStoredAsThePlayersChoice) {
  GameUser& u = GameUser::Instance();
  u.gameMode = GameDrift::ENDLESS;
  u.curLevel = 4;
  // From here until the release, saves write the mode and level held at this moment, endless and
  // 4, in place of the current ones. The choice must therefore be set before this call.
  GameUser::HoldStoredChoice();
  u.gameMode = GameDrift::LEVEL;
  u.curLevel = 9;
  u.keepStars = 500;
  // The live profile now says level mode and level 9, yet the stored one keeps 1 and 4. The stars
  // are not part of the held choice, so the new 500 goes through.
  ASSERT_TRUE(GameUser::Save());
  EXPECT_EQ(Stored()["gameMode"], 1);
  EXPECT_EQ(Stored()["curLevel"], 4);
  EXPECT_EQ(Stored()["keepStars"], 500) << "everything else the race earns is kept";
  // At the menu the player's own choice comes back, and from then on it is stored.
  GameUser::ReleaseStoredChoice();
  // The release restores the fields in the user object itself, which the reference taken at the
  // start still sees.
  EXPECT_EQ(u.gameMode, GameDrift::ENDLESS);
  EXPECT_EQ(u.curLevel, 4);
  // Shows that the hold is over: the switch stores 0, where a choice still held would leave 1.
  MenuRules::SwitchMode(u, GameDrift::ENDLESS);
  EXPECT_EQ(Stored()["gameMode"], 0);
}

}  // namespace
