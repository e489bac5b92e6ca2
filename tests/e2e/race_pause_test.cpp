// Pausing a race of the real program through --input scripts: the HUD's pause button, the
// back key and the window losing its focus open the pause panel and the race stands still; the panel's resume
// counts the race back in and it runs on.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/Profiles.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;

nlohmann::json ReadJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::json::parse(ss.str(), nullptr, false);
}

struct PauseRun {
  int exitCode = -1;
  nlohmann::json report;
  nlohmann::json ui;
  std::string output;
  /// The pause panel's buttons that are up and visible at the end of the run.
  int pauseButtons() const {
    int n = 0;
    if (ui.is_array())
      for (const auto& e : ui)
        if (e.value("panel", "") == "PausePanel" && e.contains("handler") && e.value("visible", false)) ++n;
    return n;
  }
};

// An ENDLESS race driven by the built-in driver from a profile past the tutorial, with the
// given input script.
PauseRun RunRace(const std::string& script, int frames) {
  TempDataDir data("e2e_pause");
  PauseRun run;
  if (data.path().empty() || !WriteTutorialDoneProfile(data.str())) return run;
  const fs::path input = data.path() / "run.input", report = data.path() / "report.json",
                 ui = data.path() / "ui.json";
  std::ofstream(input) << script;
  std::string cmd = std::string(ZORVAN_BINARY) + " --headless --window 72x128" + data.arg() +
                    " --mode endless --seed 5 --autoplay --frames " + std::to_string(frames) +
                    " --input " + input.string() + " --report " + report.string() + " --dump-ui " + ui.string() +
                    " 2>&1";
  FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return run;
  char buf[512];
  while (std::fgets(buf, sizeof buf, p)) run.output += buf;
  int status = ::pclose(p);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.report = ReadJson(report);
  run.ui = ReadJson(ui);
  return run;
}

TEST(RacePause, BackKeyOrLostFocusStopsTheRaceBehindThePausePanel) {
  // The same race paused at frame 400 and looked at 200 and 600 frames later.
  for (const char* pause : {"400 key back\n", "400 focus lost\n404 focus gained\n", "400 click OnPause\n"}) {
    PauseRun soon = RunRace(pause, 600), late = RunRace(pause, 1000);
    ASSERT_EQ(soon.exitCode, 0) << soon.output;
    ASSERT_EQ(late.exitCode, 0) << late.output;
    EXPECT_EQ(late.report.value("input_errors", -1), 0) << pause;
    EXPECT_EQ(late.report.value("result", ""), "running") << pause;
    EXPECT_GT(late.report.value("posts_passed", 0), 0) << "the race was on before the pause";
    EXPECT_EQ(late.report.value("posts_passed", -1), soon.report.value("posts_passed", -2)) << pause;
    // Resume, restart (the menu), settings and how-to-play.
    EXPECT_EQ(late.pauseButtons(), 4) << pause << late.ui.dump();
  }
}

TEST(RacePause, ResumeCountsTheRaceBackInAndItRunsOn) {
  PauseRun paused = RunRace("400 key back\n", 1400);
  PauseRun resumed = RunRace("400 key back\n460 click OnResume\n", 1400);
  ASSERT_EQ(resumed.exitCode, 0) << resumed.output;
  EXPECT_EQ(resumed.report.value("input_errors", -1), 0) << resumed.output;
  EXPECT_EQ(resumed.pauseButtons(), 0);
  EXPECT_GT(resumed.report.value("posts_passed", 0), paused.report.value("posts_passed", 0) + 2)
      << resumed.report.dump();
}

}  // namespace
