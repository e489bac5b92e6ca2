// Trigger contacts: enter/stay/exit counting, dispatch after the step, activation and
// deactivation, and what each side receives.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Fields.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

constexpr float DT = 1.0f / 60.0f;

/// Writes "<object>:<event>:<other object>" for every trigger hook it receives.
class Recorder : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  void OnTriggerEnter2D(Collider2D* o) override { Note("enter", o); }
  void OnTriggerStay2D(Collider2D* o) override { Note("stay", o); }
  void OnTriggerExit2D(Collider2D* o) override { Note("exit", o); }

 private:
  void Note(const char* what, Collider2D* o) {
    log->push_back(gameObject()->name() + ":" + what + ":" + o->gameObject()->name());
  }
};

class PhysicsTriggerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
  }
  void TearDown() override {
    ResetEngineState();
  }

  GameObject* Obj(const std::string& name, Vec2 pos, GameObject* parent = nullptr) {
    GameObject* g = Scene::Current().CreateObject(name, parent);
    g->transform().SetPosition({pos.x, pos.y, 0.0f});
    g->AddComponent<Recorder>()->log = &log;
    return g;
  }
  /// A moving body with a box trigger (a car: 0.8 x 1.6).
  GameObject* Car(const std::string& name, Vec2 pos) {
    GameObject* g = Obj(name, pos);
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->SetSize({0.8f, 1.6f});
    return g;
  }
  GameObject* StaticBox(const std::string& name, Vec2 pos, Vec2 size) {
    GameObject* g = Obj(name, pos);
    g->AddComponent<BoxCollider2D>()->SetSize(size);
    return g;
  }
  void Step() { Physics::Step(DT); }
  /// The events since the last call, sorted (the order of the two sides is not the point).
  std::vector<std::string> Take() {
    std::vector<std::string> out;
    out.swap(log);
    std::sort(out.begin(), out.end());
    return out;
  }
  int Count(const std::vector<std::string>& v, const std::string& s) {
    return static_cast<int>(std::count(v.begin(), v.end(), s));
  }

  std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(PhysicsTriggerTest, EnterOnceAndExitOnLastAcrossPolylineSegments) {
  // A zigzag border: the car overlaps several of its segments at once.
  GameObject* edge = Obj("edge", {0, 0});
  std::vector<Vec2> zigzag;
  for (int i = 0; i <= 40; ++i) zigzag.push_back({-10.0f + 0.5f * i, (i % 2) ? 0.2f : -0.2f});
  edge->AddComponent<EdgeCollider2D>()->SetPoints(zigzag);
  GameObject* car = Car("car", {-12, 0});
  Step();
  EXPECT_TRUE(Take().empty());

  auto* rb = car->GetComponent<Rigidbody2D>();
  rb->Teleport({-5, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:edge", "edge:enter:car"}));
  // Sliding along, the set of touching segments changes; the pair stays one contact.
  for (float x = -5.0f; x < 5.0f; x += 0.3f) {
    rb->SetPosition({x, 0.1f});
    Step();
    EXPECT_EQ(Take(), (Log{"car:stay:edge", "edge:stay:car"})) << "at x " << x;
  }
  rb->SetPosition({5, 3});
  Step();
  EXPECT_EQ(Take(), (Log{"car:exit:edge", "edge:exit:car"}));
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics::contactCount(), 0u);
}

TEST_F(PhysicsTriggerTest, PairsBegunTogetherAreToldInTheOrderTheirCollidersJoined) {
  // Boxes joined in one order and laid out in another, the car joining among them; one
  // teleport puts the car on all of them at once.
  const float xs[] = {3.0f, -5.0f, 1.0f, -1.0f, 5.0f, -3.0f};
  GameObject* car = nullptr;
  for (int i = 0; i < 6; ++i) {
    StaticBox("b" + std::to_string(i), {xs[i], 10.0f}, {1.0f, 1.0f});
    if (i == 2) {
      car = Obj("car", {0, 0});
      car->AddComponent<Rigidbody2D>();
      car->AddComponent<BoxCollider2D>()->SetSize({14.0f, 1.0f});
    }
  }
  auto carSide = [&](const std::string& what) {
    Log out;
    for (const std::string& e : log)
      if (e.rfind("car:" + what + ":", 0) == 0) out.push_back(e.substr(e.rfind(':') + 1));
    log.clear();
    return out;
  };
  Step();
  EXPECT_TRUE(carSide("enter").empty());
  auto* rb = car->GetComponent<Rigidbody2D>();
  rb->Teleport({0, 10});
  Step();
  EXPECT_EQ(carSide("enter"), (Log{"b0", "b1", "b2", "b3", "b4", "b5"}));

  // Moved so that it keeps only b1 (at x -5), then back: the exits, and the pairs begun
  // again, go in the same order.
  rb->Teleport({-11, 10});
  Step();
  EXPECT_EQ(carSide("exit"), (Log{"b0", "b2", "b3", "b4", "b5"}));
  rb->Teleport({0, 10});
  Step();
  EXPECT_EQ(carSide("enter"), (Log{"b0", "b2", "b3", "b4", "b5"}));
}

TEST_F(PhysicsTriggerTest, StayEveryStepButNotInTheStepOfTheEnter) {
  StaticBox("box", {0, 0}, {2, 2});
  Car("car", {0, 0.5f});
  Step();
  EXPECT_EQ(Take(), (Log{"box:enter:car", "car:enter:box"}));
  for (int i = 0; i < 3; ++i) {
    Step();
    EXPECT_EQ(Take(), (Log{"box:stay:car", "car:stay:box"}));
  }
  // A frozen frame (time scale 0) steps nothing and reports nothing.
  Physics::Step(0.0f);
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics::lastSubSteps(), 0);
}

