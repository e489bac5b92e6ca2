#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/audio/Audio.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"

using namespace eng;

namespace {

std::vector<std::string> g_log;

class Probe : public Component {
 public:
  explicit Probe(std::string t = "p") : tag(std::move(t)) {}
  std::string tag;
  void Awake() override { g_log.push_back(tag + ":Awake"); }
  void OnEnable() override { g_log.push_back(tag + ":OnEnable"); }
  void Start() override { g_log.push_back(tag + ":Start"); }
  void Update() override { g_log.push_back(tag + ":Update"); }
  void LateUpdate() override { g_log.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_log.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_log.push_back(tag + ":OnDestroy"); }
  void OnApplicationPause(bool paused) override { g_log.push_back(tag + (paused ? ":Pause" : ":Resume")); }
};

class Other : public Component {};

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Scene::Current().Clear();
    RoutineScheduler::Instance().Clear();
    Time::Reset();
    Time::SetFixedStep(1.0f / 60.0f);
    g_log.clear();
  }
  void TearDown() override { Scene::Current().Clear(); }
  Probe* AddProbe(GameObject* g, std::string tag) { return g->AddComponent<Probe>(std::move(tag)); }
};

TEST_F(SceneTest, LifecycleRunsInFrameOrder) {
  GameObject* g = Scene::Current().CreateObject("a");
  AddProbe(g, "a");
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
  g_log.clear();
  StepEngineFrame(0.016f);
  StepEngineFrame(0.016f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate", "a:Update",
                                             "a:LateUpdate"}));
}

TEST_F(SceneTest, EnableAndDisableFollowActiveInHierarchy) {
  Scene& s = Scene::Current();
  GameObject* parent = s.CreateObject("parent");
  GameObject* child = s.CreateObject("child", parent);
  AddProbe(child, "c");
  g_log.clear();

  child->SetActive(false);           // own flag off
  parent->SetActive(false);          // no change below: child already inactive
  child->SetActive(true);            // still inactive through the parent
  EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnDisable"}));
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  parent->SetActive(true);
  EXPECT_EQ(g_log.back(), "c:OnEnable");
  EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(SceneTest, AwakeWaitsForFirstActivation) {
  auto detached = Scene::CreateDetached("d");
  detached->SetActive(false);
  AddProbe(detached.get(), "d");
  EXPECT_TRUE(g_log.empty());
  GameObject* g = Scene::Current().Attach(std::move(detached));
  EXPECT_TRUE(g_log.empty());
  g->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"d:Awake", "d:OnEnable"}));
}

TEST_F(SceneTest, DestroyIsDeferredToTheEndOfTheFrame) {
  Scene& s = Scene::Current();
  GameObject* g = s.CreateObject("doomed");
  AddProbe(g, "x");
  auto token = g->LifeToken();
  StepEngineFrame(0.016f);
  g_log.clear();
  s.Destroy(g);
  EXPECT_TRUE(*token);
  EXPECT_TRUE(g->destroyPending());
  s.Flush();
  EXPECT_FALSE(*token);
  EXPECT_EQ(g_log, (std::vector<std::string>{"x:OnDisable", "x:OnDestroy"}));
  EXPECT_EQ(s.FindObject("doomed", true), nullptr);
}

TEST_F(SceneTest, ClearDisablesEveryObjectBeforeFreeingAny) {
  Scene& s = Scene::Current();
  AddProbe(s.CreateObject("first"), "a");
  AddProbe(s.CreateObject("second"), "b");
  StepEngineFrame(0.016f);
  g_log.clear();
  s.Clear();
  // Both leave the hierarchy before either is freed: an OnDisable may still read the other.
  EXPECT_EQ(g_log, (std::vector<std::string>{"b:OnDisable", "a:OnDisable", "b:OnDestroy", "a:OnDestroy"}));
}

// Each probe counts its own destruction, to tell a freed object from one left to the system.
int g_destructed = 0;
class CountedProbe : public Probe {
 public:
  using Probe::Probe;
  ~CountedProbe() override { ++g_destructed; }
};

