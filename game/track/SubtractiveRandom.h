#pragma once
// The seeded generator behind the ENDLESS track order: Knuth's subtractive generator in the
// Numerical Recipes form (ran3). Every value it yields fixes where a segment goes, so the
// arithmetic below is kept exactly as the track order was defined: 32-bit wrapping integers,
// a 56-entry state whose entry 0 is unused, and a double sample in [0, 1).

#include <array>
#include <cstdint>

class SubtractiveRandom final {
 public:
  explicit SubtractiveRandom(int32_t seed);

  /// A value in [0, 2147483647).
  int32_t Next();
  /// lo when hi - lo < 2, else a value in [lo, hi). Requires hi >= lo.
  int32_t Next(int32_t lo, int32_t hi);
  /// The raw sample in [0, 1).
  double Sample();

 private:
  std::array<int32_t, 56> state_{};
  int inext_ = 0;
  int inextp_ = 31;
};
