#pragma once
// Counts every C++ heap allocation of the program that includes this header. Include it in
// exactly one file of a test or benchmark program: it replaces the global allocation
// functions (malloc underneath both new and delete, so the pairing holds whatever GCC infers).

#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace alloc_count {
/// Allocations so far.
inline std::atomic<long long> total{0};
/// Called on every counted allocation when set (a benchmark's allocation trace).
inline void (*onAllocation)() = nullptr;

inline long long Now() { return total.load(std::memory_order_relaxed); }

inline void* Take(std::size_t n) noexcept {
  total.fetch_add(1, std::memory_order_relaxed);
  if (onAllocation) onAllocation();
  return std::malloc(n ? n : 1);
}
}  // namespace alloc_count

void* operator new(std::size_t n) {
  if (void* p = alloc_count::Take(n)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return alloc_count::Take(n); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return alloc_count::Take(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
