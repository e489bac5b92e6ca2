// The desktop program as a player meets it: started with no display, and installed into a
// prefix and run from there, from another working directory.

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/TempDataDir.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int status = -1;
  std::string out;
};

/// Runs a shell command; stdout is kept, stderr joins it when `withStderr`.
Result Shell(const std::string& cmd, bool withStderr = true) {
  Result r;
  FILE* p = popen((cmd + (withStderr ? " 2>&1" : " 2>/dev/null")).c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

// No display and no driver asked for: the program says so, points at --headless, and fails
// instead of running on unseen.
TEST(Desktop, WithoutADisplayAWindowedRunSaysSoAndFails) {
  TempDataDir data("nodisplay");
  ASSERT_FALSE(data.path().empty());
  for (const char* args : {"--frames 10", ""}) {
    Result r = Shell("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 60 " + std::string(ZORVAN_BINARY) +
                   " " + args + " --data-dir " + data.path().string());
    EXPECT_NE(r.status, 0) << args << "\n" << r.out;
    EXPECT_NE(r.status, 124) << "it must not run on until killed: " << args;
    EXPECT_NE(r.out.find("no display found"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("--headless"), std::string::npos) << r.out;
  }
}

// cmake --install into a fresh prefix; the installed program then runs headless from
// elsewhere, with its own assets and sounds, and the desktop finds its menu entry and icons.
TEST(Desktop, InstalledGameRunsFromItsPrefixAnywhere) {
  TempDataDir prefix("prefix");
  TempDataDir elsewhere("cwd");
  ASSERT_FALSE(prefix.path().empty());
  Result install = Shell("cmake --install " + std::string(ZORVAN_BUILD_DIR) + " --prefix " + prefix.path().string());
  ASSERT_EQ(install.status, 0) << install.out;

  const fs::path p = prefix.path();
  for (const char* file :
       {"bin/zorvan", "share/zorvan/assets/binaryData/levels.txt", "share/zorvan/assets/music/btn.wav",
        "share/applications/zorvan.desktop", "share/icons/hicolor/scalable/apps/zorvan.svg",
        "share/icons/hicolor/16x16/apps/zorvan.png", "share/icons/hicolor/48x48/apps/zorvan.png",
        "share/icons/hicolor/256x256/apps/zorvan.png", "share/zorvan/assets/icons/zorvan.svg"})
    EXPECT_TRUE(fs::is_regular_file(p / file)) << file;
  EXPECT_FALSE(fs::exists(p / "share/zorvan/assets/music/.sfxsynth.stamp")) << "build bookkeeping stays behind";

  std::ifstream desktop(p / "share/applications/zorvan.desktop");
  std::stringstream entry;
  entry << desktop.rdbuf();
  EXPECT_NE(entry.str().find("Exec=" + (p / "bin/zorvan").string() + "\n"), std::string::npos) << entry.str();
  EXPECT_NE(entry.str().find("Icon=" + (p / "share/icons/hicolor/256x256/apps/zorvan.png").string() + "\n"),
            std::string::npos)
      << entry.str();
  if (Shell("command -v desktop-file-validate").status == 0) {
    Result valid = Shell("desktop-file-validate " + (p / "share/applications/zorvan.desktop").string());
    EXPECT_EQ(valid.status, 0) << valid.out;
  }

  // From another working directory, with the build tree out of reach of its name.
  Result game = Shell("cd " + elsewhere.path().string() + " && " + (p / "bin/zorvan").string() +
                        " --headless --autoplay --mode level --level 0 --report - --data-dir " +
                        (elsewhere.path() / "data").string(),
                    false);
  ASSERT_EQ(game.status, 0) << game.out;
  auto report = nlohmann::json::parse(game.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << "stdout is the report alone:\n" << game.out;
  EXPECT_EQ(report["result"], "finish");

  // Without its assets the installed program says what it looked for.
  fs::rename(p / "share/zorvan", p / "share/zorvan-moved");
  Result broken = Shell("cd " + elsewhere.path().string() + " && " + (p / "bin/zorvan").string() +
                      " --headless --frames 5 --data-dir " + (elsewhere.path() / "data").string());
  EXPECT_NE(broken.status, 0);
  EXPECT_NE(broken.out.find("assets are missing"), std::string::npos) << broken.out;
  EXPECT_NE(broken.out.find((p / "share/zorvan/assets").string()), std::string::npos) << broken.out;
}

// The terminal stays quiet: the game's log lines go to the data directory's log file, and to
// stderr only with --verbose. --level alone starts that level; --help lists the controls.
TEST(Desktop, QuietConsoleVerboseOnAskAndTheCommandLineAPlayerTypes) {
  TempDataDir data("quiet");
  ASSERT_FALSE(data.path().empty());
  const std::string game = std::string(ZORVAN_BINARY) + " --headless --frames 30 --data-dir " + data.path().string();
  // stderr alone: (... >/dev/null) 2>&1
  Result quiet = Shell("(" + game + " >/dev/null)");
  ASSERT_EQ(quiet.status, 0) << quiet.out;
  EXPECT_EQ(quiet.out.find("done! ret"), std::string::npos) << quiet.out;
  std::ifstream log(data.path() / "zorvan.log");
  std::stringstream lines;
  lines << log.rdbuf();
  EXPECT_NE(lines.str().find("invokeNative done! ret : "), std::string::npos) << lines.str();

  Result verbose = Shell("(" + game + " --verbose >/dev/null)");
  ASSERT_EQ(verbose.status, 0) << verbose.out;
  EXPECT_NE(verbose.out.find("invokeNative done! ret : "), std::string::npos) << verbose.out;

  Result level = Shell(game + " --level 2 --report -", false);
  ASSERT_EQ(level.status, 0) << level.out;
  auto report = nlohmann::json::parse(level.out, nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << level.out;
  EXPECT_EQ(report["mode"], "level");
  EXPECT_EQ(report["level"], 2);

  Result clash = Shell(game + " --level 2 --mode endless");
  EXPECT_EQ(clash.status, 2) << clash.out;
  EXPECT_NE(clash.out.find("does not go with --mode endless"), std::string::npos) << clash.out;

  Result help = Shell(std::string(ZORVAN_BINARY) + " --help", false);
  EXPECT_EQ(help.status, 0);
  for (const char* text : {"--verbose", "Space", "controller Start", "Escape; controller B", "M\n", "F11"})
    EXPECT_NE(help.out.find(text), std::string::npos) << text << "\n" << help.out;
}

}  // namespace
