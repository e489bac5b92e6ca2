// One frame of Update over 1000 active objects, each with one small component.

#include <benchmark/benchmark.h>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"

namespace {

class Spinner final : public eng::Component {
 public:
  void Update() override {
    eng::Vec3 e = transform().localEulerAngles();
    transform().SetLocalEulerAngles({e.x, e.y, e.z + 1.0f});
  }
};

void BM_SceneUpdate1000(benchmark::State& state) {
  eng::Scene& scene = eng::Scene::Current();
  // Scene::Current() outlives this function, so objects left in it would be updated and timed too.
  scene.Clear();
  for (int i = 0; i < 1000; ++i) scene.CreateObject("obj")->AddComponent<Spinner>();
  // Kept ahead of the loop so start-up work stays out of the timed frames.
  scene.RunStart();
  for (auto _ : state) scene.RunUpdate();
  // Counts component updates, not frames: 10 iterations report 10,000 items.
  state.SetItemsProcessed(state.iterations() * 1000);
  scene.Clear();
}
BENCHMARK(BM_SceneUpdate1000);

}  // namespace

BENCHMARK_MAIN();
