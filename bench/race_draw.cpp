// Drawing an ENDLESS race frame with the software renderer at 720x1280 (a phone's screen),
// timed through the present, as the frame loop times it for the report's render_us_mean. The
// roadside scenery (tiled ground and items) is switched off and on in blocks of frames of the
// same race, so its share of a frame shows: draw_*_bare against draw_*_scenery; the race as
// the player sees it is the scenery figure. The race runs on the built-in driver with a fixed
// 1/60 s step; every frame is drawn, and a race that ends is started again. Beside the
// times: draw calls a frame, scaled copies and mesh pictures made a frame (what the
// software output keeps so as not to scale or fill again), copies drawn opaque from what they
// leave on the plain frame, and the most memory they held.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchRace.h"
#include "bench/FrameSamples.h"
#include "engine/app/Application.h"
#include "engine/app/CreateBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/CopyCache.h"
#include "engine/render/MeshPictureCache.h"
#include "engine/render/RenderDevice.h"
#include "engine/time/Time.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/scenery/SceneryWidget.h"
#include "game/vehicles/AE86Widget.h"

namespace {

using bench::STEP;
using Clock = std::chrono::steady_clock;
constexpr long long BLOCK = 100;

int CarsInWorld(const GameDrift& race) {
  int n = 0;
  for (const AE86Widget* c : race.allAE86s)
    if (c && c->gameObject()->activeInHierarchy()) ++n;
  return n;
}

void BM_RaceDraw(benchmark::State& state) {
  std::filesystem::path dir;
  eng::AppConfig config = bench::EndlessRun("zorvan_bench_draw", dir);
  config.windowW = 720;
  config.windowH = 1280;
  eng::Application app(config);
  if (!app.Init(eng::CreateBackend(config)) || !GameApp::Setup(app, bench::EndlessGame())) {
    state.SkipWithError("the race scene could not be built");
    return;
  }
  eng::StepEngineFrame(STEP);
  GameDrift* race = GameDrift::main;
  GameUser::Instance().guideStep = 2;
  SceneryWidget* scenery = eng::Scene::Current().FindObjectOfType<SceneryWidget>(true);
  if (!race || !scenery) {
    state.SkipWithError("the race world has no race or no scenery");
    return;
  }
  auto restart = [race] {
    race->hasFinishEndless = true;
    race->GameInit();
    race->GameStart();
  };
  restart();
  // Into the race, with every picture the view needs rasterised once.
  for (int i = 0; i < 600; ++i) {
    eng::StepEngineFrame(STEP);
    if (i % 60 == 0) app.backend()->DrawFrame();
  }
  const size_t room = static_cast<size_t>(state.max_iterations);
  bench::FrameSamples drawn[2] = {bench::FrameSamples(room), bench::FrameSamples(room)};
  long long n = 0, restarts = 0, carsSum = 0;
  long long calls[2] = {0, 0}, copiesMade[2] = {0, 0}, picturesMade[2] = {0, 0}, composed[2] = {0, 0};
  long long frames[2] = {0, 0};
  long long keptPixelsMax = 0;  // kept scaled copies and mesh pictures together
  for (auto _ : state) {
    const int on = static_cast<int>((n++ / BLOCK) % 2);
    if (scenery->gameObject()->activeSelf() != (on != 0)) scenery->gameObject()->SetActive(on != 0);
    if (race->status != GameDrift::RUN || race->runEnded) {
      restart();
      ++restarts;
    }
    eng::StepEngineFrame(STEP);
    carsSum += CarsInWorld(*race);
    auto t0 = Clock::now();
    app.backend()->DrawFrame();
    app.backend()->Present();
    drawn[on].Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    if (const eng::RenderDevice* dev = eng::RenderDevice::Current()) {
      calls[on] += dev->stats().drawCalls;
      copiesMade[on] += dev->stats().scaledCopiesMade;
      picturesMade[on] += dev->stats().meshPicturesMade;
      composed[on] += dev->stats().composedCopies;
      long long kept = 0;
      if (dev->copyCache()) kept += dev->copyCache()->pixels();
      if (dev->meshPictures()) kept += dev->meshPictures()->pixels();
      keptPixelsMax = std::max(keptPixelsMax, kept);
      ++frames[on];
    }
  }
  const char* names[2] = {"bare", "scenery"};
  for (int on = 0; on < 2; ++on) {
    const std::string k = names[on];
    state.counters["draw_ms_median_" + k] = drawn[on].Quantile(0.5) / 1000.0;
    state.counters["draw_ms_mean_" + k] = drawn[on].Mean() / 1000.0;
    state.counters["draw_ms_p99_" + k] = drawn[on].Quantile(0.99) / 1000.0;
    const double f = frames[on] ? static_cast<double>(frames[on]) : 1.0;
    state.counters["draw_calls_mean_" + k] = static_cast<double>(calls[on]) / f;
    state.counters["scaled_copies_made_mean_" + k] = static_cast<double>(copiesMade[on]) / f;
    state.counters["mesh_pictures_made_mean_" + k] = static_cast<double>(picturesMade[on]) / f;
    state.counters["composed_copies_mean_" + k] = static_cast<double>(composed[on]) / f;
  }
  state.counters["kept_copies_mb_max"] = static_cast<double>(keptPixelsMax) * 4.0 / (1024.0 * 1024.0);
  state.counters["cars_in_world_mean"] = n ? static_cast<double>(carsSum) / static_cast<double>(n) : 0.0;
  state.counters["restarts"] = static_cast<double>(restarts);
  eng::Scene::Current().Clear();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RaceDraw)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
