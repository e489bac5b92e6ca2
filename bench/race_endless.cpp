// An ENDLESS race with six cars, headless and without drawing, on a fixed 1/60 s step, the
// built-in driver at the wheel. Reports the mean time of a frame's update and the heap
// allocations per frame once the pools are warm (counted by replacing operator new).

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "bench/BenchRace.h"
#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/platform/Paths.h"
#include "engine/time/Time.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/ui/race/RaceSession.h"
#include "game/vehicles/AE86Widget.h"
#include "tests/support/AllocationCounter.h"

namespace {
// ZORVAN_ALLOC_TRACE=N prints where the first N allocations of the measured frames come
// from (addresses for addr2line), to hunt down a per-frame allocation.
bool g_tracing = false;
int g_traceLeft = 0;
void TraceAllocation() {
  if (!g_tracing || g_traceLeft <= 0) return;
  g_tracing = false;  // backtrace itself may allocate
  --g_traceLeft;
  void* frames[24];
  int n = ::backtrace(frames, 24);
  ::write(2, "--- allocation\n", 15);
  ::backtrace_symbols_fd(frames, n, 2);
  g_tracing = true;
}
}  // namespace

namespace {

using bench::STEP;

// Prepares ENDLESS races until one has six cars (the line-up is drawn from the seed).
bool SixCars(GameDrift* race) {
  for (int i = 0; i < 200; ++i) {
    if (race->allAE86s.size() == 6) return true;
    race->hasFinishEndless = true;
    race->GameInit();
    race->GameStart();
  }
  return race->allAE86s.size() == 6;
}

void BM_RaceEndless(benchmark::State& state) {
  std::filesystem::path dir;
  eng::AppConfig config = bench::EndlessRun("zorvan_bench", dir);
  eng::Application app(config);
  if (!GameApp::Setup(app, bench::EndlessGame())) {
    state.SkipWithError("the race scene could not be built");
    return;
  }
  eng::StepEngineFrame(STEP);
  GameDrift* race = GameDrift::main;
  // Past the tutorial so the line-up is drawn; then six cars.
  GameUser::Instance().guideStep = 2;
  if (!race || !SixCars(race)) {
    state.SkipWithError("no six-car line-up");
    return;
  }
  // Warm the pools: ropes, trails, smoke, sound voices and the segment copies. A climb
  // through the difficulty levels lays one body variant per level, and a copy builds its
  // road strip the first time it is laid, so the warm-up climbs until every variant (eight
  // at most per level) has been on the road once.
  for (int i = 0; i < 8 * 40000; ++i) eng::StepEngineFrame(STEP);

  if (const char* t = std::getenv("ZORVAN_ALLOC_TRACE")) {
    g_traceLeft = std::atoi(t);
    g_tracing = g_traceLeft > 0;
    alloc_count::onAllocation = TraceAllocation;
  }
  long long frames = 0;
  long long allocs = 0;
  double seconds = 0.0;
  for (auto _ : state) {
    long long before = alloc_count::Now();
    auto t0 = std::chrono::steady_clock::now();
    eng::StepEngineFrame(STEP);
    auto t1 = std::chrono::steady_clock::now();
    allocs += alloc_count::Now() - before;
    seconds += std::chrono::duration<double>(t1 - t0).count();
    ++frames;
  }
  g_tracing = false;
  state.counters["update_us_mean"] = frames ? seconds * 1e6 / static_cast<double>(frames) : 0.0;
  state.counters["allocs_per_frame"] = frames ? static_cast<double>(allocs) / static_cast<double>(frames) : 0.0;
  state.counters["cars"] = static_cast<double>(race->allAE86s.size());
  int crashed = race->mAE86 ? race->mAE86->crashCount : -1;
  state.counters["player_crashes"] = crashed;
  eng::Scene::Current().Clear();
  std::filesystem::remove_all(dir);
}

BENCHMARK(BM_RaceEndless)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
