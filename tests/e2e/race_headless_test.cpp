// Whole races of the real program, headless with a fixed step and seeds: the built-in
// driver finishes every level from a fresh profile (tutorial included) and the result is
// saved; it climbs through the ENDLESS difficulty levels; with no input the car crashes at
// the first bend.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Profiles.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  nlohmann::json report;
  /// The player profile the run left in storage (null when none was saved).
  nlohmann::json profile;
  std::string output;
};

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  if (!in) return {};
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

// A small window keeps the software drawing cheap; the race is the same at any size.
std::string Command(const fs::path& dir, const fs::path& report, const std::string& args) {
  return std::string(ZORVAN_BINARY) + " --headless --window 72x128 --data-dir " + dir.string() +
         " --report " + report.string() + " " + args + " 2>&1";
}

// Runs the game once in a fresh data directory. With `afterTutorial` the directory holds the
// profile of a player who has been through the first-run tutorial, as any player who
// reaches a later race has; without it the run meets the tutorial.
GameRun RunGame(const std::string& args, const std::string& tag, bool afterTutorial = true) {
  TempDataDir data("e2e_" + tag);
  const fs::path& dir = data.path();
  if (dir.empty() || (afterTutorial && !WriteTutorialDoneProfile(dir.string()))) return {};
  fs::path report = dir / "report.json";
  std::string cmd = Command(dir, report, args);
  GameRun run;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.output += buf;
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.report = ReadJson(report);
  nlohmann::json prefs = ReadJson(dir / "prefs.json");
  if (prefs.is_object() && prefs.contains("key_useInfo") && prefs["key_useInfo"].is_string())
    run.profile = nlohmann::json::parse(prefs["key_useInfo"].get<std::string>(), nullptr, false);
  return run;
}

class LevelAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelAutoplay, FinishesTheLevelFromAFreshProfileAndKeepsTheResult) {
  int level = GetParam();
  GameRun r = RunGame("--autoplay --frames 40000 --mode level --level " + std::to_string(level) +
                          " --seed " + std::to_string(level + 3),
                      "level" + std::to_string(level), false);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_EQ(r.report.value("result", ""), "finish") << r.report.dump();
  EXPECT_EQ(r.report.value("crashes", -1), 0) << r.report.dump();
  EXPECT_EQ(r.report.value("mode", ""), "level");
  EXPECT_EQ(r.report.value("panel", ""), "LevelPassPanel") << r.report.dump();
  // The place is kept (which opens the next level), the stars are paid (80 to start, the
  // road's and the reward) and the tutorial is done. A race picked on the command line does
  // not store its level as the player's choice.
  ASSERT_TRUE(r.profile.is_object()) << r.output;
  const nlohmann::json& rec = r.profile["levelRecordsList"][level];
  EXPECT_EQ(rec.value("levelRank", -2), r.report.value("rank", 0) - 1) << rec.dump();
  EXPECT_FALSE(rec.value("levelDataStr", "").empty());
  EXPECT_GE(r.profile.value("keepStars", 0), 80 + 2 * r.report.value("posts_passed", 0) + level);
  EXPECT_EQ(r.profile.value("guideStep", 0), 2);
  EXPECT_EQ(r.profile.value("curLevel", -1), 0);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelAutoplay, ::testing::Range(0, 30));

class EndlessAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(EndlessAutoplay, ClimbsThroughEveryDifficultyLevelAndBackWithoutACrash) {
  int seed = GetParam();
  GameRun r = RunGame("--autoplay --mode endless --frames 40000 --seed " + std::to_string(seed),
                  "endless" + std::to_string(seed));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_EQ(r.report.value("crashes", -1), 0) << r.report.dump();
  EXPECT_EQ(r.report.value("difficulty_levels_seen", 0), 12) << r.report.dump();
  EXPECT_TRUE(r.report.value("difficulty_wrapped", false)) << r.report.dump();
  EXPECT_GT(r.report.value("checkpoints", 0), 0);
  EXPECT_LT(r.report.value("live_segments_max", 1000), 20);
}

INSTANTIATE_TEST_SUITE_P(Seeds, EndlessAutoplay, ::testing::Values(11, 222, 3333, 44444, 555555));