TEST_F(SceneTest, AbandonRunsTheHooksOfClearButFreesNothing) {
  Scene& s = Scene::Current();
  auto build = [&] {
    GameObject* first = s.CreateObject("first");
    first->AddComponent<CountedProbe>("a");
    s.CreateObject("child", first)->AddComponent<CountedProbe>("c");
    s.CreateObject("second")->AddComponent<CountedProbe>("b");
    StepEngineFrame(0.016f);
    g_log.clear();
    g_destructed = 0;
    return std::vector<GameObject*>{first, s.roots().back().get()};
  };
  build();
  s.Clear();
  const std::vector<std::string> cleared = g_log;
  EXPECT_EQ(g_destructed, 3);

  std::vector<GameObject*> left = build();
  s.Abandon();
  EXPECT_EQ(g_log, cleared);
  EXPECT_TRUE(s.roots().empty());
  EXPECT_EQ(s.FindObject("child", true), nullptr);
  EXPECT_EQ(g_destructed, 0);
  // Still whole: freeing them now (as the system would) is their first and only free.
  for (GameObject* g : left) delete g;
  EXPECT_EQ(g_destructed, 3);
}

TEST_F(SceneTest, LookupsFindInactiveObjectsWhenAsked) {
  Scene& s = Scene::Current();
  GameObject* root = s.CreateObject("root");
  GameObject* a = s.CreateObject("a", root);
  GameObject* b = s.CreateObject("b", a);
  b->AddComponent<Other>();
  a->SetActive(false);
  EXPECT_EQ(root->Find("a/b"), b);
  EXPECT_EQ(root->GetComponentInChildren<Other>(), nullptr);
  EXPECT_NE(root->GetComponentInChildren<Other>(true), nullptr);
  EXPECT_EQ(s.FindObject("b"), nullptr);
  EXPECT_EQ(s.FindObject("b", true), b);
  EXPECT_EQ(b->GetComponentInParent<Other>(), b->GetComponent<Other>());
  EXPECT_EQ(root->Find("a/missing"), nullptr);
}

TEST_F(SceneTest, SiblingOrderCanBeChanged) {
  Scene& s = Scene::Current();
  GameObject* root = s.CreateObject("root");
  GameObject* a = s.CreateObject("a", root);
  GameObject* b = s.CreateObject("b", root);
  GameObject* c = s.CreateObject("c", root);
  c->SetSiblingIndex(0);
  EXPECT_EQ(root->children()[0].get(), c);
  EXPECT_EQ(a->GetSiblingIndex(), 1);
  EXPECT_EQ(b->GetSiblingIndex(), 2);
}

TEST_F(SceneTest, WorldTransformComposesThroughParents) {
  Scene& s = Scene::Current();
  GameObject* p = s.CreateObject("p");
  p->transform().SetLocalPosition({10, 0, 1});
  p->transform().SetLocalEulerAngles({0, 0, 90});
  p->transform().SetLocalScale({2, 2, 1});
  GameObject* c = s.CreateObject("c", p);
  c->transform().SetLocalPosition({1, 0, 2});
  Vec3 w = c->transform().position();
  EXPECT_NEAR(w.x, 10.0f, 1e-5f);
  EXPECT_NEAR(w.y, 2.0f, 1e-5f);
  EXPECT_NEAR(w.z, 3.0f, 1e-5f);
  EXPECT_NEAR(c->transform().eulerAngles().z, 90.0f, 1e-4f);

  c->transform().SetPosition({10, -4, 0});
  EXPECT_NEAR(c->transform().localPosition().x, -2.0f, 1e-5f);
  EXPECT_NEAR(c->transform().localPosition().y, 0.0f, 1e-5f);

  // Re-parenting keeps the world placement.
  c->SetParent(nullptr);
  EXPECT_NEAR(c->transform().position().x, 10.0f, 1e-5f);
  EXPECT_NEAR(c->transform().position().y, -4.0f, 1e-5f);
  EXPECT_NEAR(c->transform().localScale().x, 2.0f, 1e-5f);
}

