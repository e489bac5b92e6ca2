// The monkey through the whole game: from a fresh profile, random taps, button presses,
// holds, back keys and focus changes for 100,000 frames (about 28 minutes of play) with
// several seeds, in the test build with its sanitizers. Nothing may crash or be reported by
// a sanitizer, the runs must get through the menu's overlays, races and result screens, and
// the profile the monkey leaves behind must read back whole.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/TempDataDir.h"

namespace {

constexpr long FRAMES = 100000;

struct MonkeyRun {
  int status = -1;
  std::string errors;  // the run's stderr
  nlohmann::json report;
};

MonkeyRun RunZorvan(const TempDataDir& dir, const std::string& args, const std::string& tag) {
  const std::string report = (dir.path() / (tag + ".json")).string();
  const std::string errors = (dir.path() / (tag + ".err")).string();
  const std::string cmd = std::string(ZORVAN_BINARY) + " --headless" + dir.arg() + " --report " + report + " " +
                          args + " 2>" + errors + " >/dev/null";
  MonkeyRun r;
  r.status = std::system(cmd.c_str());
  std::ifstream e(errors);
  std::stringstream ss;
  ss << e.rdbuf();
  r.errors = ss.str();
  std::ifstream rep(report);
  r.report = nlohmann::json::parse(rep, nullptr, false);
  return r;
}

bool Exited0(int status) { return status != -1 && WIFEXITED(status) && WEXITSTATUS(status) == 0; }

bool SanitizerSpoke(const std::string& errors) {
  for (const char* mark : {"Sanitizer", "runtime error:", "SUMMARY:"})
    if (errors.find(mark) != std::string::npos) return true;
  return false;
}

TEST(Monkey, RunsThroughEveryScreenWithSeveralSeedsAndLeavesAWholeProfile) {
  const std::vector<long> seeds = {1, 2, 3, -7};
  std::vector<std::unique_ptr<TempDataDir>> dirs;
  std::vector<std::future<MonkeyRun>> runs;
  for (long seed : seeds) {
    dirs.push_back(std::make_unique<TempDataDir>("monkey"));
    ASSERT_FALSE(dirs.back()->path().empty());
    const TempDataDir& dir = *dirs.back();
    const std::string args = "--monkey --seed " + std::to_string(seed) + " --frames " + std::to_string(FRAMES);
    runs.push_back(std::async(std::launch::async, [&dir, args] { return RunZorvan(dir, args, "monkey"); }));
  }
  std::set<std::string> seen;
  for (size_t i = 0; i < seeds.size(); ++i) {
    SCOPED_TRACE("seed " + std::to_string(seeds[i]));
    MonkeyRun r = runs[i].get();
    ASSERT_TRUE(Exited0(r.status)) << r.errors.substr(0, 4000);
    EXPECT_FALSE(SanitizerSpoke(r.errors)) << r.errors.substr(0, 4000);
    ASSERT_TRUE(r.report.is_object()) << r.errors.substr(0, 4000);
    const nlohmann::json& j = r.report;
    EXPECT_EQ(j.value("frames", 0L), FRAMES);
    // About one action every 21 frames, and a hold's down, moves and up each count.
    EXPECT_GT(j.value("monkey_events", 0L), FRAMES / 25);
    // A run that stops racing has stuck somewhere: a frozen world, a screen with no way out.
    EXPECT_GE(j.value("races", 0L), 5) << j.dump();
    EXPECT_GE(j.value("stars", -1L), 0);
    EXPECT_GE(j.value("stars_shown", -1L), 0);
    for (const auto& p : j.value("panels_seen", nlohmann::json::array())) seen.insert(p.get<std::string>());

    // The profile left behind reads back as it was stored, and nothing was refused or moved
    // aside along the way.
    MonkeyRun again = RunZorvan(*dirs[i], "--frames 2", "again");
    ASSERT_TRUE(Exited0(again.status)) << again.errors;
    EXPECT_TRUE(again.report.value("profile_found", false)) << again.errors;
    // Stars picked up on the road are stored with the next save of the profile (a race's
    // end, a purchase, leaving the game), so a run cut off at an arbitrary frame may have
    // stored fewer than it held, never more.
    const long stored = again.report.value("stars", -1L), held = j.value("stars", -2L);
    EXPECT_GE(stored, 0);
    EXPECT_LE(stored, held);
    for (const auto& entry : std::filesystem::directory_iterator(dirs[i]->path()))
      EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos) << entry.path();
  }
  // Together the seeds see every screen a player reaches from the menu.
  for (const char* panel : {"MenuPanel", "DailyPanel", "LevelPanel", "SkinsPanel", "SettingPanel", "HowToPlayPanel",
                            "HistoryPanel", "LevelPassPanel", "EndlessPassPanel", "PausePanel"})
    EXPECT_TRUE(seen.count(panel)) << panel;
}

}  // namespace
