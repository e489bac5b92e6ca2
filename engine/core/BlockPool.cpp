#include "engine/core/BlockPool.h"

#include <array>

#if defined(__SANITIZE_ADDRESS__)
#define ZORVAN_POOL_PASSTHROUGH 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZORVAN_POOL_PASSTHROUGH 1
#endif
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

// Carves a fresh chunk into blocks of one class and puts them on its list.
void Refill(std::size_t cls) {
  const std::size_t size = (cls + 1) * GRAIN;
  const std::size_t count = CHUNK_BYTES / size < 8 ? 8 : CHUNK_BYTES / size;
  auto* chunk = static_cast<unsigned char*>(::operator new(size * count));
  FreeBlock*& head = FreeLists()[cls];
  for (std::size_t i = count; i-- > 0;) {
    auto* b = reinterpret_cast<FreeBlock*>(chunk + i * size);
    b->next = head;
    head = b;
  }
}

}  // namespace

void* BlockPool::Allocate(std::size_t bytes) {
#ifdef ZORVAN_POOL_PASSTHROUGH
  return ::operator new(bytes);
#else
  if (bytes > MAX_BLOCK) return ::operator new(bytes);
  const std::size_t cls = ClassOf(bytes);
  FreeBlock*& head = FreeLists()[cls];
  if (!head) Refill(cls);
  FreeBlock* b = head;
  head = b->next;
  return b;
#endif
}

void BlockPool::Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
#ifdef ZORVAN_POOL_PASSTHROUGH
  ::operator delete(block, bytes);
#else
  if (bytes > MAX_BLOCK) {
    ::operator delete(block, bytes);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  FreeBlock*& head = FreeLists()[ClassOf(bytes)];
  b->next = head;
  head = b;
#endif
}

}  // namespace eng