// World placements are kept between changes. Whatever order changes come in (a placement
// anywhere up the chain, a new parent, a detached branch, a child destroyed and another
// made), what is asked for afterwards must be what walking the chain of local placements
// gives. One node has more children than a parent notes as read, so both ways of marking
// a moved node's children run.
TEST_F(SceneTest, KeptWorldPlacementsFollowEveryChange) {
  struct Walked {
    Vec2 origin, x;
    float z = 0, rot = 0, scaleX = 1;
  };
  auto walk = [](const Transform& t) {
    // Point (1, 0) and the origin carried up the chain one local placement at a time.
    Vec2 o{0, 0}, x{1, 0};
    Walked w;
    for (const Transform* n = &t; n; n = n->parent()) {
      const float r = n->localEulerAngles().z * Mathf::Deg2Rad, cs = std::cos(r), sn = std::sin(r);
      const Vec3 s = n->localScale(), p = n->localPosition();
      auto apply = [&](Vec2 v) {
        Vec2 q{v.x * s.x, v.y * s.y};
        return Vec2{cs * q.x - sn * q.y + p.x, sn * q.x + cs * q.y + p.y};
      };
      o = apply(o);
      x = apply(x);
      w.z += p.z;
      w.rot += n->localEulerAngles().z;
      w.scaleX *= s.x;
    }
    w.origin = o;
    w.x = x;
    return w;
  };
  Scene& s = Scene::Current();
  std::vector<GameObject*> nodes;
  for (int i = 0; i < 12; ++i) nodes.push_back(s.CreateObject("n" + std::to_string(i), i == 0 ? nullptr : nodes[(i - 1) / 2]));
  constexpr size_t TREE = 12, WIDE = 9;  // nodes 12..20 start as children of node 1
  for (size_t i = 0; i < WIDE; ++i) nodes.push_back(s.CreateObject("w" + std::to_string(i), nodes[1]));
  const auto count = static_cast<uint32_t>(nodes.size());
  uint32_t seed = 12345;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  auto value = [&next] { return static_cast<float>(next(2001)) / 100.0f - 10.0f; };
  for (int step = 0; step < 1500; ++step) {
    GameObject* g = nodes[next(count)];
    Transform& t = g->transform();
    switch (next(7)) {
      case 0: t.SetLocalPosition({value(), value(), value()}); break;
      case 1: t.SetLocalEulerAngles({0, 0, value() * 20.0f}); break;
      case 2: t.SetLocalScale({1.0f + 0.05f * value(), 1.0f + 0.05f * value(), 1}); break;
      case 3: t.SetPosition({value(), value(), 0}); break;
      case 4: {
        // A new parent that is not the object itself or below it (or none).
        GameObject* p = nodes[next(count)];
        bool below = false;
        for (GameObject* a = p; a; a = a->parent()) below = below || a == g;
        g->SetParent(below || next(5) == 0 ? nullptr : p, next(2) == 0);
        break;
      }
      case 5: {
        // One of the extra nodes is destroyed at once (with anything below it, which leaves
        // the lists) and a new one is made under node 1.
        const size_t i = TREE + next(WIDE);
        GameObject* old = nodes[i];
        std::vector<GameObject*> below;
        for (GameObject* n : nodes)
          for (GameObject* a = n; a; a = a->parent())
            if (a == old) below.push_back(n);
        if (below.size() != 1) break;  // only leaves, so the list keeps no dangling node
        s.DestroyImmediate(old);
        nodes[i] = s.CreateObject("w" + std::to_string(step), nodes[1]);
        nodes[i]->transform().SetLocalPosition({value(), value(), 0});
        break;
      }
      default: break;  // only look
    }
    // Look at a few of them (each look may keep a placement that a later change must drop).
    for (int k = 0; k < 3; ++k) {
      const Transform& q = nodes[next(count)]->transform();
      const Walked w = walk(q);
      const Vec3 p = q.position();
      const Vec2 x = q.TransformPoint({1, 0});
      auto near = [](float a, float b) { return std::fabs(a - b) <= 1e-4f * (1.0f + std::fabs(b)); };
      ASSERT_TRUE(near(p.x, w.origin.x) && near(p.y, w.origin.y) && near(p.z, w.z))
          << "step " << step << ": (" << p.x << ", " << p.y << ", " << p.z << ") against (" << w.origin.x << ", "
          << w.origin.y << ", " << w.z << ")";
      ASSERT_TRUE(near(x.x, w.x.x) && near(x.y, w.x.y)) << "step " << step;
      ASSERT_NEAR(Mathf::DeltaAngle(q.eulerAngles().z, w.rot), 0.0f, 1e-2f) << "step " << step;
      ASSERT_TRUE(near(q.lossyScale().x, w.scaleX)) << "step " << step;
    }
  }
}