TEST_F(PhysicsTriggerTest, WhatReportsAndWhatDoesNot) {
  // Two fixed colliders never touch; two bodies do; a pair of non-triggers reports nothing.
  StaticBox("a", {0, 0}, {2, 2});
  StaticBox("b", {0.5f, 0}, {2, 2});
  Car("c1", {20, 0});
  Car("c2", {20.3f, 0});
  GameObject* solid1 = Car("s1", {40, 0});
  GameObject* solid2 = Car("s2", {40.3f, 0});
  solid1->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  solid2->GetComponent<BoxCollider2D>()->SetIsTrigger(false);
  Step();
  EXPECT_EQ(Take(), (Log{"c1:enter:c2", "c2:enter:c1"}));
  // One side a trigger is enough.
  solid2->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
  Step();
  Log l = Take();
  EXPECT_EQ(Count(l, "s1:enter:s2"), 1);
  EXPECT_EQ(Count(l, "s2:enter:s1"), 1);
}

TEST_F(PhysicsTriggerTest, EveryComponentOfTheObjectHearsIt) {
  GameObject* box = StaticBox("box", {0, 0}, {2, 2});
  box->AddComponent<Recorder>()->log = &log;
  Car("car", {0, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"box:enter:car", "box:enter:car", "car:enter:box"}));
}

/// Moves its own body far away from inside the enter callback (the world would be locked
/// if dispatch ran during the Box2D step).
class MoveOnEnter : public Component {
 public:
  int enters = 0, exits = 0;
  void OnTriggerEnter2D(Collider2D*) override {
    ++enters;
    GetComponent<Rigidbody2D>()->SetPosition({100, 100});
    gameObject()->transform().SetEulerAngles({0, 0, 45});
    // Adding shapes from a callback is allowed too; they join at the next step.
    Scene::Current().CreateObject("late")->AddComponent<CircleCollider2D>();
  }
  void OnTriggerExit2D(Collider2D*) override { ++exits; }
};

