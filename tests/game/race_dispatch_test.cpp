// The world objects' update lists: order, snapshot and removal rules, registration on
// activation, the contact relay and the position setter.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/race/Widget.h"
#include "tests/support/SceneReset.h"

namespace {

// Checks the update lists through which GameDrift steps the world objects: entries run in order of
// activation, and a walk keeps to the entries it started with, so joining and leaving show from
// the next walk on. Probe, a Widget that registers when enabled and unregisters when disabled,
// appends its tag to g_calls at each step, and the tests compare the order of tags. They invoke a
// list directly, or the driver's Update where the time scale matters. The remaining tests cover
// the contact relay, the position setter and CopyTran. g_calls outlives a test, so SetUp empties
// it.
std::vector<std::string> g_calls;

// A world object that logs its steps and may switch another one off or on when it runs.
class Probe final : public Widget {
 public:
  std::string tag;
  // Read by both OnEnable and OnDisable, so it must be set before the probe is activated and stay
  // the same while it is active.
  UpdateList list = UpdateList::Scaled;
  // Null switches nothing. The switch comes after the probe has logged its own step, so one that
  // turns itself off still appears in that walk.
  eng::GameObject* deactivateOnStep = nullptr;
  eng::GameObject* activateOnStep = nullptr;
  std::vector<float> steps;
  int enters = 0, stays = 0, exits = 0;

  void OnEnable() override { RegisterUpdate(list); }
  void OnDisable() override { UnregisterUpdate(list); }
  void InvokeUpdate(float tim) override {
    g_calls.push_back(tag);
    steps.push_back(tim);
    if (deactivateOnStep) deactivateOnStep->SetActive(false);
    if (activateOnStep) activateOnStep->SetActive(true);
  }
  // The handlers only count and ignore the collider, which lets the relay test pass null.
  void OnTriggerEnter2D(eng::Collider2D*) override { ++enters; }
  void OnTriggerStay2D(eng::Collider2D*) override { ++stays; }
  void OnTriggerExit2D(eng::Collider2D*) override { ++exits; }
  using Widget::GatherRigidbodies;
  using Widget::UpdateList;
};

class DispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    eng::Time::SetFixedStep(1.0f / 60.0f);
    g_calls.clear();
    // The driver stays inactive (no segment cache needed); the objects reach it via main.
    driverGo = eng::Scene::Current().CreateObject("GameDrift");
    driverGo->SetActive(false);
    driver = driverGo->AddComponent<GameDrift>();
    GameDrift::main = driver;
  }
  void TearDown() override {
    ResetEngineState();
  }
  // Builds the object inactive so that the tag is in place before OnEnable registers it. With
  // active = false the probe stays off the list until something activates it; that moment, not its
  // creation, decides its place in the order.
  Probe* MakeProbe(const std::string& tag, bool active = true) {
    eng::GameObject* g = eng::Scene::Current().CreateObject(tag);
    g->SetActive(false);
    Probe* p = g->AddComponent<Probe>();
    p->tag = tag;
    g->SetActive(active);
    return p;
  }
  eng::GameObject* driverGo = nullptr;
  GameDrift* driver = nullptr;
};

TEST_F(DispatchTest, EntriesRunInOrderOfActivation) {
  MakeProbe("a");
  MakeProbe("b");
  MakeProbe("c");
  driver->onInvokeScaleUpdate.Invoke(0.5f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(DispatchTest, DeactivatedLaterEntryStillRunsThisFrameButNotNext) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  // b leaves while a is stepping, but the running walk still holds it, so the removal shows only
  // in the second walk.
  a->deactivateOnStep = b->gameObject();
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  g_calls.clear();
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
}

// Entries that leave during a walk (the one stepping, or one already stepped) must not make
// the walk skip the entries after them, nor reach one that joined meanwhile.
TEST_F(DispatchTest, LeavingDuringAWalkSkipsNoOther) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  MakeProbe("c");
  Probe* d = MakeProbe("d");
  MakeProbe("e");
  Probe* late = MakeProbe("late", false);
  // b leaves during its own step; d takes out a, which has already run, and brings in late. The
  // first walk is a b c d e, and the list afterwards is c d e late.
  b->deactivateOnStep = b->gameObject();
  d->deactivateOnStep = a->gameObject();
  d->activateOnStep = late->gameObject();
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b", "c", "d", "e"}));
  g_calls.clear();
  // d repeats its switches here, but a is already off and late already on, so nothing changes and
  // late runs once.
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c", "d", "e", "late"}));
}

