// The pools' queue: first in, first out across the ring's wrap and its growth.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/RingQueue.h"

namespace {

std::vector<int> Contents(const eng::RingQueue<int>& q) { return std::vector<int>(q.begin(), q.end()); }

TEST(RingQueue, KeepsOrderThroughWrapAndGrowth) {
  eng::RingQueue<int> q;
  std::vector<int> model;
  int next = 0;
  // Take and hand back unevenly, so the front travels round the ring and the ring grows
  // while it is wrapped.
  for (int round = 0; round < 50; ++round) {
    for (int i = 0; i < (round % 7) + 1; ++i) {
      q.push_back(next);
      model.push_back(next++);
    }
    for (int i = 0; i < (round % 5) && !model.empty(); ++i) {
      ASSERT_EQ(q.front(), model.front());
      q.pop_front();
      model.erase(model.begin());
    }
    ASSERT_EQ(Contents(q), model) << "round " << round;
    ASSERT_EQ(q.size(), model.size());
  }
  EXPECT_NE(std::find(q.begin(), q.end(), model.back()), q.end());
  q.clear();
  EXPECT_TRUE(q.empty());
  q.push_back(7);
  EXPECT_EQ(q.front(), 7);
}

}  // namespace
