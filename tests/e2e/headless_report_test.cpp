#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDataDir.h"

namespace {

// The run's standard output (and its error output too with `withErrors`).
std::string RunZorvan(const std::string& args, int* status, bool withErrors = false) {
  std::string cmd = std::string(ZORVAN_BINARY) + " " + args + (withErrors ? " 2>&1" : " 2>/dev/null");
  std::string out;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
  *status = pclose(p);
  return out;
}

nlohmann::json Report(const std::string& out) {
  size_t at = out.find('{');
  return nlohmann::json::parse(at == std::string::npos ? std::string() : out.substr(at), nullptr, false);
}

}  // namespace

TEST(HeadlessRun, StepsTheRequestedFramesAndReports) {
  TempDataDir dir("frames");
  int status = -1;
  std::string out = RunZorvan("--headless --frames 10 --report -" + dir.arg(), &status);
  ASSERT_EQ(status, 0) << out;
  auto j = Report(out);
  ASSERT_FALSE(j.is_discarded()) << out;
  EXPECT_EQ(j["frames"], 10);
  for (const char* key : {"update_us_mean", "update_us_p99", "render_us_mean", "rss_peak_kb"})
    EXPECT_TRUE(j.contains(key)) << key;
}

// Headless runs draw only what is captured; --render-all draws every frame as a window does,
// so the drawing time in the report is a mean over real frames.
TEST(HeadlessRun, RenderAllDrawsEveryFrame) {
  TempDataDir dir("render");
  for (const auto& [extra, drawn] : {std::pair<const char*, long>{"", 0}, {" --render-all", 12}}) {
    int status = -1;
    std::string out = RunZorvan(std::string("--headless --frames 12 --report -") + extra + dir.arg(), &status);
    ASSERT_EQ(status, 0) << out;
    auto j = Report(out);
    ASSERT_FALSE(j.is_discarded()) << out;
    EXPECT_EQ(j["render_frames"], drawn) << extra;
    if (drawn > 0) EXPECT_GT(j["render_us_mean"].get<double>(), 0.0) << extra;
    else EXPECT_EQ(j["render_us_mean"].get<double>(), 0.0) << extra;
  }
}

TEST(HeadlessRun, BadOptionsExitWithUsage) {
  // A bad value and an unknown option: the message names the option, the usage follows,
  // and the exit status is 2 (a crash would give neither the text nor that status).
  for (const auto& [args, message] : {std::pair<const char*, const char*>{"--frames banana", "zorvan: --frames needs a count >= 0\n"},
                                      {"--mode race", "zorvan: --mode is level or endless\n"},
                                      {"--bogus", "zorvan: unknown option --bogus\n"}}) {
    int status = -1;
    std::string out = RunZorvan(args, &status, true);
    ASSERT_TRUE(WIFEXITED(status)) << args;
    EXPECT_EQ(WEXITSTATUS(status), 2) << args;
    EXPECT_EQ(out.rfind(message, 0), 0u) << out;
    for (const char* line : {"usage: zorvan [options]\n", "  --headless ", "  --mode level|endless ", "  --help "})
      EXPECT_NE(out.find(line), std::string::npos) << args << ": " << line;
  }
  // --help prints the same usage on the standard output and succeeds.
  int status = -1;
  std::string help = RunZorvan("--help", &status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(help.rfind("usage: zorvan [options]\n", 0), 0u) << help;
  EXPECT_NE(help.find("  --list-track SEED COUNT "), std::string::npos);
  EXPECT_NE(help.find("  --asset-dir DIR "), std::string::npos);
}

// A report that cannot be written is a failed run, not a success without its output.
TEST(HeadlessRun, AnUnwritableReportFailsTheRun) {
  TempDataDir dir("report");
  int status = -1;
  std::string out = RunZorvan("--headless --frames 2 --report /no/such/dir/report.json" + dir.arg(), &status, true);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("report /no/such/dir/report.json could not be written"), std::string::npos) << out;
}

// --asset-dir: the game reads that folder alone, so an asset broken there (and only there)
// is what start-up sees, without a rebuild.
TEST(HeadlessRun, AssetDirIsReadInsteadOfTheBuiltInFolders) {
  namespace fs = std::filesystem;
  TempDataDir dir("assets");
  const fs::path mod = fs::temp_directory_path() / ("zorvan_e2e_mod_" + std::to_string(::getpid()));
  fs::remove_all(mod);
  // The shipped folders linked in, entry by entry; binaryData as a folder of its own.
  for (const char* root : {ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR}) {
    for (const auto& e : fs::directory_iterator(root)) {
      const fs::path name = e.path().filename();
      if (name == "binaryData") {
        fs::create_directories(mod / name);
        for (const auto& f : fs::directory_iterator(e.path())) fs::create_symlink(f.path(), mod / name / f.path().filename());
      } else {
        fs::create_directories(mod);
        fs::create_symlink(e.path(), mod / name);
      }
    }
  }
  int status = -1;
  std::string out = RunZorvan("--headless --frames 2 --asset-dir " + mod.string() + dir.arg(), &status, true);
  EXPECT_EQ(status, 0) << out;

  fs::remove(mod / "binaryData" / "cars.txt");
  std::ofstream(mod / "binaryData" / "cars.txt") << "carIndex|carCode|spendNum|trailColor|lineColor\n0|AE86|zero|#F4F4F4|#FFD23F\n";
  out = RunZorvan("--headless --frames 2 --asset-dir " + mod.string() + dir.arg(), &status, true);
  ASSERT_TRUE(WIFEXITED(status)) << out;
  EXPECT_EQ(WEXITSTATUS(status), 1) << out;
  EXPECT_NE(out.find("binaryData/cars line 2"), std::string::npos) << out;
  fs::remove_all(mod);
}

TEST(HeadlessRun, StartUpTakesTheDeviceLanguageAndFindsTheSavedProfileNextTime) {
  TempDataDir dir("profile");
  int status = -1;
  auto first = Report(RunZorvan("--headless --frames 3 --lang zh_TW --report -" + dir.arg(), &status));
  ASSERT_EQ(status, 0);
  EXPECT_EQ(first["lang_index"], 9);
  EXPECT_EQ(first["profile_found"], false);
  // A finished level is saved to the profile...
  auto race = Report(RunZorvan("--headless --autoplay --mode level --level 0 --report -" + dir.arg(), &status));
  ASSERT_EQ(status, 0);
  EXPECT_EQ(race["result"], "finish");
  // ...which the next start finds, in whatever language the device speaks now.
  auto next = Report(RunZorvan("--headless --frames 3 --lang de_DE --report -" + dir.arg(), &status));
  ASSERT_EQ(status, 0);
  EXPECT_EQ(next["profile_found"], true);
  EXPECT_EQ(next["lang_index"], 2);
}
