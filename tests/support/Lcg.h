#pragma once
// A small linear congruential generator for tests that want the same "random" cases on every
// machine and every run (the standard library's distributions differ between libraries).

#include <cstdint>

struct Lcg {
  uint32_t s;
  /// The next number in [0, 1).
  float Next() {
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 16777216.0f;
  }
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }
};
