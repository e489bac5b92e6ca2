// Whole runs through the menu's overlays, headless, driven by --input scripts: the daily
// reward on a first start, the level list choosing the race, and the garage buying the car
// that then races.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"

namespace {

namespace fs = std::filesystem;

class ShopFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("zorvan_shopflow_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
  }
  void TearDown() override {
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    fs::remove_all(dir_);
  }

  // A player who has already had today's reward: the menu opens no overlay by itself.
  static GameUser Returning() {
    GameUser user;
    user.dateStr = TodayStamp();
    user.keepPlayTims = 1;
    user.keepCars = {"AE86"};
    for (int i = 0; i < 30; ++i) user.levelRecordsList.emplace_back(i);
    return user;
  }
  // Stores the profile as the game would.
  void Store(const GameUser& user) {
    eng::Paths::SetDataDir((dir_ / "data").string());
    eng::Prefs::Reload();
    Storage::Init();
    ASSERT_TRUE(Storage::WriteConfig(Storage::TypeInfos, user.ToJson().dump()));
    ASSERT_TRUE(eng::Prefs::Save());
  }
  nlohmann::json Run(const std::string& script, const std::string& args, int* status) {
    std::ofstream(dir_ / "input.txt") << script;
    std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + (dir_ / "data").string() +
                      " --input " + (dir_ / "input.txt").string() + " --report " +
                      (dir_ / "report.json").string() + " " + args + " > " + (dir_ / "out.txt").string() +
                      " 2>&1";
    fs::remove(dir_ / "report.json");
    int rc = std::system(cmd.c_str());
    *status = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(dir_ / "report.json");
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Out() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  nlohmann::json Stored() const {
    std::ifstream in(dir_ / "data" / "prefs.json");
    nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
    if (!prefs.is_object() || !prefs.contains("key_useInfo")) return nullptr;
    return nlohmann::json::parse(prefs["key_useInfo"].get<std::string>(), nullptr, false);
  }
  static std::string TodayStamp() {
    std::time_t now = std::time(nullptr);
    char buf[16];
    std::strftime(buf, sizeof buf, "%y-%m-%d", std::localtime(&now));
    return buf;
  }
  static bool Seen(const nlohmann::json& report, const char* panel) {
    for (const auto& p : report.value("panels_seen", nlohmann::json::array()))
      if (p == panel) return true;
    return false;
  }
  fs::path dir_;
};

TEST_F(ShopFlow, AFirstStartOpensTheDailyRewardAndClaimingPaysIt) {
  int status = -1;
  nlohmann::json r = Run("90 click OnClaim\n", "--frames 200", &status);
  ASSERT_EQ(status, 0) << Out();
  EXPECT_EQ(r["input_errors"], 0) << Out();
  EXPECT_TRUE(Seen(r, "DailyPanel"));
  EXPECT_EQ(r["panel"], "MenuPanel") << "the claim closes the reward back to the menu";
  nlohmann::json stored = Stored();
  ASSERT_TRUE(stored.is_object());
  EXPECT_EQ(stored["keepStars"], 80 + 100);
  EXPECT_EQ(r["stars"], 80 + 100);
}

TEST_F(ShopFlow, TheLevelListOpensTheNextLevelAfterAPassAndNotALockedOne) {
  GameUser user = Returning();
  user.levelRecordsList[0].levelRank = 0;
  Store(user);
  int status = -1;
  // Level 5 is locked: the list stays; level 1 is open: it becomes the current level.
  nlohmann::json r = Run("40 click OnLevels\n90 click OnItemClick 5\n120 click OnItemClick 1\n"
                         "200 click OnStartGame\n",
                         "--frames 320", &status);
  ASSERT_EQ(status, 0) << Out();
  EXPECT_EQ(r["input_errors"], 0) << Out();
  EXPECT_TRUE(Seen(r, "LevelPanel"));
  EXPECT_EQ(Stored()["curLevel"], 1);
  EXPECT_EQ(r["mode"], "level");
  EXPECT_EQ(r["level"], 1) << "the race started from the menu is the chosen level";

  // A locked level alone changes nothing.
  r = Run("40 click OnLevels\n90 click OnItemClick 2\n", "--frames 140", &status);
  ASSERT_EQ(status, 0) << Out();
  EXPECT_EQ(Stored()["curLevel"], 1);
  EXPECT_EQ(r["panel"], "MenuPanel");
}

TEST_F(ShopFlow, BuyingACarWithEnoughStarsAndFailingWithout) {
  GameUser user = Returning();
  user.keepStars = 300;
  Store(user);
  int status = -1;
  // BUBBLE, table position 1, costs 300.
  nlohmann::json r = Run("40 click OnCars\n90 click OnUnlock 1\n120 click OnClose\n180 click OnStartGame\n",
                         "--frames 300", &status);
  ASSERT_EQ(status, 0) << Out();
  EXPECT_EQ(r["input_errors"], 0) << Out();
  nlohmann::json stored = Stored();
  EXPECT_EQ(stored["keepStars"], 0);
  EXPECT_EQ(stored["curCar"], "BUBBLE");
  EXPECT_EQ(stored["keepCars"], nlohmann::json::array({"AE86", "BUBBLE"}));
  EXPECT_EQ(r["player_car"], "BUBBLE") << "the bought car is the one that races";

  // TAXI, position 2, costs 500: with no stars left nothing changes.
  r = Run("40 click OnCars\n90 click OnUnlock 2\n120 click OnClose\n180 click OnStartGame\n", "--frames 300",
          &status);
  ASSERT_EQ(status, 0) << Out();
  EXPECT_EQ(r["input_errors"], 0) << Out();
  stored = Stored();
  EXPECT_EQ(stored["keepStars"], 0);
  EXPECT_EQ(stored["curCar"], "BUBBLE");
  EXPECT_EQ(stored["keepCars"], nlohmann::json::array({"AE86", "BUBBLE"}));
  EXPECT_EQ(r["player_car"], "BUBBLE");
}

}  // namespace
