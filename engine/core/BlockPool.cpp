#include "engine/core/BlockPool.h"

#include <array>
#include <vector>

// Under AddressSanitizer a free block is poisoned, so a use after free is still reported
// (as a use of poisoned memory) while the pool itself is exercised as in a release build.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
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
// a leak checker then sees the pool's chunks as kept, not lost, and any report it makes is a
// real leak. Never destroyed, like the lists.
std::vector<void*>& Chunks() {
  static auto* chunks = new std::vector<void*>();
  return *chunks;
}

// Carves a fresh chunk into blocks of one class and puts them on its list.
void Refill(std::size_t cls) {
  const std::size_t size = (cls + 1) * GRAIN;
  const std::size_t count = CHUNK_BYTES / size < 8 ? 8 : CHUNK_BYTES / size;
  auto* chunk = static_cast<unsigned char*>(::operator new(size * count));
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

std::size_t BlockPool::ChunkCount() { return Chunks().size(); }

std::size_t BlockPool::ChunkBytes() { return g_chunkBytes; }

}  // namespace eng