// Components that keep the empty Update and LateUpdate are left out of those phases after
// the first call; those that override them are called every frame, also after the live list
// was compacted around destroyed objects and after a disable and enable.
TEST_F(SceneTest, EmptyFrameHooksAreSkippedAndRealOnesNeverAre) {
  // Each counter logs its number, so the order of the calls is seen too.
  static std::vector<int> order;
  struct Counter : Component {
    int id = 0;
    int updates = 0, lates = 0;
    void Update() override {
      ++updates;
      order.push_back(id);
    }
    void LateUpdate() override { ++lates; }
  };
  order.clear();
  Scene& s = Scene::Current();
  std::vector<GameObject*> idle;
  std::vector<Counter*> counters;
  for (int i = 0; i < 300; ++i) {
    GameObject* g = s.CreateObject("o" + std::to_string(i));
    if (i % 3 == 0) {
      counters.push_back(g->AddComponent<Counter>());
      counters.back()->id = static_cast<int>(counters.size()) - 1;
    } else {
      idle.push_back(g), g->AddComponent<Other>();
    }
  }
  auto frame = [&s] {
    s.RunStart();
    s.RunUpdate();
    s.RunLateUpdate();
    s.Flush();
  };
  frame();
  frame();
  const size_t live = s.liveComponentCount();
  // Most of the idle ones go, so the live list is compacted at the end of the frame.
  for (size_t i = 0; i + 20 < idle.size(); ++i) s.Destroy(idle[i]);
  frame();
  EXPECT_LT(s.liveComponentCount(), live);
  counters[3]->gameObject()->SetActive(false);
  frame();
  counters[3]->gameObject()->SetActive(true);
  order.clear();
  frame();
  for (size_t i = 0; i < counters.size(); ++i) {
    const int want = i == 3 ? 4 : 5;
    EXPECT_EQ(counters[i]->updates, want) << i;
    EXPECT_EQ(counters[i]->lates, want) << i;
  }
  // In the order they went live: the one woken again last.
  std::vector<int> want;
  for (int i = 0; i < static_cast<int>(counters.size()); ++i)
    if (i != 3) want.push_back(i);
  want.push_back(3);
  EXPECT_EQ(order, want);
  // Many go to sleep and are swept out of the walks at the end of the frame; the rest run
  // on in order, and one woken later joins at the end.
  for (size_t i = 0; i + 2 < counters.size(); ++i) counters[i]->SetEnabled(false);
  frame();
  counters[0]->SetEnabled(true);
  order.clear();
  frame();
  const int n = static_cast<int>(counters.size());
  EXPECT_EQ(order, (std::vector<int>{n - 2, n - 1, 0}));
}

// Changes made from inside the walk: a component put to sleep by an earlier one is passed
// over in that same walk, and one woken there waits for the next frame, joining at the end.
TEST_F(SceneTest, UpdatesTurnedOffOrOnDuringTheWalkTakeEffectAtOnceOrNextFrame) {
  static std::vector<int> order;
  struct Step : Component {
    int id = 0;
    Component* off = nullptr;
    Component* on = nullptr;
    void Update() override {
      order.push_back(id);
      if (off) off->SetEnabled(false), off = nullptr;
      if (on) on->SetEnabled(true), on = nullptr;
    }
  };
  order.clear();
  Scene& s = Scene::Current();
  std::vector<Step*> steps;
  for (int i = 0; i < 6; ++i) {
    steps.push_back(s.CreateObject("s" + std::to_string(i))->AddComponent<Step>());
    steps.back()->id = i;
  }
  steps[1]->SetEnabled(false);
  StepEngineFrame(0.016f);
  order.clear();
  steps[0]->off = steps[4];
  steps[2]->on = steps[1];
  StepEngineFrame(0.016f);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 5}));
  order.clear();
  StepEngineFrame(0.016f);
  EXPECT_EQ(order, (std::vector<int>{0, 2, 3, 5, 1}));
}

