// Frame durations kept for the run's report: the summary stays accurate and recording costs no
// memory however long the run is.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/app/Application.h"
#include "engine/app/FrameTimes.h"
#include "tests/support/AllocationCounter.h"

namespace {

TEST(FrameTimes, MeanIsExactAndPercentilesWithinOnePercent) {
  eng::FrameTimes t;
  EXPECT_EQ(t.Mean(), 0.0);
  EXPECT_EQ(t.Percentile(0.99), 0.0);
  for (int i = 1; i <= 1000; ++i) t.Add(static_cast<float>(i));
  EXPECT_EQ(t.count(), 1000);
  EXPECT_DOUBLE_EQ(t.Mean(), 500.5);
  struct Case {
    double fraction, expected;
  };
  for (Case c : {Case{0.0, 1}, Case{0.5, 501}, Case{0.99, 991}, Case{1.0, 1000}})
    EXPECT_NEAR(t.Percentile(c.fraction), c.expected, c.expected * 0.01) << c.fraction;

  // One slow frame in a hundred thousand is not the p99; a hundredth of them is.
  eng::FrameTimes spikes;
  for (int i = 0; i < 100000; ++i) spikes.Add(i % 1000 == 0 ? 50000.0f : 300.0f);
  EXPECT_NEAR(spikes.Percentile(0.99), 300.0, 3.0);
  for (int i = 0; i < 2000; ++i) spikes.Add(50000.0f);
  EXPECT_NEAR(spikes.Percentile(0.99), 50000.0, 500.0);
}

TEST(FrameTimes, OddDurationsLandInTheEndBuckets) {
  eng::FrameTimes t;
  t.Add(-5.0f);
  t.Add(std::numeric_limits<float>::quiet_NaN());
  t.Add(0.0f);
  EXPECT_EQ(t.Percentile(1.0), 0.0);
  t.Add(std::numeric_limits<float>::infinity());
  t.Add(3.0e38f);
  EXPECT_EQ(t.count(), 5);
  EXPECT_TRUE(std::isfinite(t.Mean()));
  EXPECT_NEAR(t.Percentile(1.0), eng::FrameTimes::MAX_US, eng::FrameTimes::MAX_US * 0.01);
}

// A long run must not grow the process: once warm, a frame allocates nothing, timing included.
TEST(FrameTimes, LongRunsAllocateNothingPerFrame) {
  eng::AppConfig config;
  config.headless = true;
  eng::Application app(config);
  ASSERT_TRUE(app.Init(nullptr));
  for (int i = 0; i < 100; ++i) app.Frame(1.0f / 60.0f);
  const long long before = alloc_count::Now();
  for (int i = 0; i < 20000; ++i) app.Frame(1.0f / 60.0f);
  EXPECT_EQ(alloc_count::Now() - before, 0);
}

}  // namespace
