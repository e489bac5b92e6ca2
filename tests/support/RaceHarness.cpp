/*
 * Sets up the game headless on a private data directory and steps it by hand. The constructor
 * clears global state, fixes the time step and runs the set-up; callers check ok(), then advance
 * with Frames or Until and read the race through race() and session().
 */
#include "tests/support/RaceHarness.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "game/GameApp.h"
#include "game/race/GameDrift.h"
#include "game/ui/race/RaceSession.h"
#include "tests/support/SceneReset.h"

void RaceHarness::ResetWorld() {
  ResetEngineState();
  GameDrift::seedOverride.reset();
  GameDrift::liveSegmentsMax = 0;
}

RaceHarness::RaceHarness(GameOptions game, eng::AppConfig config) : dataDir_("race") {
  // Resetting comes first, because it would otherwise wipe the data directory, time step and scene
  // prepared below.
  ResetWorld();
  config.dataDir = dataDir_.str();
  config.headless = true;
  eng::Paths::SetDataDir(dataDir_.str());
  eng::Time::SetFixedStep(1.0f / 60.0f);
  app_ = std::make_unique<eng::Application>(config);
  ok_ = GameApp::Setup(*app_, game);
}

// The data directory goes with its member, after the scene is gone.
RaceHarness::~RaceHarness() { ResetWorld(); }

void RaceHarness::Frames(int n) {
  for (int i = 0; i < n; ++i, ++frames_) eng::StepEngineFrame(1.0f / 60.0f);
}

bool RaceHarness::Until(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  // Checks once more after the last step, so a condition met on the final frame counts; with
  // maxFrames of 0 it is tested without stepping.
  return done();
}

GameDrift* RaceHarness::race() const { return GameDrift::main; }

RaceSession* RaceHarness::session() const {
  return eng::Scene::Current().FindObjectOfType<RaceSession>();
}