TEST_F(SceneTest, ComponentsAddedDuringUpdateStartNextFrame) {
  struct Spawner : Component {
    bool done = false;
    void Update() override {
      if (done) return;
      done = true;
      gameObject()->AddComponent<Probe>("late");
    }
  };
  GameObject* g = Scene::Current().CreateObject("g");
  g->AddComponent<Spawner>();
  StepEngineFrame(0.016f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late:Awake", "late:OnEnable"}));
  g_log.clear();
  StepEngineFrame(0.016f);
  EXPECT_EQ(g_log, (std::vector<std::string>{"late:Start", "late:Update", "late:LateUpdate"}));
}

// A component put away before its first Start (a pooled copy) waits with its place kept:
// taken out again later, it starts once, ahead of what went live after it first did.
TEST_F(SceneTest, AComponentPutAwayBeforeItsStartKeepsItsPlaceInTheStartOrder) {
  Scene& s = Scene::Current();
  GameObject* pooled = s.CreateObject("pooled");
  AddProbe(pooled, "pooled");
  pooled->SetActive(false);
  GameObject* early = s.CreateObject("early");
  AddProbe(early, "early");
  for (int i = 0; i < 3; ++i) StepEngineFrame(0.016f);  // waits unstarted meanwhile
  GameObject* late = s.CreateObject("late");
  AddProbe(late, "late");
  pooled->SetActive(true);
  g_log.clear();
  StepEngineFrame(0.016f);
  auto starts = [] {
    std::vector<std::string> out;
    for (const std::string& e : g_log)
      if (e.ends_with(":Start")) out.push_back(e);
    return out;
  };
  EXPECT_EQ(starts(), (std::vector<std::string>{"pooled:Start", "late:Start"}));
  // Put away and taken out again once started: no second Start.
  pooled->SetActive(false);
  pooled->SetActive(true);
  g_log.clear();
  StepEngineFrame(0.016f);
  EXPECT_TRUE(starts().empty());
}

TEST_F(SceneTest, ActivationRunsDownTheTreeParentsFirst) {
  Scene& s = Scene::Current();
  auto tree = Scene::CreateDetached("p");
  AddProbe(tree.get(), "p");
  GameObject* c = tree->AddChild(Scene::CreateDetached("c"));
  AddProbe(c, "c");
  GameObject* g = c->AddChild(Scene::CreateDetached("g"));
  AddProbe(g, "g");
  GameObject* p = s.Attach(std::move(tree));
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:Awake", "p:OnEnable", "c:Awake", "c:OnEnable", "g:Awake",
                                             "g:OnEnable"}));
  g_log.clear();
  p->SetActive(false);
  p->SetActive(true);  // no second Awake
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:OnDisable", "c:OnDisable", "g:OnDisable", "p:OnEnable",
                                             "c:OnEnable", "g:OnEnable"}));

  // Moving under an inactive parent is a change of activeInHierarchy too, both ways.
  GameObject* off = s.CreateObject("off");
  off->SetActive(false);
  g_log.clear();
  c->SetParent(off);
  c->SetParent(p);
  EXPECT_EQ(g_log, (std::vector<std::string>{"c:OnDisable", "g:OnDisable", "c:OnEnable", "g:OnEnable"}));

  // An OnEnable that switches its own object off: the object leaves again at once and
  // nothing below it is enabled in between.
  struct SwitchesOff : Component {
    void OnEnable() override {
      g_log.push_back("s:OnEnable");
      gameObject()->SetActive(false);
    }
    void OnDisable() override { g_log.push_back("s:OnDisable"); }
  };
  p->SetActive(false);
  c->AddComponent<SwitchesOff>();
  g_log.clear();
  p->SetActive(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"p:OnEnable", "c:OnEnable", "s:OnEnable", "c:OnDisable",
                                             "s:OnDisable"}));
  EXPECT_FALSE(c->activeSelf());
  EXPECT_FALSE(g->activeInHierarchy());
}

TEST_F(SceneTest, ApplicationPauseReachesLiveComponentsOnceAndDropsHeldInput) {
  Scene& s = Scene::Current();
  AddProbe(s.CreateObject("live"), "live");
  GameObject* asleep = s.CreateObject("asleep");
  AddProbe(asleep, "asleep");
  asleep->SetActive(false);
  Input::InjectTouch(3, TouchPhase::Began, {10, 10});
  StepEngineFrame(0.016f);
  ASSERT_EQ(Input::touchCount(), 1);
  g_log.clear();

  SetApplicationPaused(true);
  SetApplicationPaused(true);  // the window may report both focus loss and minimising
  EXPECT_TRUE(applicationPaused());
  EXPECT_TRUE(Audio::applicationPaused());
  // The finger's release will never reach a window without focus.
  EXPECT_EQ(Input::touchCount(), 0);
  SetApplicationPaused(false);
  EXPECT_FALSE(Audio::applicationPaused());
  EXPECT_EQ(g_log, (std::vector<std::string>{"live:Pause", "live:Resume"}));
}

}  // namespace
