// Eases, the three tween kinds, timing (delay, chains, time scale), control and lifetime.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

TEST(EaseTest, EndpointsAndShapes) {
  const EaseType all[] = {EaseType::Linear, EaseType::InSine, EaseType::OutSine,
                          EaseType::OutBack, EaseType::OutElastic};
  for (EaseType e : all) {
    EXPECT_NEAR(Ease::Evaluate(e, 0.0f), 0.0f, 1e-6f) << static_cast<int>(e);
    EXPECT_NEAR(Ease::Evaluate(e, 1.0f), 1.0f, 1e-6f) << static_cast<int>(e);
  }
  // Known midpoints.
  EXPECT_FLOAT_EQ(Ease::Linear(0.25f), 0.25f);
  EXPECT_NEAR(Ease::InSine(0.5f), 1.0f - std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(Ease::OutSine(0.5f), std::sqrt(0.5f), 1e-6f);
  // In-sine starts slow, out-sine starts fast; both rise monotonically.
  for (float t = 0.05f; t < 1.0f; t += 0.05f) {
    EXPECT_LT(Ease::InSine(t), t);
    EXPECT_GT(Ease::OutSine(t), t);
    EXPECT_GT(Ease::InSine(t + 0.01f), Ease::InSine(t));
  }
  // Out-back overshoots by about 10% and comes back; never below 0.
  float peak = 0.0f;
  for (float t = 0.0f; t <= 1.0f; t += 0.01f) {
    peak = std::max(peak, Ease::OutBack(t));
    EXPECT_GE(Ease::OutBack(t), -1e-6f);
  }
  EXPECT_NEAR(peak, 1.1f, 0.01f);
  // Out-elastic rings around 1: above it early, below it later, settling close to it.
  EXPECT_GT(Ease::OutElastic(0.1f), 1.0f);
  bool below = false;
  for (float t = 0.1f; t < 0.5f; t += 0.01f) below = below || Ease::OutElastic(t) < 1.0f;
  EXPECT_TRUE(below);
  EXPECT_NEAR(Ease::OutElastic(0.9f), 1.0f, 0.01f);
}

class TweenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    obj = Scene::Current().CreateObject("obj");
  }
  void TearDown() override {
    ResetEngineState();
  }
  GameObject* obj = nullptr;
};

TEST_F(TweenTest, ScaleTweenStartsFromTheScaleAtItsStartAndLandsExactly) {
  Tweens::ScaleTo(obj, {2, 2, 2}, 1.0f, {.ease = EaseType::Linear});
  obj->transform().SetLocalScale({1, 1, 1});  // changed before the first step
  Tweens::Advance(0.25f, 0.25f);
  EXPECT_NEAR(obj->transform().localScale().x, 1.25f, 1e-5f);
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_NEAR(obj->transform().localScale().y, 1.75f, 1e-5f);
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_EQ(obj->transform().localScale(), (Vec3{2, 2, 2}));
  EXPECT_EQ(Tweens::count(), 0);
}

TEST_F(TweenTest, PopChainKeepsItsTotalLength) {
  // Up over 0.16 s, then back after a 0.16 s delay: with 0.1 s frames the delay ends
  // mid-frame and the rest of that frame goes to the second tween.
  obj->transform().SetLocalScale({1, 1, 1});
  Tweens::ScaleTo(obj, {1.2f, 1.2f, 1.2f}, 0.16f, {.ease = EaseType::OutSine});
  Tweens::ScaleTo(obj, {1, 1, 1}, 0.16f, {.delay = 0.16f, .ease = EaseType::Linear});
  Tweens::Advance(0.1f, 0.1f);
  Tweens::Advance(0.1f, 0.1f);  // first done at 0.16; second has run 0.04 of 0.16
  EXPECT_NEAR(obj->transform().localScale().x, 1.2f - 0.2f * 0.25f, 1e-4f);
  Tweens::Advance(0.1f, 0.1f);
  Tweens::Advance(0.1f, 0.1f);
  EXPECT_EQ(obj->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Tweens::count(), 0);

  // `after` hands the leftover of the first to the second.
  std::vector<float> seen;
  TweenId first = Tweens::Value(obj, 0, 1, 0.15f, [&](float v) { seen.push_back(v); });
  Tweens::Value(obj, 10, 20, 1.0f, [&](float v) { seen.push_back(v); }, {.after = first});
  Tweens::Advance(0.1f, 0.1f);
  Tweens::Advance(0.1f, 0.1f);
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[1], 1.0f);
  EXPECT_NEAR(seen[2], 10.5f, 1e-4f);  // 0.05 s of the follower already run
}

TEST_F(TweenTest, ValueTweenCallsBackEveryStepAndCompletesOnce) {
  std::vector<float> values;
  int done = 0;
  Tweens::Value(obj, 0.0f, 30.0f, 0.5f, [&](float v) { values.push_back(v); },
                {.delay = 0.25f, .onComplete = [&] { ++done; }});
  Tweens::Advance(0.125f, 0.125f);  // inside the delay: nothing yet
  EXPECT_TRUE(values.empty());
  for (int i = 0; i < 6; ++i) Tweens::Advance(0.125f, 0.125f);
  // The step that ends the delay applies the start value; the last one lands on `to`.
  EXPECT_EQ(values, (std::vector<float>{0.0f, 7.5f, 15.0f, 22.5f, 30.0f}));
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, GameTimeByDefaultRealTimeOnRequest) {
  Time::SetFixedStep(0.1f);
  Time::SetTimeScale(0.0f);  // frozen
  float game = -1.0f, real = -1.0f;
  Tweens::Value(obj, 0, 1, 0.5f, [&](float v) { game = v; });
  Tweens::Value(obj, 0, 1, 0.5f, [&](float v) { real = v; }, {.ignoreTimeScale = true});
  for (int i = 0; i < 3; ++i) StepEngineFrame(0.1f);
  EXPECT_LE(game, 0.0f);
  EXPECT_NEAR(real, 0.6f, 1e-4f);
  Time::SetFixedStep(0.0f);
}

