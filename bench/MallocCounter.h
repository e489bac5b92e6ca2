#pragma once
// Counts every heap allocation of the benchmark program that includes this header, at the C
// level: malloc, calloc, realloc and the aligned forms, so Box2D's, SDL's and the C library's
// own allocations count as much as operator new (which calls malloc underneath). Include it in
// exactly one file of a benchmark program.
//
// Plain builds define the allocation functions in the program, which takes them over from the
// C library for every library it loads, and pass the call on to glibc's own allocator. Under
// AddressSanitizer the sanitizer owns malloc; its allocation hook counts instead.

#include <atomic>
#include <cstddef>

namespace malloc_count {
/// Allocations so far.
inline std::atomic<long long> total{0};
/// Called on every counted allocation when set (a benchmark's allocation trace). It may not
/// allocate itself unless it switches itself off first.
inline void (*onAllocation)() = nullptr;

inline long long Now() { return total.load(std::memory_order_relaxed); }

inline void Count() {
  total.fetch_add(1, std::memory_order_relaxed);
  if (onAllocation) onAllocation();
}
}  // namespace malloc_count

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)

// From the sanitizer runtime (sanitizer/allocator_interface.h, not always installed).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, size_t),
                                                         void (*onFree)(const volatile void*));

namespace malloc_count {
inline void OnMalloc(const volatile void*, size_t) { Count(); }
inline void OnFree(const volatile void*) {}
inline const int installed = __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}  // namespace malloc_count

#else

extern "C" {
void* __libc_malloc(size_t) noexcept;
void* __libc_calloc(size_t, size_t) noexcept;
void* __libc_realloc(void*, size_t) noexcept;
void* __libc_memalign(size_t, size_t) noexcept;
void* __libc_valloc(size_t) noexcept;
void* __libc_pvalloc(size_t) noexcept;
void __libc_free(void*) noexcept;

void* malloc(size_t n) noexcept {
  malloc_count::Count();
  return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) noexcept {
  malloc_count::Count();
  return __libc_calloc(n, size);
}
// A realloc that keeps the block in place is still a trip into the allocator: counted.
void* realloc(void* p, size_t n) noexcept {
  malloc_count::Count();
  return __libc_realloc(p, n);
}
void* memalign(size_t align, size_t n) noexcept {
  malloc_count::Count();
  return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) noexcept {
  malloc_count::Count();
  return __libc_memalign(align, n);
}
int posix_memalign(void** out, size_t align, size_t n) noexcept {
  if (align % sizeof(void*) != 0 || (align & (align - 1)) != 0) return 22;  // EINVAL
  malloc_count::Count();
  void* p = __libc_memalign(align, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void* valloc(size_t n) noexcept {
  malloc_count::Count();
  return __libc_valloc(n);
}
void* pvalloc(size_t n) noexcept {
  malloc_count::Count();
  return __libc_pvalloc(n);
}
void free(void* p) noexcept { __libc_free(p); }
}

#endif