TEST(FirstRun, TheTutorialIsDrivenThroughByTheBuiltInDriver) {
  GameRun r = RunGame("--autoplay --seed 3 --frames 20000 --mode level --level 0", "firstrun", false);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.report.value("result", ""), "finish") << r.report.dump();
  EXPECT_EQ(r.profile.value("guideStep", 0), 2) << "the tutorial is stored as done";
}

// The start segments open with a gentle lane change that a car running straight gets
// through; the first real bend after it is where a car with no input leaves the road.
TEST(NoInput, CrashesAtTheFirstBend) {
  for (const char* mode : {"--mode level --level 0", "--mode level --level 20", "--mode endless"}) {
    GameRun r = RunGame(std::string("--seed 5 --frames 6000 ") + mode, "noinput");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report.value("result", ""), "crash") << mode << " " << r.report.dump();
    EXPECT_LE(r.report.value("posts_passed", 99), 2) << mode << " " << r.report.dump();
    // The crash, 2.5 s to the result screen, its count-up and the 8 s revive offer.
    EXPECT_LT(r.report.value("frames", 99999), 1200 + 12 * 60) << mode;
  }
}

TEST(NoInput, AnEndlessRunIsRecorded) {
  GameRun r = RunGame("--seed 5 --frames 6000 --mode endless", "endlessrecord");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(r.report.value("result", ""), "crash") << r.report.dump();
  // The result screen offered the revive; it ran out, and the run was recorded.
  EXPECT_EQ(r.report.value("panel", ""), "EndlessPassPanel") << r.report.dump();
  EXPECT_EQ(r.report.value("revives", -1), 0);
  ASSERT_TRUE(r.profile.is_object()) << r.output;
  int64_t score = r.report.value("checkpoints", -1);
  EXPECT_EQ(r.profile.value("lastRecord", int64_t{-2}), score);
  EXPECT_EQ(r.profile.value("bestRecord", int64_t{-2}), score);  // the first run is a record
  ASSERT_EQ(r.profile["dataRecordsList"].size(), 1u) << r.profile.dump();
  EXPECT_EQ(r.profile["dataRecordsList"][0].value("score", int64_t{-2}), score);
}

// The new-record ribbon appears only once the run is recorded, long after the screen
// translated its captions on opening; it still speaks the player's language.
TEST(EndlessResult, TheNewRecordRibbonIsInThePlayersLanguage) {
  fs::path dump = fs::temp_directory_path() / ("zorvan_e2e_ribbon_" + std::to_string(::getpid()) + ".json");
  GameRun r = RunGame("--seed 5 --frames 6000 --mode endless --lang ru_RU --dump-ui " + dump.string(), "ribbon");
  nlohmann::json ui = ReadJson(dump);
  fs::remove(dump);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(ui.is_array()) << r.output;
  std::string ribbon = "(not shown)";
  for (const nlohmann::json& e : ui)
    if (e.value("name", "") == "txtNewRecord") ribbon = e.value("text", "");
  EXPECT_EQ(ribbon, "НОВЫЙ РЕКОРД!") << "the first run is a record";
}

// Reviving from the endless result screen puts the player's car back in the race with the
// run's score; with no input it crashes again, and the run, over for good then (one revive
// per run), is recorded once with its final score.
TEST(EndlessResult, ARevivedRunGoesOnAndIsRecordedOnce) {
  fs::path script = fs::temp_directory_path() / ("zorvan_e2e_revive_" + std::to_string(::getpid()) + ".txt");
  {
    std::ofstream out(script);
    out << "1000 click OnRevive\n";
  }
  GameRun r = RunGame("--seed 5 --frames 4000 --mode endless --input " + script.string(), "revive");
  fs::remove(script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(r.report.value("input_errors", -1), 0) << r.report.dump();
  EXPECT_EQ(r.report.value("revives", -1), 1) << r.report.dump();
  EXPECT_EQ(r.report.value("panel", ""), "EndlessPassPanel");
  EXPECT_LT(r.report.value("frames", 99999), 4000) << "the second end offers no revive";
  ASSERT_TRUE(r.profile.is_object()) << r.output;
  int64_t score = r.report.value("checkpoints", -1);
  EXPECT_EQ(r.profile.value("bestRecord", int64_t{-2}), score);
  ASSERT_EQ(r.profile["dataRecordsList"].size(), 1u) << r.profile.dump();
  EXPECT_EQ(r.profile["dataRecordsList"][0].value("score", int64_t{-2}), score);
}

}  // namespace
