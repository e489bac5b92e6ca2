// Advancing 1000 running tweens: scale tweens and value tweens with a callback, half of them
// easing. Long durations keep them all running for the whole measurement. The "allocs"
// counter is the number of heap allocations per frame (it should be 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "tests/support/AllocationCounter.h"

namespace {

void BM_Advance1000Tweens(benchmark::State& state) {
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  eng::Tweens::Reset();
  float sink = 0.0f;
  for (int i = 0; i < 1000; ++i) {
    eng::GameObject* g = scene.CreateObject("obj");
    eng::EaseType ease = i % 2 ? eng::EaseType::OutBack : eng::EaseType::Linear;
    if (i % 2)
      eng::Tweens::ScaleTo(g, {2, 2, 2}, 1e6f, {.ease = ease});
    else
      eng::Tweens::Value(g, 0, 1, 1e6f, [&sink](float v) { sink += v; }, {.ease = ease});
  }
  eng::Tweens::Advance(1.0f / 60.0f, 1.0f / 60.0f);  // warm
  long long before = alloc_count::Now();
  for (auto _ : state) eng::Tweens::Advance(1.0f / 60.0f, 1.0f / 60.0f);
  long long allocs = alloc_count::Now() - before;
  benchmark::DoNotOptimize(sink);
  state.counters["allocs"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.SetItemsProcessed(state.iterations() * 1000);
  eng::Tweens::Reset();
  scene.Clear();
}
BENCHMARK(BM_Advance1000Tweens);

}  // namespace

BENCHMARK_MAIN();
