// What the end of a race records: star rewards, level places and the next level, ENDLESS
// last/best scores and history, leaderboards and events sent to the plugin, the rate prompt,
// and that each change is in storage at once.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Scene.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "game/bridge/PellixAdsInstance.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/race/InitScript.h"
#include "game/track/Levels.h"
#include "game/ui/race/RaceResult.h"
#include "tests/support/SceneReset.h"
#include "tests/support/ProfileDir.h"
#include "tests/support/RecordingHost.h"

namespace {

class RaceResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(profile_.ok());
    SetLevelCount(30);
    GameUser::SetInstance(GameUser{});
    GameUser::Instance().CheckCompatible(30);
    host_ = &RecordingHost::Install();
    InitScript::isLoginGameCenter = false;
    // 2026-03-05 14:07 local time: records say 02:07, the 12-hour clock.
    eng::Clock::SetFixed(1772719620.0, 0);
  }
  void TearDown() override {
    ResetEngineState();
    HostPlugin::Install(nullptr);
    eng::Clock::ClearFixed();
    InitScript::isLoginGameCenter = false;
    GameUser::SetInstance(GameUser{});
    Levels::instance().levelInfos.clear();
  }
  static void SetLevelCount(size_t n) {
    Levels::instance().levelInfos.assign(n, LevelInfo{});
    for (size_t i = 0; i < n; ++i) Levels::instance().levelInfos[i].index = static_cast<int32_t>(i);
  }
  // The profile as storage holds it now.
  static nlohmann::json Stored() {
    return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeInfos, "null"));
  }
  ProfileDir profile_{"result"};
  RecordingHost* host_ = nullptr;
};

TEST(RaceGold, LevelAndEndlessRewards) {
  const struct {
    bool suc;
    int posts, rank, car, level, levelGold, endlessGold;
  } cases[] = {
      {true, 30, 0, 2, 4, 198, 186},  // first place triples 2*30 + 2 + 4
      {true, 30, 1, 2, 4, 132, 124},  // second doubles
      {true, 30, 4, 2, 4, 66, 62},    // fifth: once
      {false, 30, 0, 2, 4, 60, 60},   // a crash: 2 per post, place and car do not count
      {false, 0, 0, 2, 4, 0, 0},      // no post passed, no stars
      {true, 0, 0, 2, 4, 0, 0},
      {true, 1, 0, 0, 0, 6, 6},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RaceResult::LevelGold(c.suc, c.posts, c.rank, c.car, c.level), c.levelGold)
        << c.posts << " posts, rank " << c.rank;
    EXPECT_EQ(RaceResult::EndlessGold(c.suc, c.posts, c.rank, c.car), c.endlessGold)
        << c.posts << " posts, rank " << c.rank;
  }
}

TEST_F(RaceResultTest, StarsArePaidAndSavedAtOnce) {
  GameUser::Instance().keepStars = 107;  // 27 picked up on the road, not yet saved
  EXPECT_FALSE(RaceResult::PayStars(0));
  EXPECT_TRUE(RaceResult::PayStars(198));
  EXPECT_EQ(GameUser::Instance().keepStars, 305);
  EXPECT_EQ(Stored().value("keepStars", 0), 305);
}

TEST_F(RaceResultTest, LevelFinishKeepsTheBestPlaceTheLatestDateAndOpensTheNextLevel) {
  GameUser& u = GameUser::Instance();
  u.curLevel = 4;
  RaceResult::RecordLevelFinish(2);
  EXPECT_EQ(u.levelRecordsList[4].levelRank, 2);
  EXPECT_EQ(u.levelRecordsList[4].levelDataStr, "2026-03-05 02:07");
  EXPECT_EQ(u.curLevel, 5);
  nlohmann::json s = Stored();
  EXPECT_EQ(s["curLevel"], 5);
  EXPECT_EQ(s["levelRecordsList"][4]["levelRank"], 2);
  // Not signed in: only the level-complete event.
  ASSERT_EQ(host_->calls.size(), 1u);
  EXPECT_TRUE(host_->calls[0].ads);
  EXPECT_EQ(host_->calls[0].type, 112);
  EXPECT_EQ(host_->calls[0].msg, "level4");

  // Again on level 4: a worse place keeps the best; the date moves on.
  eng::Clock::SetFixed(1772719620.0 + 3600.0, 0);
  u.curLevel = 4;
  RaceResult::RecordLevelFinish(3);
  EXPECT_EQ(u.levelRecordsList[4].levelRank, 2);
  EXPECT_EQ(u.levelRecordsList[4].levelDataStr, "2026-03-05 03:07");
  // A better one replaces it, and the signed-in player's leaderboard gets the sum.
  InitScript::isLoginGameCenter = true;
  u.levelRecordsList[0].levelRank = 0;
  u.curLevel = 4;
  host_->calls.clear();
  RaceResult::RecordLevelFinish(0);
  EXPECT_EQ(u.levelRecordsList[4].levelRank, 0);
  ASSERT_EQ(host_->calls.size(), 2u);
  EXPECT_FALSE(host_->calls[0].ads);
  EXPECT_EQ(host_->calls[0].type, 102);
  EXPECT_EQ(host_->calls[0].msg, R"({"category":"zorvan_level_leaderboard","score":6})");
}