TEST_F(PhysicsTriggerTest, AnObjectWithOnlyItsColliderHasNoOneToTellButItsPartnerHears) {
  GameObject* bare = Scene::Current().CreateObject("bare");
  bare->AddComponent<BoxCollider2D>()->SetSize({1, 1});
  GameObject* car = Car("car", {0, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:bare"}));
  Step();
  EXPECT_EQ(Take(), (Log{"car:stay:bare"}));
  // Given a listener later, it hears the contact it is in.
  bare->AddComponent<Recorder>()->log = &log;
  Step();
  EXPECT_EQ(Take(), (Log{"bare:stay:car", "car:stay:bare"}));
  car->GetComponent<Rigidbody2D>()->SetPosition({5, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"bare:exit:car", "car:exit:bare"}));
}

TEST_F(PhysicsTriggerTest, CallbacksMayMoveBodiesBecauseDispatchFollowsTheStep) {
  StaticBox("box", {0, 0}, {2, 2});
  GameObject* car = Car("car", {0, 0});
  auto* mover = car->AddComponent<MoveOnEnter>();
  Step();
  EXPECT_EQ(mover->enters, 1);
  EXPECT_EQ(car->transform().position().xy(), (Vec2{100, 100}));
  Step();
  EXPECT_EQ(mover->exits, 1);
  EXPECT_EQ(Physics::colliderCount(), 3u);
}

TEST_F(PhysicsTriggerTest, DeactivationEndsContactsAtOnceAndTheSurvivorHearsIt) {
  StaticBox("box", {0, 0}, {2, 2});
  GameObject* car = Car("car", {0, 0});
  Step();
  Take();

  car->SetActive(false);
  // Delivered during SetActive, without a step; the inactive car gets nothing.
  EXPECT_EQ(Take(), (Log{"box:exit:car"}));
  Step();
  EXPECT_TRUE(Take().empty());

  car->SetActive(true);
  EXPECT_TRUE(Take().empty());  // joins at the next step
  Step();
  EXPECT_EQ(Take(), (Log{"box:enter:car", "car:enter:box"}));

  // A collider switched off on an object that stays active: both sides hear the exit.
  car->GetComponent<BoxCollider2D>()->SetEnabled(false);
  Log l = Take();
  EXPECT_EQ(Count(l, "box:exit:car"), 1);
  EXPECT_EQ(Count(l, "car:exit:box"), 1);
  EXPECT_EQ(l.size(), 2u);
}

TEST_F(PhysicsTriggerTest, DestroyedObjectLeavesCleanly) {
  GameObject* box = StaticBox("box", {0, 0}, {2, 2});
  GameObject* car = Car("car", {0, 0});
  Step();
  Take();
  Scene::Current().Destroy(box);
  Scene::Current().Flush();
  EXPECT_EQ(Take(), (Log{"car:exit:box"}));
  Step();
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics::colliderCount(), 1u);
  Scene::Current().Destroy(car);
  Scene::Current().Flush();
  EXPECT_EQ(Physics::colliderCount(), 0u);
  EXPECT_EQ(Physics::bodyCount(), 0u);
}

/// Deactivates another object when it enters anything.
class DeactivateOnEnter : public Component {
 public:
  GameObject* victim = nullptr;
  void OnTriggerEnter2D(Collider2D*) override {
    if (victim) victim->SetActive(false);
  }
};

TEST_F(PhysicsTriggerTest, DeactivatingFromACallbackKeepsEveryPairConsistent) {
  // The car enters a and b in the same step; a's handler deactivates b before b's enter
  // would be delivered. Nobody hears of b's contact, and no exit comes without an enter.
  GameObject* a = StaticBox("a", {0, 0}, {2, 2});
  GameObject* b = StaticBox("b", {0, 0.5f}, {2, 2});
  a->AddComponent<DeactivateOnEnter>()->victim = b;
  Car("car", {0, 0});
  Step();
  Log l = Take();
  int enters = Count(l, "car:enter:b"), exits = Count(l, "car:exit:b");
  EXPECT_EQ(enters, exits) << "b's contact must be told whole or not at all";
  EXPECT_EQ(Count(l, "car:enter:a"), 1);
  EXPECT_EQ(Count(l, "b:exit:car"), 0);
  Step();
  l = Take();
  EXPECT_EQ(Count(l, "car:stay:a"), 1);
  EXPECT_EQ(Count(l, "car:stay:b") + Count(l, "car:exit:b") + Count(l, "car:enter:b"), 0);
}

