#include "engine/core/BlockPool.h"

#include <array>
#include <cstdint>
#include <vector>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#define ZORVAN_SLABS 1
#endif

// Under AddressSanitizer a free block is poisoned, so a use after free is still reported
// (as a use of poisoned memory) while the pool itself is exercised as in a release build.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define ZORVAN_POISON(p, n) ASAN_POISON_MEMORY_REGION((p), (n))
#define ZORVAN_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION((p), (n))
#else
#define ZORVAN_POISON(p, n) ((void)(p), (void)(n))
#define ZORVAN_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace eng {

namespace {

constexpr std::size_t GRAIN = 16;  // every block is a multiple of this, so alignment holds
constexpr std::size_t CLASSES = BlockPool::MAX_BLOCK / GRAIN;
constexpr std::size_t CHUNK_BYTES = 16 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

std::size_t ClassOf(std::size_t bytes) { return bytes == 0 ? 0 : (bytes - 1) / GRAIN; }

// Never destroyed: objects freed during static destruction still find their lists.
std::array<FreeBlock*, CLASSES>& FreeLists() {
  static auto* lists = new std::array<FreeBlock*, CLASSES>{};
  return *lists;
}

std::size_t g_chunkBytes = 0;

// Every chunk ever carved, so the memory stays reachable from a global for the whole run:
// a leak checker then sees the pool's chunks as kept, not lost (chunks from the heap, where
// there are no slabs), and any report it makes is a real leak. Never destroyed, like the lists.
std::vector<void*>& Chunks() {
  static auto* chunks = new std::vector<void*>();
  return *chunks;
}

#if defined(ZORVAN_SLABS)
// Chunks are cut from slabs: long runs of address space that the kernel is asked to back
// with 2 MB pages. A race frame reads a few hundred pooled objects spread over megabytes;
// after the 16 ms between two frames their page-table entries are as cold as the objects,
// and with 4 KB pages nearly every object costs a page walk of its own. A slab is reserved,
// not committed: only the pages the pool has reached are memory.
constexpr std::size_t HUGE_PAGE = 2u << 20;
constexpr std::size_t SLAB_BYTES = 16u << 20;

unsigned char* g_slabNext = nullptr;
unsigned char* g_slabEnd = nullptr;

bool NewSlab() {
  void* p = ::mmap(nullptr, SLAB_BYTES + HUGE_PAGE, PROT_READ | PROT_WRITE,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (p == MAP_FAILED) return false;
  // Aligned to a huge page, so every 2 MB of the slab can be one.
  const auto start = (reinterpret_cast<std::uintptr_t>(p) + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  g_slabNext = reinterpret_cast<unsigned char*>(start);
  g_slabEnd = g_slabNext + SLAB_BYTES;
  (void)::madvise(g_slabNext, SLAB_BYTES, MADV_HUGEPAGE);  // a hint; 4 KB pages otherwise
#if defined(__SANITIZE_ADDRESS__)
  // Pooled objects own heap memory (names, lists); the leak checker must look inside.
  __lsan_register_root_region(g_slabNext, SLAB_BYTES);
#endif
  return true;
}
#endif

constexpr std::size_t LINE = BlockPool::LINE;

// Chunks start on a line and blocks are cut at multiples of their size, so a block whose
// size is a multiple of the line starts on one (what AllocateAligned relies on).
void* NewChunk(std::size_t bytes) {
  bytes = (bytes + LINE - 1) & ~(LINE - 1);
#if defined(ZORVAN_SLABS)
  const bool fits = g_slabNext && static_cast<std::size_t>(g_slabEnd - g_slabNext) >= bytes;
  if (bytes <= SLAB_BYTES && (fits || NewSlab())) {
    void* chunk = g_slabNext;
    g_slabNext += bytes;
    return chunk;
  }
#endif
  return ::operator new(bytes, std::align_val_t{LINE});
}

// Carves a fresh chunk into blocks of one class and puts them on its list.
void Refill(std::size_t cls) {
  const std::size_t size = (cls + 1) * GRAIN;
  const std::size_t count = CHUNK_BYTES / size < 8 ? 8 : CHUNK_BYTES / size;
  auto* chunk = static_cast<unsigned char*>(NewChunk(size * count));
  Chunks().push_back(chunk);
  g_chunkBytes += size * count;
  FreeBlock*& head = FreeLists()[cls];
  for (std::size_t i = count; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
    b->next = head;
    ZORVAN_POISON(b, size);
    head = b;
  }
}

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
  if (bytes > MAX_BLOCK) return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  FreeBlock*& head = FreeLists()[cls];
  if (!head) Refill(cls);
  FreeBlock* b = head;
  ZORVAN_UNPOISON(b, (cls + 1) * GRAIN);
  head = b->next;
  return b;
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (bytes > MAX_BLOCK) {
    ::operator delete(block, bytes);
    return;
  }
  const std::size_t cls = ClassOf(bytes);
  auto* b = static_cast<FreeBlock*>(block);
  FreeBlock*& head = FreeLists()[cls];
  b->next = head;
  ZORVAN_POISON(b, (cls + 1) * GRAIN);
  head = b;
}

// A block's size is a multiple of its class's alignment and blocks are cut at multiples of
// their size from chunks that start on a line, so alignments up to a line hold in the pool.
void* BlockPool::AllocateAligned(std::size_t bytes, std::size_t align) {
  if (align <= LINE && bytes <= MAX_BLOCK) return Allocate(bytes);
  return ::operator new(bytes, std::align_val_t{align});
}

void BlockPool::FreeAligned(void* block, std::size_t bytes, std::size_t align) noexcept {
  if (align <= LINE && bytes <= MAX_BLOCK) {
    Free(block, bytes);
    return;
  }
  ::operator delete(block, bytes, std::align_val_t{align});
}

std::size_t BlockPool::ChunkCount() { return Chunks().size(); }

std::size_t BlockPool::ChunkBytes() { return g_chunkBytes; }

}  // namespace eng
