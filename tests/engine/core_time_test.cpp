/*
 * Feeds the static Time clock hand-picked steps and checks the scaled, real, clamped, fixed and
 * smoothed times it reports, with a fixture that sets the shared settings around each test.
 */
#include <gtest/gtest.h>

#include "engine/time/Time.h"

using namespace eng;

class TimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Zero turns the fixed step off; with one set, Advance would ignore the times the tests pass
    // in.
    Time::SetFixedStep(0.0f);
    Time::Reset();
    Time::SetTimeScale(1.0f);
    Time::SetMaxStep(0.1f);
  }
  void TearDown() override {
    Time::SetTimeScale(1.0f);
    Time::SetFixedStep(0.0f);
    Time::SetMaxStep(1.0f / 15.0f);
  }
};

TEST_F(TimeTest, ScaleSplitsGameAndRealSteps) {
  Time::Advance(0.02f);
  Time::SetTimeScale(0.5f);
  Time::Advance(0.02f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.01f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.02f);
  // Game time is 0.02 + 0.02 * 0.5 = 0.03, while real time ignores the scale and reaches 0.04.
  EXPECT_NEAR(Time::time(), 0.03, 1e-6);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 0.04, 1e-6);
  EXPECT_EQ(Time::frameCount(), 2);
}

TEST_F(TimeTest, RealStepIsClamped) {
  Time::Advance(3.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
  Time::Advance(-1.0f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.0f);
}

TEST_F(TimeTest, FixedStepIgnoresTheMeasuredTime) {
  Time::SetFixedStep(1.0f / 60.0f);
  Time::Advance(0.5f);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 60.0f);
}

TEST_F(TimeTest, SmoothStepAveragesAndPausesAtOnce) {
  Time::Advance(0.01f);
  Time::Advance(0.03f);
  // The mean of both steps: (0.01 + 0.03) / 2.
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-6f);
  for (int i = 0; i < 10; ++i) Time::Advance(0.02f);
  EXPECT_NEAR(Time::smoothDeltaTime(), 0.02f, 1e-6f);
  Time::SetTimeScale(0.0f);
  Time::Advance(0.02f);
  EXPECT_EQ(Time::smoothDeltaTime(), 0.0f);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
}
