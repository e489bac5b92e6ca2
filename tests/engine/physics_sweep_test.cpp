// Fast movers against thin edges: jumps longer than a body's own size are swept through
// sub-steps, teleports are not.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

class Events : public Component {
 public:
  std::vector<std::string> log;
  void OnTriggerEnter2D(Collider2D*) override { log.push_back("enter"); }
  void OnTriggerStay2D(Collider2D*) override { log.push_back("stay"); }
  void OnTriggerExit2D(Collider2D*) override { log.push_back("exit"); }
};

class PhysicsSweepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    // A thin wall: a vertical edge at x = 0 from y = -20 to 20.
    GameObject* wall = Scene::Current().CreateObject("wall");
    wall->AddComponent<EdgeCollider2D>()->SetPoints({{0, -20}, {0, 20}});
  }
  void TearDown() override {
    ResetEngineState();
    Physics::SetTeleportDistance(Physics::DEFAULT_TELEPORT_DISTANCE);
  }
  Events* Mover(Vec2 pos, bool circle) {
    GameObject* g = Scene::Current().CreateObject("mover");
    g->transform().SetPosition({pos.x, pos.y, 0});
    g->AddComponent<Rigidbody2D>();
    if (circle) g->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    else g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 1.6f});
    return g->AddComponent<Events>();
  }
};

struct Jump {
  const char* what;
  bool circle;
  Vec2 from, to;
  float turnDeg;
};

TEST_F(PhysicsSweepTest, FastMoversDoNotPassThroughAThinEdge) {
  const Jump jumps[] = {
      {"box sideways, 3x its width", false, {-1.2f, 0}, {1.2f, 0}, 0},
      {"box lengthways, 4x its length", false, {-3.2f, 0}, {3.2f, 0}, 90},
      {"box diagonal and turning", false, {-2.5f, -2}, {2.5f, 3}, 170},
      {"small circle, 15x its size", true, {-3, 5}, {3, 5}, 0},
      {"small circle far", true, {-3.5f, 1}, {3.5f, -1}, 0},
  };
  Physics::SetTeleportDistance(20.0f);  // these jumps are longer than the default allows
  for (const Jump& j : jumps) {
    SCOPED_TRACE(j.what);
    Events* ev = Mover(j.from, j.circle);
    Physics::Step(1.0f / 60.0f);
    ASSERT_TRUE(ev->log.empty());
    auto* rb = ev->GetComponent<Rigidbody2D>();
    rb->SetPosition(j.to);
    rb->SetRotation(j.turnDeg);
    Physics::Step(1.0f / 60.0f);
    EXPECT_GT(Physics::lastSubSteps(), 1);
    EXPECT_EQ(ev->log, (std::vector<std::string>{"enter", "exit"}));
    Scene::Current().DestroyImmediate(ev->gameObject());
  }
}

TEST_F(PhysicsSweepTest, ShortMovesTakeOneStepAndLandingOnTheEdgeStays) {
  Events* ev = Mover({-2, 0}, false);
  auto* rb = ev->GetComponent<Rigidbody2D>();
  Physics::Step(1.0f / 60.0f);
  rb->SetPosition({-1.8f, 0});  // a quarter of its width
  Physics::Step(1.0f / 60.0f);
  EXPECT_EQ(Physics::lastSubSteps(), 1);
  // A long jump that ends on the wall: one enter, then stays.
  rb->SetPosition({0.1f, 0});
  Physics::Step(1.0f / 60.0f);
  Physics::Step(1.0f / 60.0f);
  EXPECT_EQ(ev->log, (std::vector<std::string>{"enter", "stay"}));
}

TEST_F(PhysicsSweepTest, TeleportsAreNotSwept) {
  Events* ev = Mover({-3, 0}, false);
  auto* rb = ev->GetComponent<Rigidbody2D>();
  Physics::Step(1.0f / 60.0f);
  rb->Teleport({3, 0});
  Physics::Step(1.0f / 60.0f);
  EXPECT_TRUE(ev->log.empty());
  // Beyond the teleport distance a plain move is a jump too (a car put back on the start).
  Physics::SetTeleportDistance(5.0f);
  rb->SetPosition({-3, 0});
  Physics::Step(1.0f / 60.0f);
  EXPECT_TRUE(ev->log.empty());
  rb->SetPosition({-1, 0});
  rb->SetPosition({1.5f, 0});  // only where it is at the step counts: swept from -3
  Physics::Step(1.0f / 60.0f);
  EXPECT_EQ(ev->log, (std::vector<std::string>{"enter", "exit"}));
}

}  // namespace
