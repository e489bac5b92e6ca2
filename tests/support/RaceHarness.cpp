#include "tests/support/RaceHarness.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/RunReport.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/input/Input.h"
#include "engine/platform/Paths.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "game/GameApp.h"
#include "game/race/GameDrift.h"
#include "game/ui/race/RaceSession.h"

namespace {
int g_runs = 0;
}

void RaceHarness::ResetWorld() {
  eng::Scene::Current().Clear();
  eng::RoutineScheduler::Instance().Clear();
  eng::Tweens::Reset();
  eng::Physics::Reset();
  eng::Input::Reset();
  eng::Time::Reset();
  GameDrift::seedOverride.reset();
  GameDrift::liveSegmentsMax = 0;
}

RaceHarness::RaceHarness(GameOptions game, eng::AppConfig config) {
  ResetWorld();
  namespace fs = std::filesystem;
  dataDir_ = (fs::temp_directory_path() /
              ("zorvan_race_" + std::to_string(::getpid()) + "_" + std::to_string(++g_runs)))
                 .string();
  fs::remove_all(dataDir_);
  fs::create_directories(dataDir_);
  config.dataDir = dataDir_;
  config.headless = true;
  eng::Paths::SetDataDir(dataDir_);
  eng::Time::SetFixedStep(1.0f / 60.0f);
  app_ = std::make_unique<eng::Application>(config);
  ok_ = GameApp::Setup(*app_, game);
}

RaceHarness::~RaceHarness() {
  ResetWorld();
  std::error_code ec;
  std::filesystem::remove_all(dataDir_, ec);
}

void RaceHarness::Frames(int n) {
  for (int i = 0; i < n; ++i, ++frames_) eng::StepEngineFrame(1.0f / 60.0f);
}

bool RaceHarness::Until(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frames(1);
  }
  return done();
}

GameDrift* RaceHarness::race() const { return GameDrift::main; }

RaceSession* RaceHarness::session() const {
  return eng::Scene::Current().FindObjectOfType<RaceSession>();
}
