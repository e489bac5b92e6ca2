// Particle systems: emission by rate and bursts, lifetimes, Simulate, Stop and Clear, the
// pool's limit, world versus local space, and no allocation per frame once warm.

#include <unistd.h>

#include "engine/app/Application.h"
#include "engine/render/ParticleSystem.h"
#include "render_fixture.h"
#include "tests/support/AllocationCounter.h"

using namespace render_test;

namespace {

class ParticleTest : public RenderFixture {
 protected:
  eng::ParticleSystem* System() {
    auto* go = eng::Scene::Current().CreateObject("Smoke");
    auto* ps = go->AddComponent<eng::ParticleSystem>();
    ps->playOnAwake = false;
    ps->Stop(true);
    ps->startLifetime = 1.0f;
    ps->startSpeed = 0.0f;
    ps->startSize = 1.0f;
    ps->rateOverTime = 10.0f;
    ps->angle = 0.0f;
    ps->SetSeed(7);
    return ps;
  }
};

TEST_F(ParticleTest, EmitsByRateAndBurstsAndParticlesExpire) {
  auto* ps = System();
  ps->bursts = {{0.0f, 5}, {0.5f, 3}};
  ps->Simulate(0.45f);
  EXPECT_NEAR(ps->particleCount(), 5 + 4, 1);  // the first burst and 0.45 s of rate
  ps->Simulate(0.1f, true, false);             // on past the second burst
  EXPECT_NEAR(ps->particleCount(), 5 + 3 + 5, 1);
  ps->rateOverTime = 0.0f;
  ps->bursts.clear();
  ps->Simulate(1.01f, true, false);            // every particle has lived its second
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_TRUE(ps->isPlaying());                // looping: still running, just emitting nothing
}

TEST_F(ParticleTest, StopLetsParticlesRunOutAndClearRemovesThem) {
  auto* ps = System();
  ps->Play();
  ps->Simulate(0.5f, true, false);
  int n = ps->particleCount();
  EXPECT_GT(n, 0);
  ps->Stop();
  EXPECT_FALSE(ps->isEmitting());
  ps->Simulate(0.2f, true, false);
  EXPECT_LE(ps->particleCount(), n);
  EXPECT_GT(ps->particleCount(), 0);
  ps->Stop();
  ps->Emit(3);
  ps->Clear();
  EXPECT_EQ(ps->particleCount(), 0);
  // A run that is not looping ends by itself once its particles are gone.
  ps->looping = false;
  ps->duration = 0.5f;
  ps->Simulate(0.5f);
  EXPECT_FALSE(ps->isEmitting());
  ps->Simulate(1.1f, true, false);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, PoolLimitsTheCount) {
  auto* ps = System();
  ps->SetMaxParticles(16);
  ps->Emit(100);
  EXPECT_EQ(ps->particleCount(), 16);
}

// A spare made ahead of need plays as a system made when it first wakes would, and the
// systems made in between get the seeds they would have had without it.
TEST_F(ParticleTest, SpareMadeAheadIsSeededWhenItFirstWakes) {
  eng::Scene& scene = eng::Scene::Current();
  eng::GameObject* holder = scene.CreateObject("Spares");
  holder->SetActive(false);
  auto make = [&scene](eng::GameObject* parent) {
    return scene.CreateObject("Smoke", parent)->AddComponent<eng::ParticleSystem>();
  };
  eng::ParticleSystem* a = make(nullptr);
  eng::ParticleSystem* spare = nullptr;
  {
    eng::ParticleSystem::SeedsOnWake ahead;
    spare = make(holder);
  }
  EXPECT_EQ(spare->seed(), 0u);
  eng::ParticleSystem* b = make(nullptr);
  holder->SetActive(true);  // the spare wakes
  eng::ParticleSystem* c = make(nullptr);
  const uint32_t step = b->seed() - a->seed();
  ASSERT_NE(step, 0u);
  EXPECT_EQ(spare->seed(), b->seed() + step);
  EXPECT_EQ(c->seed(), spare->seed() + step);
  // Woken again later, it keeps its seed.
  holder->SetActive(false);
  holder->SetActive(true);
  EXPECT_EQ(spare->seed(), b->seed() + step);
}

TEST_F(ParticleTest, SimulateAdvancesChildSystems) {
  auto* ps = System();
  auto* child = eng::Scene::Current().CreateObject("Sparks", ps->gameObject())->AddComponent<eng::ParticleSystem>();
  child->playOnAwake = false;
  child->Stop(true);
  child->rateOverTime = 20.0f;
  ps->Simulate(0.5f, true, false);
  EXPECT_NEAR(child->particleCount(), 10, 1);
  ps->Simulate(0.5f, false, false);
  EXPECT_NEAR(child->particleCount(), 10, 1);
}

TEST_F(ParticleTest, WorldParticlesStayWhereBornLocalOnesMoveWithTheObject) {
  for (auto space : {eng::SimulationSpace::World, eng::SimulationSpace::Local}) {
    eng::Scene::Current().Clear();
    camera = eng::Scene::Current().CreateObject("Camera")->AddComponent<eng::Camera>();
    camera->orthographicSize = 8.0f;
    camera->backgroundColor = eng::Color::Black();
    auto* ps = System();
    ps->simulationSpace = space;
    ps->rateOverTime = 0.0f;
    ps->startLifetime = 10.0f;
    ps->gameObject()->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
    ps->Emit(1);
    ps->gameObject()->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
    Draw();
    bool world = space == eng::SimulationSpace::World;
    EXPECT_EQ(AtWorld(-2.0f, 0.0f).r > 100, world);
    EXPECT_EQ(AtWorld(2.0f, 0.0f).r > 100, !world);
  }
}

TEST_F(ParticleTest, SizeAndColourOverLifetime) {
  auto* ps = System();
  ps->rateOverTime = 0.0f;
  ps->startLifetime = 2.0f;
  ps->sizeOverLifetimeStart = 1.0f;
  ps->sizeOverLifetimeEnd = 3.0f;
  ps->colorOverLifetime.SetKeys({{{1, 1, 1}, 0.0f}, {{1, 0, 0}, 1.0f}}, {{1.0f, 0.0f}});
  ps->Emit(1);
  Draw();
  EXPECT_GT(AtWorld(0.0f, 0.0f).g, 150);
  EXPECT_LT(AtWorld(1.0f, 0.0f).r, 10);  // 1 unit wide at birth
  ps->Simulate(1.0f, true, false);      // half-way: twice as large and turning red
  Draw();
  EXPECT_GT(AtWorld(0.6f, 0.0f).r, 30);
  EXPECT_LT(AtWorld(0.0f, 0.0f).g, AtWorld(0.0f, 0.0f).r);
}

TEST_F(ParticleTest, NoAllocationPerFrameOnceWarm) {
  auto* ps = System();
  ps->rateOverTime = 200.0f;
  ps->startSpeed = {0.5f, 2.0f};
  ps->angle = 360.0f;
  ps->Play();
  eng::Time::SetFixedStep(1.0f / 60.0f);
  for (int i = 0; i < 120; ++i) {  // warm: the pool fills, buffers reach their size
    eng::StepEngineFrame(1.0f / 60.0f);
    backend().DrawFrame();
  }
  long long before = alloc_count::Now();
  ASSERT_GT(before, 0);  // the counter sees allocations at all
  for (int i = 0; i < 120; ++i) {
    eng::StepEngineFrame(1.0f / 60.0f);
    backend().DrawFrame();
  }
  EXPECT_EQ(alloc_count::Now() - before, 0);
  EXPECT_GT(ps->particleCount(), 150);
  eng::Time::SetFixedStep(0.0f);
}

}  // namespace