TEST_F(PhysicsTriggerTest, ChildCollidersMoveWithTheirBody) {
  GameObject* box = StaticBox("box", {5, 0}, {1, 1});
  GameObject* car = Obj("car", {0, 0});
  car->AddComponent<Rigidbody2D>();
  GameObject* nose = Obj("nose", {0, 0}, car);
  nose->transform().SetLocalPosition({0, 2, 0});
  nose->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
  Step();
  EXPECT_TRUE(Take().empty());
  // Turned to face +x, the nose (2 ahead) reaches the box at x = 5 from x = 3.
  car->transform().SetPosition({3, 0, 0});
  car->transform().SetEulerAngles({0, 0, -90});
  Step();
  EXPECT_EQ(Take(), (Log{"box:enter:nose", "nose:enter:box"}));
  auto* noseCollider = nose->GetComponent<CircleCollider2D>();
  EXPECT_EQ(noseCollider->attachedRigidbody(), car->GetComponent<Rigidbody2D>());
  EXPECT_TRUE(noseCollider->movesWithBody());
  EXPECT_FALSE(box->GetComponent<BoxCollider2D>()->movesWithBody());

  // Without its body, the nose is fixed in the world: fixed against fixed reports nothing.
  car->GetComponent<Rigidbody2D>()->SetEnabled(false);
  EXPECT_EQ(noseCollider->attachedRigidbody(), nullptr);
  EXPECT_FALSE(noseCollider->movesWithBody());
  Step();
  EXPECT_EQ(Take(), (Log{"box:exit:nose", "nose:exit:box"}));
  EXPECT_FALSE(noseCollider->movesWithBody());
  car->GetComponent<Rigidbody2D>()->SetEnabled(true);
  Step();
  EXPECT_TRUE(noseCollider->movesWithBody());
  nose->SetActive(false);
  EXPECT_FALSE(noseCollider->movesWithBody());
}