TEST_F(TweenTest, ShakeRingsDownAndRestoresTheRotation) {
  obj->transform().SetLocalEulerAngles({0, 0, 5});
  bool completed = false;
  Tweens::ShakeRotation(obj, {0, 0, 15}, 1.0f,
                        {.onComplete = [&] {
                          completed = true;
                          EXPECT_EQ(obj->transform().localEulerAngles(), (Vec3{0, 0, 5}));
                        }});
  float maxEarly = 0.0f, maxLate = 0.0f;
  for (int i = 0; i < 64; ++i) {  // 64 steps of 1/64 s
    Tweens::Advance(1.0f / 64.0f, 1.0f / 64.0f);
    float off = std::fabs(obj->transform().localEulerAngles().z - 5.0f);
    EXPECT_LE(off, 15.0f + 1e-4f);
    if (i < 19) maxEarly = std::max(maxEarly, off);
    else if (i > 52 && i < 63) maxLate = std::max(maxLate, off);
  }
  EXPECT_TRUE(completed);
  EXPECT_GT(maxEarly, 8.0f);
  EXPECT_LT(maxLate, 3.0f);
}

TEST_F(TweenTest, StopPerObjectLeavesOthersRunning) {
  GameObject* other = Scene::Current().CreateObject("other");
  int completions = 0;
  Tweens::ScaleTo(obj, {3, 3, 3}, 1.0f, {.onComplete = [&] { ++completions; }});
  Tweens::ShakeRotation(obj, {0, 0, 10}, 1.0f);
  TweenId keep = Tweens::ScaleTo(other, {3, 3, 3}, 1.0f, {.onComplete = [&] { ++completions; }});
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_EQ(Tweens::CountOf(obj), 2);
  Vec3 frozen = obj->transform().localScale();
  Tweens::Stop(obj);
  EXPECT_EQ(Tweens::CountOf(obj), 0);
  EXPECT_TRUE(Tweens::IsRunning(keep));
  Tweens::Advance(0.6f, 0.6f);
  EXPECT_EQ(obj->transform().localScale(), frozen);
  EXPECT_EQ(other->transform().localScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(completions, 1);  // a stopped tween never completes
}

TEST_F(TweenTest, PauseAllFreezesExistingTweensOnly) {
  float a = 0.0f, b = 0.0f;
  Tweens::Value(obj, 0, 1, 1.0f, [&](float v) { a = v; });
  Tweens::Advance(0.2f, 0.2f);
  Tweens::PauseAll();
  // A result screen animating over a paused race: started after the pause, it runs.
  Tweens::Value(obj, 0, 1, 1.0f, [&](float v) { b = v; });
  Tweens::Advance(0.3f, 0.3f);
  EXPECT_NEAR(a, 0.2f, 1e-5f);
  EXPECT_NEAR(b, 0.3f, 1e-5f);
  Tweens::ResumeAll();
  Tweens::Advance(0.3f, 0.3f);
  EXPECT_NEAR(a, 0.5f, 1e-5f);
  Tweens::StopAll();
  EXPECT_EQ(Tweens::count(), 0);
  Tweens::Advance(0.3f, 0.3f);
  EXPECT_NEAR(a, 0.5f, 1e-5f);
}

TEST_F(TweenTest, DestroyedOrInactiveTargetsAreNotTouched) {
  GameObject* doomed = Scene::Current().CreateObject("doomed");
  int calls = 0, completions = 0;
  Tweens::ScaleTo(doomed, {2, 2, 2}, 1.0f);
  Tweens::Value(doomed, 0, 1, 1.0f, [&](float) { ++calls; },
                {.onComplete = [&] { ++completions; }});
  Tweens::Advance(0.1f, 0.1f);
  EXPECT_EQ(calls, 1);
  Scene::Current().Destroy(doomed);
  Scene::Current().Flush();
  Tweens::Advance(2.0f, 2.0f);  // would complete; the object is gone
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Tweens::count(), 0);

  // An inactive object's tween waits and goes on when it is active again.
  float v = 0.0f;
  Tweens::Value(obj, 0, 1, 1.0f, [&](float x) { v = x; });
  obj->SetActive(false);
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_EQ(v, 0.0f);
  obj->SetActive(true);
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_NEAR(v, 0.5f, 1e-5f);
}

TEST_F(TweenTest, CallbacksMayStopAndStartTweens) {
  // A step callback that stops its own object's tweens and starts a new one: the running
  // callback must survive, and the new tween starts in the next pass.
  std::vector<float> seen;
  Tweens::Value(obj, 0, 1, 1.0f, [&](float v) {
    seen.push_back(v);
    if (seen.size() == 1) {
      Tweens::Stop(obj);
      Tweens::Value(obj, 5, 6, 1.0f, [&seen](float w) { seen.push_back(w); });
    }
  });
  Tweens::Advance(0.5f, 0.5f);
  EXPECT_EQ(seen.size(), 1u);
  Tweens::Advance(0.5f, 0.5f);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_NEAR(seen[1], 5.5f, 1e-5f);
  EXPECT_EQ(Tweens::count(), 1);
}

}  // namespace
