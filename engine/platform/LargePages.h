#pragma once
// The heap on 2 MB pages. A race frame 16 ms after the last finds the caches cold, and much
// of its time goes to walking the page tables to hundreds of 4 KB pages of scattered heap
// objects (the cars' lists, the particle pools, the physics world's blocks, the road's
// pieces). From the call on, the C library's heap grows in one large step, and that range is
// marked for transparent huge pages, so what is made afterwards (a race and everything it
// lays) shares a few page-table entries. Memory made before the call keeps its 4 KB pages.
//
// Linux only, where the kernel allows transparent huge pages on request; elsewhere, under
// the sanitizers (whose allocator is not the C library's heap) and when ZORVAN_SMALL_PAGES=1
// is set (to compare), nothing happens. The cost is memory: a 2 MB page is resident as soon
// as one byte of it is touched.

#include <cstddef>

namespace eng::LargePages {

/// Grows the heap by `reserve` bytes now and marks that range for 2 MB pages. Once per run,
/// from the set-up's one thread; returns the bytes marked (0 when nothing was done). 16 MB holds what a race makes as it
/// starts (its objects and the physics world's blocks, which a frame walks) and little of
/// what comes later; a window's drawing caches, say, land above it on 4 KB pages. 64 MB
/// took a little more off the paced frame but held those caches too and cost 8 MB of
/// resident memory in a window, against 2 MB for 16 MB.
std::size_t HeapFromHere(std::size_t reserve = std::size_t{16} << 20);

/// The bytes HeapFromHere marked, without doing anything itself (0 before it ran).
std::size_t HeapMarked();

}  // namespace eng::LargePages
