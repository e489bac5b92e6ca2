// One frame of the routine scheduler with 100 routines waiting (game-time waits that do not
// end during the measurement).

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

namespace {

class Host final : public eng::Component {};

eng::Routine LongWait() {
  for (;;) co_await eng::WaitSeconds(1e6f);
}

void BM_ResumeDue100Waiting(benchmark::State& state) {
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  eng::RoutineScheduler& sched = eng::RoutineScheduler::Instance();
  sched.Clear();
  eng::Time::Reset();
  for (int i = 0; i < 100; ++i)
    scene.CreateObject("obj")->AddComponent<Host>()->StartRoutine("wait", LongWait());
  for (auto _ : state) {
    sched.ResumeDue();
    sched.ResumeEndOfFrame();
  }
  state.SetItemsProcessed(state.iterations() * 100);
  sched.Clear();
  scene.Clear();
}
BENCHMARK(BM_ResumeDue100Waiting);

}  // namespace

BENCHMARK_MAIN();
