// The garage seen from a whole run: the car the player chose is the one that races.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/persistence/GameUser.h"
#include "tests/support/WholeRun.h"

namespace {

class Garage : public ::testing::Test, protected WholeRun {
 protected:
  Garage() : WholeRun("garage_e2e") {}
};

TEST_F(Garage, TheCarInUseIsTheOneThatRaces) {
  for (const char* code : {"TAXI", "FORMULA"}) {
    GameUser user;
    user.keepCars = {"AE86", code};
    user.curCar = code;
    ASSERT_TRUE(Store(user));
    int status = -1;
    nlohmann::json report = RunGame("--mode level --level 0 --frames 30", &status);
    ASSERT_EQ(status, 0) << Output();
    EXPECT_EQ(report["player_car"], code);
  }
}

}  // namespace