TEST_F(DispatchTest, ActivatedDuringDispatchRunsFromNextFrame) {
  Probe* a = MakeProbe("a");
  Probe* late = MakeProbe("late", false);
  // late joins at the end of the list while a is stepping, yet the running walk does not go on to
  // it.
  a->activateOnStep = late->gameObject();
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
  g_calls.clear();
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(DispatchTest, ReactivationMovesEntryToTheEndAndNeverDoubles) {
  Probe* a = MakeProbe("a");
  MakeProbe("b");
  // Switching off removes the entry and switching on appends it again, so a goes from first to
  // last and the size stays at 2.
  a->gameObject()->SetActive(false);
  a->gameObject()->SetActive(true);
  driver->onInvokeScaleUpdate.Invoke(0.1f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b", "a"}));
  EXPECT_EQ(driver->onInvokeScaleUpdate.size(), 2u);
}

TEST_F(DispatchTest, RemoveTakesTheMostRecentDuplicate) {
  Probe* a = MakeProbe("a");
  Probe* b = MakeProbe("b");
  // A list apart from the driver's, so that the same entry can be added twice; each entry pairs an
  // object with a method to call on it.
  OnInvokeUpdateList list;
  OnInvokeUpdate ea{a, &Widget::InvokeUpdate}, eb{b, &Widget::InvokeUpdate};
  list.Add(ea);
  list.Add(eb);
  list.Add(ea);
  // The list is a b a. Taking out the last a leaves a b, while taking out the first would have
  // left b a.
  EXPECT_TRUE(list.Remove(ea));
  g_calls.clear();
  list.Invoke(0.0f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  // Removing from an empty list reports false.
  EXPECT_FALSE(OnInvokeUpdateList{}.Remove(ea));
}

TEST_F(DispatchTest, TimeScaleZeroStopsScaledStepsButNotTheRealTimeList) {
  Probe* car = MakeProbe("car");
  eng::GameObject* g = eng::Scene::Current().CreateObject("cam");
  // Built by hand because MakeProbe, as called for the car, registers the probe before returning,
  // and cam needs its list chosen first.
  g->SetActive(false);
  Probe* cam = g->AddComponent<Probe>();
  cam->tag = "cam";
  cam->list = Probe::UpdateList::Unscaled;
  g->SetActive(true);
  // A stopped world still walks the scaled list, but with a step of 0; the real-time list keeps
  // getting the full 1/60.
  eng::Time::SetTimeScale(0.0f);
  for (int i = 0; i < 10; ++i) {
    // The inactive driver is stepped by hand: the clock moves first, then Update passes that
    // frame's times to both lists.
    eng::Time::Advance(1.0f / 60.0f);
    driver->Update();
  }
  ASSERT_FALSE(car->steps.empty());
  ASSERT_FALSE(cam->steps.empty());
  EXPECT_FLOAT_EQ(car->steps.back(), 0.0f);
  EXPECT_NEAR(cam->steps.back(), 1.0f / 60.0f, 1e-6f);
  // Scaled list first, then the real-time list, every frame.
  EXPECT_EQ(g_calls[0], "car");
  EXPECT_EQ(g_calls[1], "cam");
}

TEST_F(DispatchTest, RelayPassesContactsOnAndSwallowsThemWithoutListener) {
  Probe* owner = MakeProbe("owner");
  eng::GameObject* child = eng::Scene::Current().CreateObject("child", owner->gameObject());
  auto* relay = child->AddComponent<WidgetCollisionListener>();
  relay->listenerClass = owner;
  relay->OnTriggerEnter2D(nullptr);
  relay->OnTriggerStay2D(nullptr);
  relay->OnTriggerExit2D(nullptr);
  // One contact of each kind arrives, 1 + 1 + 1 = 3; once the listener is cleared the sum has to
  // stay there.
  EXPECT_EQ(owner->enters + owner->stays + owner->exits, 3);
  relay->listenerClass = nullptr;
  relay->OnTriggerEnter2D(nullptr);
  relay->OnTriggerExit2D(nullptr);
  EXPECT_EQ(owner->enters + owner->stays + owner->exits, 3);
}

TEST_F(DispatchTest, UpdatePositionMovesGatheredBodiesAndPlainObjectsAlike) {
  Probe* plain = MakeProbe("plain");
  // No bodies have been gathered, so the object's own transform takes the position, including the
  // depth of 0.3.
  plain->UpdatePosition({1.0f, 2.0f, 0.3f});
  EXPECT_EQ(plain->transform().position(), (eng::Vec3{1.0f, 2.0f, 0.3f}));
  EXPECT_TRUE(plain->rigidebodys.empty());

  Probe* car = MakeProbe("car");
  eng::GameObject* body = eng::Scene::Current().CreateObject("body", car->gameObject());
  // This offset has to survive the move: with the car at (5, -3) the body belongs at (5, -3 + 1) =
  // (5, -2).
  body->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
  auto* rb = body->AddComponent<eng::Rigidbody2D>();
  body->AddComponent<eng::BoxCollider2D>();
  // Called after the body is added, so that the child's body is there to be found.
  car->GatherRigidbodies();
  ASSERT_EQ(car->rigidebodys.size(), 1u);
  car->UpdatePosition({5.0f, -3.0f, 0.0f});
  // Read from the body with no physics step in between, so the setter itself must have moved it.
  EXPECT_EQ(rb->position(), (eng::Vec2{5.0f, -2.0f}));
}

TEST_F(DispatchTest, CopyTranCopiesLocalPlacement) {
  eng::GameObject* a = eng::Scene::Current().CreateObject("a");
  eng::GameObject* b = eng::Scene::Current().CreateObject("b");
  b->transform().SetLocalPosition({1, 2, 3});
  b->transform().SetLocalEulerAngles({0, 0, 45});
  b->transform().SetLocalScale({2, 2, 1});
  // The destination comes first and the source second: a takes over b's position, angles and
  // scale, each relative to its own parent.
  Widget::CopyTran(a->transform(), b->transform());
  EXPECT_EQ(a->transform().localPosition(), b->transform().localPosition());
  EXPECT_EQ(a->transform().localEulerAngles(), b->transform().localEulerAngles());
  EXPECT_EQ(a->transform().localScale(), b->transform().localScale());
}

}  // namespace
