// Trails: points laid as the object moves, each fading over its lifetime, drawn on after
// emitting stops until they expire; gradients read from templates.

#include <unistd.h>

#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/render/Gradient.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Fields.h"
#include "render_fixture.h"

using namespace render_test;

namespace {

class TrailTest : public RenderFixture {
 protected:
  void SetUp() override {
    RenderFixture::SetUp();
    eng::Time::SetFixedStep(1.0f / 60.0f);
    obj = eng::Scene::Current().CreateObject("Tyre");
    trail = obj->AddComponent<eng::TrailRenderer>();
    trail->time = 1.0f;
    trail->minVertexDistance = 0.05f;
    trail->widthMultiplier = 0.5f;
    trail->colorGradient.SetKeys({{eng::Color::White(), 0.0f}, {eng::Color::White(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  }
  void TearDown() override {
    eng::Time::SetFixedStep(0.0f);
    RenderFixture::TearDown();
  }
  // Moves the object along x at `speed` units per second for `frames` frames.
  void Run(int frames, float speed) {
    for (int i = 0; i < frames; ++i) {
      eng::Vec3 p = obj->transform().localPosition();
      obj->transform().SetLocalPosition({p.x + speed / 60.0f, p.y, p.z});
      eng::StepEngineFrame(1.0f / 60.0f);
    }
  }
  eng::GameObject* obj = nullptr;
  eng::TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, FadesAlongItsLength) {
  obj->transform().SetLocalPosition({-3.0f, 0.0f, 0.0f});
  Run(50, 6.0f);  // 5 units in 0.83 s: the oldest points are nearly expired
  Draw();
  float head = obj->transform().localPosition().x;
  int prev = 256;
  int steps = 0;
  // Walking back from the head, the ribbon gets dimmer at every step.
  for (float x = head - 0.2f; x > -2.8f; x -= 0.6f, ++steps) {
    int v = AtWorld(x, 0.0f).r;
    EXPECT_LT(v, prev) << "at x=" << x;
    prev = v;
  }
  EXPECT_GE(steps, 4);
  EXPECT_GT(AtWorld(head - 0.2f, 0.0f).r, 200);
  EXPECT_LT(AtWorld(-2.7f, 0.0f).r, 60);
  // The ribbon has its width: half of 0.5 either side of the path.
  EXPECT_GT(AtWorld(head - 0.2f, 0.15f).r, 150);
  EXPECT_EQ(AtWorld(head - 0.2f, 0.45f).r, 0);
}

TEST_F(TrailTest, KeepsDrawingAfterEmittingStopsUntilPointsExpire) {
  obj->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  Run(30, 6.0f);
  int laid = trail->positionCount();
  EXPECT_GT(laid, 20);
  trail->emitting = false;
  Run(10, 6.0f);  // moving on lays nothing
  EXPECT_LE(trail->positionCount(), laid);
  Draw();
  EXPECT_GT(Ink(0, 150, W, 170), 50);
  Run(60, 0.0f);  // a second later every point has expired
  EXPECT_EQ(trail->positionCount(), 0);
  Draw();
  EXPECT_EQ(Ink(0, 0, W, H), 0);
}

TEST_F(TrailTest, StandsStillWhileGameTimeIsFrozen) {
  obj->transform().SetLocalPosition({-2.0f, 0.0f, 0.0f});
  Run(30, 6.0f);
  int laid = trail->positionCount();
  eng::Time::SetTimeScale(0.0f);
  Run(120, 0.0f);
  EXPECT_EQ(trail->positionCount(), laid);
  eng::Time::SetTimeScale(1.0f);
  trail->Clear();
  EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailTest, SpacingFollowsMinVertexDistanceAndCapacity) {
  trail->minVertexDistance = 0.5f;
  obj->transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  Run(30, 6.0f);  // 3 units: one point per 0.5
  EXPECT_NEAR(trail->positionCount(), 7, 1);
  for (int i = 1; i < trail->positionCount(); ++i)
    EXPECT_GE(eng::Vec2::Distance(trail->GetPosition(i), trail->GetPosition(i - 1)), 0.5f - 1e-4f);
  trail->SetMaxPoints(4);
  trail->minVertexDistance = 0.01f;
  Run(30, 6.0f);
  EXPECT_EQ(trail->positionCount(), 4);
  // The newest points stay.
  EXPECT_NEAR(trail->GetPosition(3).x, obj->transform().localPosition().x, 0.2f);
}

// A trail let go on the road is pinned: from then on it must expire, lay and draw exactly as
// a twin left unpinned at the same place, down to the point it lays when its ring empties.
TEST_F(TrailTest, APinnedTrailLivesOnAsAnUnpinnedOneStandingStill) {
  eng::GameObject* twinObj = eng::Scene::Current().CreateObject("Twin");
  auto* twin = twinObj->AddComponent<eng::TrailRenderer>();
  twin->time = trail->time;
  twin->minVertexDistance = trail->minVertexDistance;
  twin->widthMultiplier = trail->widthMultiplier;
  twin->colorGradient = trail->colorGradient;
  obj->transform().SetLocalPosition({-2.0f, -1.5f, 0.0f});
  twinObj->transform().SetLocalPosition({-2.0f, 1.5f, 0.0f});
  for (int i = 0; i < 25; ++i) {
    for (eng::GameObject* o : {obj, twinObj}) {
      eng::Vec3 p = o->transform().localPosition();
      o->transform().SetLocalPosition({p.x + 0.1f, p.y, p.z});
    }
    eng::StepEngineFrame(1.0f / 60.0f);
  }
  // Stopped between two laid points: the head still lies ahead of the newest point.
  for (eng::GameObject* o : {obj, twinObj}) {
    eng::Vec3 p = o->transform().localPosition();
    o->transform().SetLocalPosition({p.x + 0.03f, p.y, p.z});
  }
  trail->Pin();
  ASSERT_TRUE(trail->pinned());
  for (int frame = 0; frame < 150; ++frame) {
    eng::StepEngineFrame(1.0f / 60.0f);
    ASSERT_EQ(trail->positionCount(), twin->positionCount()) << "frame " << frame;
    for (int i = 0; i < trail->positionCount(); ++i)
      ASSERT_EQ(trail->GetPosition(i).x, twin->GetPosition(i).x) << "frame " << frame << " point " << i;
    if (frame % 10 == 0) {
      Draw();
      for (float x = -2.0f; x < 1.0f; x += 0.05f)
        ASSERT_EQ(AtWorld(x, -1.5f).r, AtWorld(x, 1.5f).r) << "frame " << frame << " x " << x;
    }
  }
  EXPECT_EQ(trail->positionCount(), 1) << "a standing trail keeps laying one point as its ring empties";
  trail->Clear();
  EXPECT_FALSE(trail->pinned()) << "clearing forgets the pin";
}

// Trails are advanced by one pass over the live ones: exactly those that are active, enabled
// and started lay points, whatever order they join and leave in, as when each had a
// LateUpdate of its own.
TEST_F(TrailTest, OnlyLiveStartedTrailsLayPoints) {
  struct AddsATrail : eng::Component {
    eng::TrailRenderer* made = nullptr;
    void Update() override {
      if (!made) made = gameObject()->AddComponent<eng::TrailRenderer>();
    }
  };
  std::vector<eng::GameObject*> objs{obj};
  std::vector<eng::TrailRenderer*> trails{trail};
  for (int i = 0; i < 3; ++i) {
    objs.push_back(eng::Scene::Current().CreateObject("Tyre" + std::to_string(i)));
    trails.push_back(objs.back()->AddComponent<eng::TrailRenderer>());
  }
  auto step = [&] {
    for (eng::GameObject* o : objs) {
      eng::Vec3 p = o->transform().localPosition();
      o->transform().SetLocalPosition({p.x + 0.5f, p.y, p.z});
    }
    eng::StepEngineFrame(1.0f / 60.0f);
  };
  auto counts = [&] {
    std::vector<int> n;
    for (eng::TrailRenderer* t : trails) n.push_back(t->positionCount());
    return n;
  };
  step();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 1, 1}));
  trails[1]->SetEnabled(false);  // leaves from the middle of the list
  objs[0]->SetActive(false);
  step();
  EXPECT_EQ(counts(), (std::vector<int>{1, 1, 2, 2}));
  trails[1]->SetEnabled(true);
  objs[0]->SetActive(true);
  step();
  EXPECT_EQ(counts(), (std::vector<int>{2, 2, 3, 3}));
  // A trail made during a frame's Update starts with the next frame, as components do.
  auto* adder = objs[3]->AddComponent<AddsATrail>();
  step();  // the adder starts and makes its trail
  ASSERT_NE(adder->made, nullptr);
  EXPECT_EQ(adder->made->positionCount(), 0);
  step();
  EXPECT_EQ(adder->made->positionCount(), 1);
  // A destroyed trail leaves the list; the others go on.
  eng::Scene::Current().Destroy(objs[2]);
  objs.erase(objs.begin() + 2);
  trails.erase(trails.begin() + 2);
  step();  // destroyed at the end of this frame
  EXPECT_EQ(counts(), (std::vector<int>{5, 5, 6}));
  step();
  EXPECT_EQ(counts(), (std::vector<int>{6, 6, 7}));
  EXPECT_EQ(adder->made->positionCount(), 3);
}

TEST(GradientTest, EvaluatesColourAndAlphaKeysSeparately) {
  eng::Gradient g({{{1, 0, 0}, 0.0f}, {{0, 0, 1}, 1.0f}}, {{1.0f, 0.0f}, {1.0f, 0.5f}, {0.0f, 1.0f}});
  eng::Color mid = g.Evaluate(0.5f);
  EXPECT_NEAR(mid.r, 0.5f, 1e-4f);
  EXPECT_NEAR(mid.b, 0.5f, 1e-4f);
  EXPECT_NEAR(mid.a, 1.0f, 1e-4f);
  EXPECT_NEAR(g.Evaluate(0.75f).a, 0.5f, 1e-4f);
  EXPECT_NEAR(g.Evaluate(2.0f).a, 0.0f, 1e-4f);
  // Changing one key keeps the others, as a trail's colour is set per car.
  g.SetAlphaKey(1, {0.2f, 0.5f});
  EXPECT_NEAR(g.Evaluate(0.5f).a, 0.2f, 1e-4f);
  EXPECT_EQ(g.alphaKeyCount(), 3);
}

TEST(GradientTest, ReadsFromATemplateAndNamesTheFieldWhenBroken) {
  eng::TemplateContext ctx("prefabs/props/trail");
  nlohmann::json ok = {{"g", {{"colorKeys", {{0, "#ff0000"}, {1, {0, 0, 1}}}}, {"alphaKeys", {{0, 1}, {0.5, 1}, {1, 0}}}}}};
  eng::Gradient g;
  eng::Gradient::Read(eng::Fields(ok, ctx, "Trail"), "g", g);
  EXPECT_EQ(g.colorKeyCount(), 2);
  EXPECT_EQ(g.alphaKeyCount(), 3);
  EXPECT_NEAR(g.Evaluate(0.0f).r, 1.0f, 1e-4f);
  nlohmann::json bad = {{"g", {{"alphaKeys", {{0, "x"}}}}}};
  try {
    eng::Gradient::Read(eng::Fields(bad, ctx, "Trail"), "g", g);
    FAIL() << "a broken gradient must be an error";
  } catch (const std::exception& e) {
    std::string msg = e.what();
    EXPECT_NE(msg.find("prefabs/props/trail"), std::string::npos) << msg;
    EXPECT_NE(msg.find("g"), std::string::npos) << msg;
  }
}

}  // namespace
