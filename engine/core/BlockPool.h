#pragma once
// Recycled memory for the small objects a running game makes and drops all the time: scene
// objects, components, their lists and life tokens (a sound effect is one object with two
// components, made and destroyed within a second or two). Freed blocks go on a free list per
// size class and are handed out again, so once a race has warmed the lists, making such an
// object asks the heap for nothing. Memory is kept for the whole run, never given back. On
// Linux the blocks are cut from slabs backed by 2 MB pages where the kernel allows, so the
// objects a frame walks share a few page-table entries.
//
// Main thread only, like the scene. Under AddressSanitizer free blocks are poisoned, so a
// use after free is still caught.

#include <cstddef>
#include <new>

namespace eng {

class BlockPool final {
 public:
  /// Blocks up to this size are recycled; larger ones come from the heap.
  static constexpr std::size_t MAX_BLOCK = 1024;

  /// Pooled blocks whose size is a multiple of this start on a multiple of it.
  static constexpr std::size_t LINE = 64;

  static void* Allocate(std::size_t bytes);
  /// `bytes` must be the size given to Allocate.
  static void Free(void* block, std::size_t bytes) noexcept;
  /// For over-aligned classes: `bytes` is a multiple of `align`, which is at most LINE
  /// (larger alignments, or blocks too large for the pool, come from the heap).
  static void* AllocateAligned(std::size_t bytes, std::size_t align);
  static void FreeAligned(void* block, std::size_t bytes, std::size_t align) noexcept;

  /// Chunks carved so far and their bytes: how much the pool holds (a long run must level off).
  static std::size_t ChunkCount();
  static std::size_t ChunkBytes();
};

/// A standard allocator over BlockPool, for containers and shared tokens of pooled objects.
template <class T>
struct PoolAllocator {
  using value_type = T;
  PoolAllocator() noexcept = default;
  template <class U>
  PoolAllocator(const PoolAllocator<U>&) noexcept {}
  T* allocate(std::size_t n) { return static_cast<T*>(BlockPool::Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { BlockPool::Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const PoolAllocator<U>&) const noexcept { return true; }
};

/// Gives a class (and every class derived from it) pooled operator new and delete. A class
/// may ask for alignment up to BlockPool::LINE (alignas(64)): its size is then a multiple of
/// the line and its blocks start on one.
#define ZORVAN_POOLED_ALLOCATION                                                                  \
  static void* operator new(std::size_t bytes) { return ::eng::BlockPool::Allocate(bytes); }      \
  static void* operator new(std::size_t bytes, std::align_val_t align) {                          \
    return ::eng::BlockPool::AllocateAligned(bytes, static_cast<std::size_t>(align));             \
  }                                                                                               \
  static void operator delete(void* block, std::size_t bytes) noexcept {                          \
    ::eng::BlockPool::Free(block, bytes);                                                         \
  }                                                                                               \
  static void operator delete(void* block, std::size_t bytes, std::align_val_t align) noexcept { \
    ::eng::BlockPool::FreeAligned(block, bytes, static_cast<std::size_t>(align));                 \
  }

}  // namespace eng
