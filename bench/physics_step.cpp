// One physics step of a race: 6 cars (box triggers on bodies) driving among 300 edge
// polylines fixed in the world (road borders of a few laid segments). Aim: under 20 us.
// "allocs" counts heap allocations per step (Box2D has its own pools; it should be 0).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/AllocationCounter.h"

namespace {

void BM_PhysicsStep6Cars300Edges(benchmark::State& state) {
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  eng::Physics::Reset();
  // 30 segments of 5 pieces, each piece with a left and a right border of 8 points: a road
  // 3.4 wide running up the y axis, the pieces 4 long, as the track lays them.
  for (int s = 0; s < 30; ++s) {
    eng::GameObject* seg = scene.CreateObject("segment");
    seg->transform().SetPosition({0.0f, 20.0f * s, 0.0f});
    for (int p = 0; p < 5; ++p) {
      eng::GameObject* piece = scene.CreateObject("load", seg);
      piece->transform().SetLocalPosition({0.0f, 4.0f * p, 0.0f});
      for (float side : {-1.7f, 1.7f}) {
        eng::GameObject* edge = scene.CreateObject("edge", piece);
        std::vector<eng::Vec2> pts;
        for (int k = 0; k < 8; ++k) pts.push_back({side + 0.05f * std::sin(k * 0.7f), 4.0f * k / 7.0f});
        edge->AddComponent<eng::EdgeCollider2D>()->SetPoints(pts);
      }
    }
  }
  std::vector<eng::Rigidbody2D*> cars;
  for (int c = 0; c < 6; ++c) {
    eng::GameObject* car = scene.CreateObject("car");
    car->transform().SetPosition({-1.2f + 0.5f * c, 2.0f * c, 0.0f});
    cars.push_back(car->AddComponent<eng::Rigidbody2D>());
    car->AddComponent<eng::BoxCollider2D>()->SetSize({0.8f, 1.6f});
  }
  eng::Physics::Step(1.0f / 60.0f);  // joins everything

  // Each car drives up the road at 10 units/s, weaving so it grazes the borders.
  float t = 0.0f;
  long long before = alloc_count::Now();
  for (auto _ : state) {
    t += 1.0f / 60.0f;
    for (size_t c = 0; c < cars.size(); ++c) {
      float y = std::fmod(2.0f * c + 10.0f * t, 590.0f);
      cars[c]->SetPosition({1.45f * std::sin(t * 2.0f + c), y});
    }
    eng::Physics::Step(1.0f / 60.0f);
  }
  long long allocs = alloc_count::Now() - before;
  state.counters["allocs"] =
      static_cast<double>(allocs) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  state.counters["contacts"] = static_cast<double>(eng::Physics::contactCount());
  scene.Clear();
  eng::Physics::Reset();
}
BENCHMARK(BM_PhysicsStep6Cars300Edges);

}  // namespace

BENCHMARK_MAIN();