TEST_F(RaceResultTest, LastLevelSwitchesToEndlessAndPlayAgainComesBack) {
  GameUser& u = GameUser::Instance();
  u.curLevel = 29;
  RaceResult::RecordLevelFinish(0);
  EXPECT_EQ(u.curLevel, 29);
  EXPECT_EQ(u.gameMode, GameDrift::ENDLESS);
  EXPECT_EQ(Stored()["gameMode"], 1);
  RaceResult::WantAgain();
  EXPECT_EQ(u.curLevel, 29);
  EXPECT_EQ(u.gameMode, GameDrift::LEVEL);
  EXPECT_EQ(Stored()["gameMode"], 0);
  // On any other level, play-again undoes the step to the next one.
  u.curLevel = 7;
  RaceResult::RecordLevelFinish(1);
  RaceResult::WantAgain();
  EXPECT_EQ(u.curLevel, 7);
  EXPECT_EQ(Stored()["curLevel"], 7);
}

TEST_F(RaceResultTest, TheNextLevelIsAlwaysOneTheTableHas) {
  // A profile from a build with more levels keeps its extra records.
  SetLevelCount(20);
  GameUser& u = GameUser::Instance();
  ASSERT_EQ(u.levelRecordsList.size(), 30u);
  u.curLevel = 19;
  RaceResult::RecordLevelFinish(0);
  EXPECT_EQ(u.curLevel, 19);
  EXPECT_EQ(u.gameMode, GameDrift::ENDLESS);
}

TEST_F(RaceResultTest, EndlessRecordsAndScoreReports) {
  GameUser& u = GameUser::Instance();
  InitScript::isLoginGameCenter = true;
  // The first run ever: even 0 is a record.
  EXPECT_TRUE(RaceResult::RecordEndlessEnd(0, true));
  EXPECT_EQ(u.bestRecord, 0);
  EXPECT_EQ(u.lastRecord, 0);
  EXPECT_EQ(Stored()["bestRecord"], 0);
  ASSERT_EQ(host_->calls.size(), 2u);
  EXPECT_EQ(host_->calls[0].msg, R"({"category":"zorvan_endless_leaderboard","score":0})");
  EXPECT_EQ(host_->calls[1].type, 114);
  EXPECT_EQ(host_->calls[1].msg, R"({"event":"endless_score_once","num":0})");

  EXPECT_TRUE(RaceResult::RecordEndlessEnd(42, true));
  // Equal to the best is not a record; a revived run's second end reports "seconds".
  host_->calls.clear();
  EXPECT_FALSE(RaceResult::RecordEndlessEnd(42, false));
  EXPECT_EQ(host_->calls.back().msg, R"({"event":"endless_score_seconds","num":42})");
  EXPECT_FALSE(RaceResult::RecordEndlessEnd(7, true));
  EXPECT_EQ(u.bestRecord, 42);
  EXPECT_EQ(u.lastRecord, 7);
  EXPECT_EQ(Stored()["lastRecord"], 7);
  EXPECT_EQ(host_->calls.back().msg, R"({"event":"endless_score_once","num":7})");
}

TEST_F(RaceResultTest, HistoryKeepsTheNewest999) {
  GameUser& u = GameUser::Instance();
  for (int i = 0; i < 998; ++i) u.InsertDataRecord({"2026-01-01 01:00", i});
  RaceResult::AddHistoryRecord(5000);
  EXPECT_EQ(u.dataRecordsList.size(), 999u);
  RaceResult::AddHistoryRecord(6000);  // the 1000th run
  ASSERT_EQ(u.dataRecordsList.size(), 999u);
  EXPECT_EQ(u.dataRecordsList[0].score, 6000);
  EXPECT_EQ(u.dataRecordsList[0].dateStr, "2026-03-05 02:07");
  EXPECT_EQ(u.dataRecordsList[1].score, 5000);
  EXPECT_EQ(u.dataRecordsList.back().score, 1);  // the oldest run went
  nlohmann::json s = Stored();
  ASSERT_EQ(s["dataRecordsList"].size(), 999u);
  EXPECT_EQ(s["dataRecordsList"][0]["score"], 6000);
}

TEST_F(RaceResultTest, RatePromptNeedsEveryCondition) {
  eng::Platform::SetOverride(eng::RuntimePlatform::Android);
  PellixAdsInstance::alreadyCreate = false;
  auto* ads = eng::Scene::Current().CreateObject("PellixAds")->AddComponent<PellixAdsInstance>();
  eng::Platform::SetOverride(std::nullopt);
  ASSERT_TRUE(ads->adData.isReview);
  int32_t count = 0;
  // reviewTim 3: the first two finished races do not ask.
  EXPECT_FALSE(RaceResult::AdOrRate(count, false));
  EXPECT_FALSE(RaceResult::AdOrRate(count, false));
  // Nor while a revive may still be taken.
  EXPECT_FALSE(RaceResult::AdOrRate(count, true));
  EXPECT_EQ(count, 3);
  ads->adData.isReview = false;
  EXPECT_FALSE(RaceResult::AdOrRate(count, false));
  ads->adData.isReview = true;
  EXPECT_TRUE(RaceResult::AdOrRate(count, false));
  EXPECT_TRUE(GameUser::Instance().alreadyRate);
  EXPECT_EQ(Stored()["alreadyRate"], true);
  // Asked once only.
  EXPECT_FALSE(RaceResult::AdOrRate(count, false));
  PellixAdsInstance::alreadyCreate = false;
}

}  // namespace
