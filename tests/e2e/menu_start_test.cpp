// Starting the game: a race picked on the command line is played without becoming the
// player's stored choice of mode and level.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/support/WholeRun.h"

namespace {

class MenuStart : public ::testing::Test, protected WholeRun {
 protected:
  MenuStart() : WholeRun("menu_e2e") {}
};

TEST_F(MenuStart, ACommandLineRaceKeepsThePlayersStoredModeAndLevel) {
  int status = -1;
  nlohmann::json level = RunGame("--autoplay --mode level --level 2", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(level["mode"], "level");
  EXPECT_EQ(level["level"], 2);
  EXPECT_EQ(level["result"], "finish");
  nlohmann::json stored = StoredProfile();
  ASSERT_TRUE(stored.is_object()) << "the finished race is saved";
  EXPECT_EQ(stored["gameMode"], 0);
  EXPECT_EQ(stored["curLevel"], 0) << "level 2 was the command line's pick, not the player's";

  nlohmann::json endless = RunGame("--mode endless --seed 7 --frames 1200", &status);
  ASSERT_EQ(status, 0) << Output();
  EXPECT_EQ(endless["mode"], "endless");
  stored = StoredProfile();
  EXPECT_EQ(stored["gameMode"], 0) << "an ENDLESS race from the command line stores no mode";
}

}  // namespace
