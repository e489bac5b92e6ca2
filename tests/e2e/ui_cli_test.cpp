// --input, --dump-ui and the interface's report keys on the real program.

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

namespace {

namespace fs = std::filesystem;

// Each test writes its script into a temporary directory, runs the program through the shell, then
// checks the exit code, both output streams and any dump file. The scripts and captured stderr sit
// beside the program's data directory, not inside it.
class UiCli : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.path();
  }

  std::string Write(const char* name, const std::string& text) {
    std::string f = (dir_ / name).string();
    std::ofstream(f) << text;
    return f;
  }
  /// Runs the game; stdout and stderr separately.
  int Run(const std::string& args, std::string& out, std::string& err) {
    // A pipe from popen carries stdout alone, so stderr goes through a file. It is read back only
    // after pclose has waited for the program, when nothing more can be written to it.
    std::string errFile = (dir_ / "stderr.txt").string();
    std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + (dir_ / "data").string() + " " +
                      args + " 2>" + errFile;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    out.clear();
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    int status = pclose(p);
    std::ifstream in(errFile);
    std::stringstream ss;
    ss << in.rdbuf();
    err = ss.str();
    // A run ended by a signal has no exit code and gives -1, the same as a pipe that could not be
    // opened.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  fs::path dir_;
  TempDataDir tmp_{"ui_cli"};  // removed with the fixture
};

TEST_F(UiCli, AMalformedScriptLineStopsTheRunNamingFileAndLine) {
  std::string script = Write("bad.input", "# taps\n1 tap 100 100\n2 wiggle 3\n");
  std::string out, err;
  EXPECT_NE(Run("--frames 5 --report - --input " + script, out, err), 0);
  EXPECT_NE(err.find(script + ":3: unknown action 'wiggle'"), std::string::npos) << err;
  EXPECT_EQ(out.find("\"frames\""), std::string::npos) << "the run never started";
}

TEST_F(UiCli, AMissingButtonIsCountedAndTheInterfaceIsDumpedAndReported) {
  std::string script = Write("run.input",
                             "2 click OnNoSuchButton\n"
                             "3 tap 360 900\n"
                             "5 key back\n"
                             "8 focus lost\n10 focus gained\n");
  std::string dump = (dir_ / "ui.json").string();
  std::string out, err;
  // A well-formed click on a button that isn't there is found only while running, so unlike a
  // malformed line it leaves the exit code at 0.
  ASSERT_EQ(Run("--frames 30 --seed 7 --report - --input " + script + " --dump-ui " + dump, out, err), 0) << err;
  EXPECT_NE(err.find(script + ":1: click OnNoSuchButton: no active, visible button"), std::string::npos) << err;

  // Anything printed before the first brace is dropped; from there to the end stdout must be one
  // JSON value. With exceptions off, bad input yields a discarded value, which the next assertion
  // catches.
  auto report = nlohmann::json::parse(out.substr(out.find('{')), nullptr, false);
  ASSERT_FALSE(report.is_discarded()) << out;
  EXPECT_EQ(report["input_errors"], 1);
  ASSERT_TRUE(report["panels_seen"].is_array());
  EXPECT_NE(std::find(report["panels_seen"].begin(), report["panels_seen"].end(), "TopPanel"),
            report["panels_seen"].end());
  EXPECT_TRUE(report.contains("panel"));
  EXPECT_EQ(report["stars_shown"], report["stars"]);

  std::ifstream in(dump);
  auto elements = nlohmann::json::parse(in, nullptr, false);
  ASSERT_TRUE(elements.is_array()) << "dump is a JSON list";
  const nlohmann::json* count = nullptr;
  // The pointer refers into elements, which must stay alive and unchanged while it is used.
  for (const auto& e : elements)
    if (e["name"] == "labStaR") count = &e;
  ASSERT_NE(count, nullptr);
  EXPECT_EQ((*count)["panel"], "TopPanel");
  EXPECT_EQ((*count)["text"], std::to_string(report["stars"].get<int>()));
  EXPECT_GT((*count)["text_width"].get<double>(), 0.0);
  const auto& r = (*count)["rect"];
  ASSERT_EQ(r.size(), 4u);
  EXPECT_LT(r[1].get<double>(), 200.0) << "y down from the top: the bar sits at the top";
}

}  // namespace
