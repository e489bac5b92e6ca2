// Starting the game: a race picked on the command line is played without becoming the
// player's stored choice of mode and level.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

class MenuStart : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zorvan_menu_e2e_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  // Runs the game headless in this test's data directory; the run's report, or null.
  nlohmann::json Run(const std::string& args, int* status = nullptr) {
    std::string report = (dir_ / "report.json").string();
    std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + dir_.string() + " --report " +
                      report + " " + args + " > " + (dir_ / "out.txt").string() + " 2>&1";
    std::filesystem::create_directories(dir_);
    int rc = std::system(cmd.c_str());
    if (status) *status = rc;
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // The profile as stored in the preference file.
  nlohmann::json StoredProfile() const {
    std::ifstream in(dir_ / "prefs.json");
    nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("key_useInfo")) return nullptr;
    return nlohmann::json::parse(prefs["key_useInfo"].get<std::string>(), nullptr, false);
  }
  std::filesystem::path dir_;
};

TEST_F(MenuStart, ACommandLineRaceKeepsThePlayersStoredModeAndLevel) {
  int status = -1;
  nlohmann::json level = Run("--autoplay --mode level --level 2", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(level["mode"], "level");
  EXPECT_EQ(level["level"], 2);
  EXPECT_EQ(level["result"], "finish");
  nlohmann::json stored = StoredProfile();
  ASSERT_TRUE(stored.is_object()) << "the finished race is saved";
  EXPECT_EQ(stored["gameMode"], 0);
  EXPECT_EQ(stored["curLevel"], 0) << "level 2 was the command line's pick, not the player's";

  nlohmann::json endless = Run("--mode endless --seed 7 --frames 1200", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(endless["mode"], "endless");
  stored = StoredProfile();
  EXPECT_EQ(stored["gameMode"], 0) << "an ENDLESS race from the command line stores no mode";
}

}  // namespace
