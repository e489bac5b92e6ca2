#pragma once
// The run the race benchmarks measure: a headless ENDLESS race on a fixed step, driven by
// the built-in driver, from a fixed seed, with its saves in a data directory of its own.

#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/app/AppConfig.h"
#include "game/GameOptions.h"
#include "engine/time/Time.h"

namespace bench {

constexpr float STEP = 1.0f / 60.0f;

/// Makes the data directory `<tmp>/<tag>_<pid>` and the configuration of the run.
inline eng::AppConfig EndlessRun(const std::string& tag, std::filesystem::path& dataDir) {
  dataDir = std::filesystem::temp_directory_path() / (tag + "_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dataDir);
  eng::AppConfig config;
  config.headless = true;
  config.seed = 4242;
  config.dataDir = dataDir.string();
  eng::Time::SetFixedStep(STEP);
  return config;
}

/// The game's side of that run: ENDLESS, the built-in driver at the wheel.
inline GameOptions EndlessGame() {
  GameOptions game;
  game.mode = "endless";
  game.autoplay = true;
  return game;
}

}  // namespace bench
