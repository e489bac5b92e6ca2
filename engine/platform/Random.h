#pragma once
// The global seeded random generator that gameplay draws from (car colours, reward picks,
// smoke). Its sequence depends only on the seed: the generator (xorshift128, seeded through
// splitmix64) and the mapping to floats and ranges are our own integer arithmetic, so every
// platform and standard library produces the same numbers for the same seed.
//
// Main thread only.

#include <array>
#include <cstdint>

namespace eng {

class Random final {
 public:
  using State = std::array<uint32_t, 4>;

  static void InitState(int32_t seed);
  /// A float in [0, 1], both ends included.
  static float value();
  /// A float in [min, max], both ends included (min may exceed max).
  static float Range(float min, float max);
  /// An integer in [min, maxExclusive). Equal bounds return min; when maxExclusive < min the
  /// result lies in (maxExclusive, min].
  static int32_t Range(int32_t min, int32_t maxExclusive);
  /// The next raw 32-bit output.
  static uint32_t NextUInt();

  /// Saving and restoring the state replays the same numbers.
  static State GetState();
  static void SetState(const State& state);
};

}  // namespace eng
