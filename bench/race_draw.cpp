// Drawing an ENDLESS race frame with the software renderer at the game's 540x960 window. The
// roadside scenery (tiled ground and items) is switched off and on in blocks of frames of the
// same race, so its share of a frame shows: draw_us_bare against draw_us_scenery. The race
// runs on the built-in driver with a fixed 1/60 s step; every frame is drawn.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "bench/BenchRace.h"
#include "engine/app/Application.h"
#include "engine/app/CreateBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/time/Time.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/scenery/SceneryWidget.h"

namespace {

using bench::STEP;
constexpr long long BLOCK = 100;

void BM_RaceDraw(benchmark::State& state) {
  std::filesystem::path dir;
  eng::AppConfig config = bench::EndlessRun("zorvan_bench_draw", dir);
  eng::Application app(config);
  if (!app.Init(eng::CreateBackend(config)) || !GameApp::Setup(app, bench::EndlessGame())) {
    state.SkipWithError("the race scene could not be built");
    return;
  }
  GameUser::Instance().guideStep = 2;
  SceneryWidget* scenery = eng::Scene::Current().FindObjectOfType<SceneryWidget>(true);
  if (!scenery) {
    state.SkipWithError("the race world has no scenery");
    return;
  }
  // Into the race, with every picture the view needs rasterised once.
  for (int i = 0; i < 600; ++i) {
    eng::StepEngineFrame(STEP);
    if (i % 60 == 0) app.backend()->DrawFrame();
  }
  double seconds[2] = {0.0, 0.0};
  long long frames[2] = {0, 0};
  long long n = 0;
  for (auto _ : state) {
    const int on = static_cast<int>((n++ / BLOCK) % 2);
    if (scenery->gameObject()->activeSelf() != (on != 0)) scenery->gameObject()->SetActive(on != 0);
    eng::StepEngineFrame(STEP);
    auto t0 = std::chrono::steady_clock::now();
    app.backend()->DrawFrame();
    seconds[on] += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    ++frames[on];
  }
  auto mean = [](double s, long long f) { return f ? s * 1e6 / static_cast<double>(f) : 0.0; };
  state.counters["draw_us_bare"] = mean(seconds[0], frames[0]);
  state.counters["draw_us_scenery"] = mean(seconds[1], frames[1]);
  eng::Scene::Current().Clear();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RaceDraw)->Iterations(1200)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
