// Whole races of the real program, headless with a fixed step and seeds: the built-in
// driver finishes every level and climbs through the ENDLESS difficulty levels; with no
// input the car crashes at the first bend.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  nlohmann::json report;
  std::string output;
};

// A small window keeps the software drawing cheap; the race is the same at any size.
std::string Command(const fs::path& dir, const fs::path& report, const std::string& args) {
  return std::string(ZORVAN_BINARY) + " --headless --window 72x128 --data-dir " + dir.string() +
         " --report " + report.string() + " " + args + " 2>&1";
}

// Runs the game once in a fresh data directory. With `afterTutorial` the same directory
// first sees level 0 driven by the built-in driver, which finishes the first-run tutorial,
// as any player who reaches a later race has.
GameRun RunGame(const std::string& args, const std::string& tag, bool afterTutorial = true) {
  fs::path dir = fs::temp_directory_path() / ("zorvan_e2e_" + tag + "_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  fs::path report = dir / "report.json";
  if (afterTutorial) {
    std::string first = Command(dir, dir / "tutorial.json",
                                "--autoplay --seed 1 --frames 20000 --mode level --level 0") + " >/dev/null";
    if (std::system(first.c_str()) != 0) return {};
  }
  std::string cmd = Command(dir, report, args);
  GameRun run;
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.output += buf;
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(report);
  if (in) {
    std::stringstream ss;
    ss << in.rdbuf();
    run.report = nlohmann::json::parse(ss.str(), nullptr, false);
  }
  fs::remove_all(dir);
  return run;
}

class LevelAutoplay : public ::testing::TestWithParam<int> {};

TEST_P(LevelAutoplay, FinishesTheLevel) {
  int level = GetParam();
  GameRun r = RunGame("--autoplay --seed 7 --frames 40000 --mode level --level " + std::to_string(level),
                  "level" + std::to_string(level));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(r.report.is_object()) << r.output;
  EXPECT_EQ(r.report.value("result", ""), "finish") << r.report.dump();
  EXPECT_EQ(r.report.value("crashes", -1), 0) << r.report.dump();
  EXPECT_EQ(r.report.value("mode", ""), "level");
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
}

// The start segments open with a gentle lane change that a car running straight gets
// through; the first real bend after it is where a car with no input leaves the road.
TEST(NoInput, CrashesAtTheFirstBend) {
  for (const char* mode : {"--mode level --level 0", "--mode level --level 20", "--mode endless"}) {
    GameRun r = RunGame(std::string("--seed 5 --frames 6000 ") + mode, "noinput");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.report.value("result", ""), "crash") << mode << " " << r.report.dump();
    EXPECT_LE(r.report.value("posts_passed", 99), 2) << mode << " " << r.report.dump();
    EXPECT_LT(r.report.value("frames", 99999), 1200) << mode;
  }
}

}  // namespace
