// A car template that does not build stops start-up naming the template, instead of crashing
// the first race that spawns the car. Its own program: start-up runs once per process.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/BrokenStartUp.h"

namespace {

TEST(StartupBrokenCar, ACarTemplateThatDoesNotBuildStopsStartUp) {
  auto overlay = broken_startup::MakeOverlay("broken_car");
  broken_startup::Write(overlay, "prefabs/cars/TAXI.json", R"({"name": "TAXI", "components": [)");
  broken_startup::Result r = broken_startup::StartUp(overlay);
  EXPECT_FALSE(r.started);
  EXPECT_NE(r.stderrText.find("prefabs/cars/TAXI.json"), std::string::npos) << r.stderrText;
  EXPECT_NE(r.stderrText.find("zorvan: "), std::string::npos) << r.stderrText;
}

}  // namespace
