// The garage seen from a whole run: the car the player chose is the one that races.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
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

class Garage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("zorvan_garage_e2e_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    std::filesystem::remove_all(dir_);
  }

  // Stores a profile in this test's data directory as the game itself would.
  void StoreProfile(const GameUser& user) {
    eng::Paths::SetDataDir(dir_.string());
    eng::Prefs::Reload();
    Storage::Init();
    ASSERT_TRUE(Storage::WriteConfig(Storage::TypeInfos, user.ToJson().dump()));
    ASSERT_TRUE(eng::Prefs::Save());
  }
  nlohmann::json Run(const std::string& args, int* status) {
    std::string report = (dir_ / "report.json").string();
    std::string cmd = std::string(ZORVAN_BINARY) + " --headless --data-dir " + dir_.string() +
                      " --report " + report + " " + args + " > " + (dir_ / "out.txt").string() + " 2>&1";
    *status = std::system(cmd.c_str());
    std::ifstream in(report);
    return nlohmann::json::parse(in, nullptr, false);
  }
  std::string Output() const {
    std::ifstream in(dir_ / "out.txt");
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

TEST_F(Garage, TheCarInUseIsTheOneThatRaces) {
  for (const char* code : {"TAXI", "FORMULA"}) {
    GameUser user;
    user.keepCars = {"AE86", code};
    user.curCar = code;
    StoreProfile(user);
    int status = -1;
    nlohmann::json report = Run("--mode level --level 0 --frames 30", &status);
    ASSERT_EQ(status, 0) << Output();
    EXPECT_EQ(report["player_car"], code);
  }
}

}  // namespace
