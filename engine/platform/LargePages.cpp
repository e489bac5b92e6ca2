#include "engine/platform/LargePages.h"

#include <cstdlib>
#include <cstring>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__) && \
    !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__) && defined(__GLIBC__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#define ZORVAN_LARGE_HEAP 1
#endif

namespace eng::LargePages {

#if defined(ZORVAN_LARGE_HEAP)
namespace {

constexpr std::uintptr_t HUGE_PAGE = std::uintptr_t{2} << 20;
// Below the C library's threshold for giving a block its own mapping, so these come from
// the heap and make it grow.
constexpr std::size_t PROBE_BLOCK = 120u << 10;
constexpr int PROBE_BLOCKS = 256;

std::uintptr_t Break() { return reinterpret_cast<std::uintptr_t>(::sbrk(0)); }

std::size_t Mark(std::size_t reserve) {
  const char* off = std::getenv("ZORVAN_SMALL_PAGES");
  if (off && std::strcmp(off, "1") == 0) return 0;
  // The heap then grows `reserve` beyond each request, so the range below is in the heap's
  // mapping before anything touches it: a page is only made 2 MB when its whole aligned
  // range is mapped at the first touch. (It also keeps that much when it shrinks.)
  if (::mallopt(M_TOP_PAD, static_cast<int>(reserve)) != 1) return 0;
  const std::uintptr_t before = Break();
  // Free room inside the heap serves requests first; take blocks until it has to grow.
  void* probes[PROBE_BLOCKS] = {};
  std::uintptr_t after = before;
  for (int i = 0; i < PROBE_BLOCKS && after == before; ++i) {
    probes[i] = std::malloc(PROBE_BLOCK);
    after = Break();
  }
  for (void* p : probes) std::free(p);
  const std::uintptr_t from = (before + HUGE_PAGE - 1) & ~(HUGE_PAGE - 1);
  const std::uintptr_t to = after & ~(HUGE_PAGE - 1);
  if (to <= from) return 0;
  // A hint: with transparent huge pages off, the heap simply keeps its 4 KB pages.
  if (::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE) != 0) return 0;
  return to - from;
}

bool g_tried = false;
std::size_t g_marked = 0;

}  // namespace

std::size_t HeapFromHere(std::size_t reserve) {
  if (!g_tried) {
    g_tried = true;
    g_marked = Mark(reserve);
  }
  return g_marked;
}

std::size_t HeapMarked() { return g_marked; }
#else
std::size_t HeapFromHere(std::size_t) { return 0; }
std::size_t HeapMarked() { return 0; }
#endif

}  // namespace eng::LargePages