TEST_F(PhysicsTriggerTest, FixedCollidersFollowTheirObject) {
  GameObject* parent = Scene::Current().CreateObject("segment");
  GameObject* gate = StaticBox("gate", {0, 0}, {1, 1});
  gate->SetParent(parent);
  Car("car", {10, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  parent->transform().SetPosition({10, 0, 0});  // an ancestor moves
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:gate", "gate:enter:car"}));
  // Scaled to nothing it touches nothing (and nothing aborts).
  gate->transform().SetLocalScale({0, 0, 1});
  Step();
  EXPECT_EQ(Take(), (Log{"car:exit:gate", "gate:exit:car"}));
  gate->transform().SetLocalScale({1, 1, 1});
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:gate", "gate:enter:car"}));
  // Growing the shape of a touching collider keeps the contact.
  gate->GetComponent<BoxCollider2D>()->SetSize({3, 3});
  Step();
  EXPECT_EQ(Take(), (Log{"car:stay:gate", "gate:stay:car"}));
}

TEST_F(PhysicsTriggerTest, AnEdgeOnABodyMeetsWhatIsLaidMovedOrRemovedWhileItRests) {
  // An edge on a body is a Box2D fixture: its contacts come from Box2D's step, which must
  // run whenever the tree changed, even in a step where nothing else moves.
  GameObject* rail = Obj("rail", {0, 0});
  rail->AddComponent<Rigidbody2D>();
  rail->AddComponent<EdgeCollider2D>()->SetPoints({{-2, 0}, {2, 0}});
  Step();
  EXPECT_TRUE(Take().empty());
  GameObject* gate = StaticBox("gate", {0, 0}, {1, 1});  // laid on the resting edge
  Step();
  EXPECT_EQ(Take(), (Log{"gate:enter:rail", "rail:enter:gate"}));
  Step();
  EXPECT_EQ(Take(), (Log{"gate:stay:rail", "rail:stay:gate"}));
  gate->transform().SetPosition({0, 5, 0});  // moved off it
  Step();
  EXPECT_EQ(Take(), (Log{"gate:exit:rail", "rail:exit:gate"}));
  Step();
  EXPECT_TRUE(Take().empty());
  rail->GetComponent<Rigidbody2D>()->Teleport({0, 5});  // the edge goes to the gate
  Step();
  EXPECT_EQ(Take(), (Log{"gate:enter:rail", "rail:enter:gate"}));
  gate->SetActive(false);
  EXPECT_EQ(Take(), (Log{"rail:exit:gate"}));
  gate->SetActive(true);  // laid again where it was
  Step();
  EXPECT_EQ(Take(), (Log{"gate:enter:rail", "rail:enter:gate"}));
}

TEST_F(PhysicsTriggerTest, PolylinePointsTooCloseAreDroppedNotFatal) {
  std::vector<Vec2> pts{{-3, 0}, {-3.001f, 0}, {-1, 0}, {-1, 0}, {-0.999f, 0.001f}, {3, 0}};
  EXPECT_EQ(EdgeCollider2D::CleanPoints(pts),
            (std::vector<Vec2>{{-3, 0}, {-1, 0}, {3, 0}}));
  GameObject* edge = Obj("edge", {0, 0});
  edge->AddComponent<EdgeCollider2D>()->SetPoints(pts);
  // Degenerate lines take no part.
  Obj("dot", {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints({{0, 0}, {0.001f, 0}});
  Obj("none", {0, 0})->AddComponent<EdgeCollider2D>()->SetPoints({});
  Car("car", {0, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:edge", "edge:enter:car"}));
}

TEST_F(PhysicsTriggerTest, CollidersReadTheirTemplateFields) {
  auto& reg = ComponentRegistry::Instance();
  for (const char* n : {"BoxCollider2D", "CircleCollider2D", "EdgeCollider2D", "Rigidbody2D"})
    EXPECT_TRUE(reg.Has(n)) << n;

  nlohmann::json j = {{"isTrigger", false}, {"offset", {1, 2}}, {"size", {3, 0.5}}};
  TemplateContext ctx("prefabs/test");
  auto box = reg.Create("BoxCollider2D");
  box->Read(Fields(j, ctx, "obj"));
  auto* b = dynamic_cast<BoxCollider2D*>(box.get());
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->isTrigger());
  EXPECT_EQ(b->offset(), (Vec2{1, 2}));
  EXPECT_EQ(b->size(), (Vec2{3, 0.5f}));

  nlohmann::json e = {{"isTrigger", true}, {"points", {{0, 0}, {1, 0}, {1, 1}}}};
  auto edge = reg.Create("EdgeCollider2D");
  edge->Read(Fields(e, ctx, "obj"));
  EXPECT_EQ(dynamic_cast<EdgeCollider2D*>(edge.get())->points().size(), 3u);
}

/// Drives its body half a unit along x in every Update.
class Driver : public Component {
 public:
  std::vector<std::string>* log = nullptr;
  float x = 0.0f;
  void Update() override {
    log->push_back("update");
    x += 0.5f;
    GetComponent<Rigidbody2D>()->SetPosition({x, 0});
  }
};

TEST_F(PhysicsTriggerTest, TheFrameStepsPhysicsBeforeUpdate) {
  // The car (half width 0.4) reaches the box (from x = 1.5) once it stands at 1.5: moved there
  // by the third Update, reported by the physics step at the start of the fourth frame.
  StaticBox("box", {2, 0}, {1, 1});
  GameObject* car = Car("car", {0, 0});
  car->AddComponent<Driver>()->log = &log;
  for (int i = 0; i < 4; ++i) StepEngineFrame(DT);
  EXPECT_EQ(log, (Log{"update", "update", "update", "box:enter:car", "car:enter:box", "update"}));
}

TEST_F(PhysicsTriggerTest, ReparentedColliderFollowsItsNewParentAfterTheOldOneIsGone) {
  // The old parent is destroyed before the next step; the moved gate must neither read it
  // (the sanitizer run would catch that) nor stay where it was.
  GameObject* oldParent = Scene::Current().CreateObject("old");
  GameObject* gate = StaticBox("gate", {0, 0}, {1, 1});
  gate->SetParent(oldParent);
  StaticBox("sibling", {5, 0}, {1, 1})->SetParent(oldParent);
  Car("car", {10, 0});
  Step();
  EXPECT_TRUE(Take().empty());
  GameObject* newParent = Scene::Current().CreateObject("new");
  newParent->transform().SetPosition({10, 0, 0});
  gate->SetParent(newParent, false);
  Scene::Current().Destroy(oldParent);
  Scene::Current().Flush();
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:gate", "gate:enter:car"}));
}

}  // namespace

namespace {

TEST_F(PhysicsTriggerTest, OnlyWhatMovedIsResyncedYetNoMoveIsMissed) {
  // The sync looks only at objects that noted a change; these are the ways a change could
  // slip past it.
  GameObject* road = Scene::Current().CreateObject("road");
  GameObject* piece = Scene::Current().CreateObject("piece", road);
  GameObject* gate = StaticBox("gate", {0, 0}, {1, 1});
  gate->SetParent(piece);
  Car("car", {10, 0});
  Step();
  EXPECT_TRUE(Take().empty());

  // Moved while the game is frozen: nothing is stepped, the move is still seen later.
  road->transform().SetPosition({10, 0, 0});
  Physics::Step(0.0f);
  EXPECT_TRUE(Take().empty());
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:gate", "gate:enter:car"}));

  // Moved away and back between two steps: no change at all.
  piece->transform().SetLocalPosition({50, 0, 0});
  piece->transform().SetLocalPosition({0, 0, 0});
  Step();
  EXPECT_EQ(Take(), (Log{"car:stay:gate", "gate:stay:car"}));

  // A watched object that moved and is destroyed before the step leaves no trace (the
  // sanitizer run would catch a read); the car hears of the gate leaving at once.
  piece->transform().SetLocalPosition({0, 30, 0});
  Scene::Current().DestroyImmediate(piece);
  EXPECT_EQ(Take(), (Log{"car:exit:gate"}));
  Step();
  EXPECT_TRUE(Take().empty());
  EXPECT_EQ(Physics::colliderCount(), 1u);

  // A fresh gate under the moved road, moved by its grandparent after it joined.
  GameObject* piece2 = Scene::Current().CreateObject("piece2", road);
  GameObject* gate2 = StaticBox("gate2", {0, 0}, {1, 1});
  gate2->SetParent(piece2, false);
  Step();
  EXPECT_EQ(Take(), (Log{"car:enter:gate2", "gate2:enter:car"}));
  road->transform().SetEulerAngles({0, 0, 90});  // (10,0) turns about itself: still there
  piece2->transform().SetLocalPosition({0, -3, 0});  // now 3 along +x from the road
  Step();
  EXPECT_EQ(Take(), (Log{"car:exit:gate2", "gate2:exit:car"}));
}

}  // namespace

namespace {

// Road pieces are disabled and laid again all race long; their fixed colliders keep their
// Box2D bodies in between. Laid again they must be where their object is now and have the
// shape they have now, and one dropped while disabled must leave nothing behind.
TEST_F(PhysicsTriggerTest, ADisabledFixedColliderIsLaidAgainAsItIsNow) {
  GameObject* piece = Obj("border", {0, 0});
  auto* edge = piece->AddComponent<EdgeCollider2D>();
  edge->SetPoints({{-2, 0}, {0, 0.1f}, {2, 0}});
  GameObject* car = Car("car", {0, 0});
  auto* rb = car->GetComponent<Rigidbody2D>();
  Step();
  EXPECT_EQ(Take(), (Log{"border:enter:car", "car:enter:border"}));

  // Put away and laid again somewhere else: the car where it was is no longer touched.
  piece->SetActive(false);
  EXPECT_EQ(Take(), (Log{"car:exit:border"}));
  piece->transform().SetPosition({0, 20, 0});
  Step();
  piece->SetActive(true);
  Step();
  EXPECT_TRUE(Take().empty());
  rb->SetPosition({0, 20});
  Step();
  EXPECT_EQ(Take(), (Log{"border:enter:car", "car:enter:border"}));

  // Reshaped while put away: laid again with its new points.
  piece->SetActive(false);
  Take();
  edge->SetPoints({{10, -2}, {10.1f, 0}, {10, 2}});
  piece->SetActive(true);
  Step();
  EXPECT_TRUE(Take().empty());
  rb->SetPosition({10, 20});
  Step();
  EXPECT_EQ(Take(), (Log{"border:enter:car", "car:enter:border"}));

  // Scaled while put away: the kept shape is the wrong size, a new one is built.
  piece->SetActive(false);
  Take();
  piece->transform().SetLocalScale({2, 2, 1});  // the points now reach x = 20
  rb->SetPosition({20, 20});
  piece->SetActive(true);
  Step();
  EXPECT_EQ(Take(), (Log{"border:enter:car", "car:enter:border"}));

  // The world reset while it is put away, then laid again; and destroyed while put away.
  piece->SetActive(false);
  Take();
  Physics::Reset();
  piece->SetActive(true);
  Step();
  EXPECT_EQ(Physics::colliderCount(), 1u);  // the car's collider went with the old world
  piece->SetActive(false);
  Scene::Current().DestroyImmediate(piece);
  Step();
  EXPECT_EQ(Physics::colliderCount(), 0u);
}

}  // namespace
