// Recycled blocks for small engine objects: distinct, aligned live blocks, freed blocks
// handed out again, and objects that, once warm, ask the heap for nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "engine/core/BlockPool.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "tests/support/AllocationCounter.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif


namespace {

TEST(BlockPool, LiveBlocksAreDistinctAlignedAndWritable) {
  std::vector<std::pair<void*, size_t>> live;
  std::set<uintptr_t> seen;
  for (size_t size : {1u, 15u, 16u, 17u, 100u, 1024u, 5000u}) {
    for (int i = 0; i < 50; ++i) {
      void* p = eng::BlockPool::Allocate(size);
      ASSERT_NE(p, nullptr);
      EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 16, 0u) << size;
      EXPECT_TRUE(seen.insert(reinterpret_cast<uintptr_t>(p)).second) << "block handed out twice";
      std::memset(p, 0xAB, size);
      live.emplace_back(p, size);
    }
  }
  for (auto [p, size] : live) eng::BlockPool::Free(p, size);
}

TEST(BlockPool, FreedBlocksOfASizeAreReused) {
  void* a = eng::BlockPool::Allocate(48);
  eng::BlockPool::Free(a, 48);
  void* b = eng::BlockPool::Allocate(40);  // same 48-byte class
  EXPECT_EQ(a, b);
  eng::BlockPool::Free(b, 40);
}

TEST(BlockPool, ObjectsMadeAndDroppedOnceWarmAskTheHeapForNothing) {
  struct Probe : eng::Component {};
  eng::Scene& scene = eng::Scene::Current();
  scene.Clear();
  // A sound effect's life: an object under a parent, a component, a life token, destroyed.
  eng::GameObject* parent = scene.CreateObject("sfx");
  auto round = [&] {
    for (int i = 0; i < 20; ++i) {
      eng::GameObject* g = scene.CreateObject("fx", parent);
      g->AddComponent<Probe>();
      auto token = g->LifeToken();
      scene.Destroy(g);
    }
    scene.Flush();
  };
  round();  // warms the pools and the scene's lists (its two destroy lists take turns)
  round();
  long long before = alloc_count::Now();
  round();
  EXPECT_EQ(alloc_count::Now() - before, 0);
  scene.Clear();
}

#if defined(__SANITIZE_ADDRESS__)
// The pool keeps its chunks for the whole run: the leak checker must see them as kept, so
// that whatever it does report is a real leak.
TEST(BlockPool, ChunksAreNeverReportedAsLeaks) {
  for (size_t size : {16u, 48u, 200u, 1000u}) {
    std::vector<void*> blocks;
    for (int i = 0; i < 400; ++i) blocks.push_back(eng::BlockPool::Allocate(size));
    // Freed in an order that leaves no free-list pointer at any chunk's start.
    for (size_t i = blocks.size(); i-- > 0;)
      if (i % 2 == 0) eng::BlockPool::Free(blocks[i], size);
    for (size_t i = 0; i < blocks.size(); ++i)
      if (i % 2 == 1) eng::BlockPool::Free(blocks[i], size);
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}

TEST(BlockPoolDeathTest, AUseAfterFreeIsStillCaught) {
  auto touchFreed = [] {
    auto* p = static_cast<volatile char*>(eng::BlockPool::Allocate(64));
    eng::BlockPool::Free(const_cast<char*>(p), 64);
    p[3] = 1;
  };
  EXPECT_DEATH(touchFreed(), "use-after-poison");
}
#endif

}  // namespace
