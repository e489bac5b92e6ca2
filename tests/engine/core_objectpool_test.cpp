// The pool of reusable components: first in, first out; handed back once unless asked
// otherwise; and never handing out an object that was destroyed while it waited, even when a
// new object has taken its address.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Scene.h"

namespace {

struct Piece final : eng::Component {
  int tag = 0;
};

class ObjectPoolTest : public ::testing::Test {
 protected:
  void TearDown() override { eng::Scene::Current().Clear(); }
  Piece* Make(int tag) {
    Piece* p = eng::Scene::Current().CreateObject("piece")->AddComponent<Piece>();
    p->tag = tag;
    return p;
  }
};

TEST_F(ObjectPoolTest, TakesOldestFirstAndGivesOnce) {
  eng::ObjectPool<Piece> pool;
  EXPECT_EQ(pool.Take(), nullptr);
  Piece* a = Make(1);
  Piece* b = Make(2);
  pool.Give(a);
  pool.Give(b);
  pool.Give(a);  // already waiting: not queued twice
  pool.Give(nullptr);
  EXPECT_EQ(pool.size(), 2u);
  EXPECT_TRUE(pool.Holds(a));
  EXPECT_EQ(pool.Take(), a);
  EXPECT_FALSE(pool.Holds(a));
  pool.Give(a);  // back behind b
  EXPECT_EQ(pool.Take(), b);
  EXPECT_EQ(pool.Take(), a);
  EXPECT_TRUE(pool.empty());

  // Append does not ask: the same object may wait twice (the car pool's rule).
  pool.Append(a);
  pool.Append(a);
  EXPECT_EQ(pool.size(), 2u);
}

TEST_F(ObjectPoolTest, TakeFirstSkipsWhatIsNotWantedAndKeepsItsPlace) {
  eng::ObjectPool<Piece> pool;
  std::vector<Piece*> made;
  for (int tag : {1, 2, 3, 2}) {
    made.push_back(Make(tag));
    pool.Give(made.back());
  }
  auto tagged = [](int t) { return [t](const Piece* p) { return p->tag == t; }; };
  EXPECT_EQ(pool.TakeFirst(tagged(2)), made[1]);
  EXPECT_EQ(pool.TakeFirst(tagged(9)), nullptr);
  EXPECT_EQ(pool.size(), 3u);
  EXPECT_EQ(pool.Take(), made[0]);
  EXPECT_EQ(pool.Take(), made[2]);
  EXPECT_EQ(pool.Take(), made[3]);
}

TEST_F(ObjectPoolTest, ObjectsDestroyedWhileWaitingAreNeverHandedOut) {
  eng::ObjectPool<Piece> pool;
  Piece* a = Make(1);
  Piece* b = Make(2);
  pool.Give(a);
  pool.Give(b);
  eng::Scene::Current().DestroyImmediate(a->gameObject());
  EXPECT_EQ(pool.size(), 1u);
  EXPECT_EQ(pool.Take(), b);

  // A whole scene goes while its objects wait (a test's reset, the end of a run): the pool
  // is empty without anyone clearing it, even if new objects take the old addresses.
  pool.Give(b);
  eng::Scene::Current().Clear();
  EXPECT_TRUE(pool.empty());
  std::vector<Piece*> fresh;
  for (int i = 0; i < 64; ++i) fresh.push_back(Make(100 + i));
  for (Piece* p : fresh) EXPECT_FALSE(pool.Holds(p));
  EXPECT_EQ(pool.Take(), nullptr);
  // A new object at a dead entry's address is a new entry, not "already waiting".
  pool.Give(fresh[0]);
  EXPECT_EQ(pool.Take(), fresh[0]);
}

}  // namespace
