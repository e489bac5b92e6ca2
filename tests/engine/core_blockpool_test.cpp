// Recycled blocks for small engine objects: distinct, aligned live blocks, freed blocks
// handed out again, and objects that, once warm, ask the heap for nothing.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <set>
#include <string>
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

// Classes laid out by cache line (alignas(64)) get blocks that start on one, from the pool
// up to its largest block and from the heap beyond it; scene objects are such a class.
TEST(BlockPool, LineAlignedClassesStartOnALine) {
  struct alignas(64) Lines {
    ZORVAN_POOLED_ALLOCATION
    unsigned char bytes[192];
  };
  struct alignas(64) Large {
    ZORVAN_POOLED_ALLOCATION
    unsigned char bytes[2 * eng::BlockPool::MAX_BLOCK];
  };
  std::vector<std::unique_ptr<Lines>> lines;
  std::vector<std::unique_ptr<Large>> large;
  std::vector<std::unique_ptr<eng::GameObject>> objects;
  for (int i = 0; i < 100; ++i) {
    void* odd = eng::BlockPool::Allocate(40);  // other classes in between change nothing
    lines.push_back(std::make_unique<Lines>());
    if (i % 10 == 0) large.push_back(std::make_unique<Large>());
    objects.push_back(eng::Scene::CreateDetached("o"));
    eng::BlockPool::Free(odd, 40);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(lines.back().get()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(large.back().get()) % 64, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(objects.back().get()) % 64, 0u);
  }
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

#if defined(__linux__)
// The "VmFlags" line of the mapping of /proc/self/smaps that holds `p` ("" when none does).
std::string VmFlagsOf(const void* p) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(p);
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    unsigned long lo = 0, hi = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &lo, &hi) == 2 && line.find(':') > line.find(' ')) {
      inside = at >= lo && at < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

// Pooled objects are read by every frame; their memory is asked to be backed by huge pages,
// so the page-table entries of a cold frame are few.
TEST(BlockPool, BlocksComeFromMemoryAdvisedForHugePages) {
  std::ifstream thp("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(thp, modes);
  if (modes.empty() || modes.find("[never]") != std::string::npos) GTEST_SKIP() << "no transparent huge pages here";
  void* p = eng::BlockPool::Allocate(64);
  EXPECT_NE(VmFlagsOf(p).find(" hg"), std::string::npos) << VmFlagsOf(p);
  eng::BlockPool::Free(p, 64);
}
#endif

#if defined(__SANITIZE_ADDRESS__)
// Pooled objects own heap memory (a name, a list); what only a pooled block points at is
// still in use, not leaked.
TEST(BlockPool, HeapMemoryHeldOnlyByPooledBlocksIsNotALeak) {
  std::vector<void**> holders;
  for (int i = 0; i < 64; ++i) {
    auto** holder = static_cast<void**>(eng::BlockPool::Allocate(sizeof(void*)));
    *holder = std::malloc(256);
    holders.push_back(holder);
  }
  EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
  for (void** holder : holders) {
    std::free(*holder);
    eng::BlockPool::Free(holder, sizeof(void*));
  }
}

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
