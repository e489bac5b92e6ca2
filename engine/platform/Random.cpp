#include "engine/platform/Random.h"

namespace eng {
namespace {

constexpr uint64_t SplitMix64(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

constexpr Random::State Seeded(int32_t seed) {
  uint64_t x = static_cast<uint64_t>(static_cast<int64_t>(seed));
  uint64_t a = SplitMix64(x);
  uint64_t b = SplitMix64(x);
  Random::State s{static_cast<uint32_t>(a), static_cast<uint32_t>(a >> 32),
                  static_cast<uint32_t>(b), static_cast<uint32_t>(b >> 32)};
  if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;  // xorshift must never hold an all-zero state
  return s;
}

// Before any InitState the generator runs as if seeded with 0.
constinit Random::State gState = Seeded(0);

// 2^23 - 1: the largest value drawn for value(), so that 1.0 itself can come out.
constexpr uint32_t FLOAT_STEPS = (1u << 23) - 1;

}  // namespace

void Random::InitState(int32_t seed) { gState = Seeded(seed); }

uint32_t Random::NextUInt() {
  State& s = gState;
  uint32_t t = s[0] ^ (s[0] << 11);
  s[0] = s[1];
  s[1] = s[2];
  s[2] = s[3];
  s[3] = (s[3] ^ (s[3] >> 19)) ^ (t ^ (t >> 8));
  return s[3];
}

float Random::value() {
  // 23 bits fit a float's mantissa exactly, and the division is exactly rounded IEEE.
  // The top 23 bits: xorshift's high bits are its best.
  return static_cast<float>(NextUInt() >> 9) / static_cast<float>(FLOAT_STEPS);
}

float Random::Range(float min, float max) {
  // Separate statements so no compiler fuses these into one multiply-add, which would round
  // differently on machines that have one.
  float t = value();
  float span = max - min;
  float scaled = t * span;
  return min + scaled;
}

int32_t Random::Range(int32_t min, int32_t maxExclusive) {
  if (min == maxExclusive) return min;
  int64_t lo = min < maxExclusive ? min : static_cast<int64_t>(maxExclusive) + 1;
  int64_t hi = min < maxExclusive ? static_cast<int64_t>(maxExclusive) - 1 : min;
  uint64_t count = static_cast<uint64_t>(hi - lo + 1);
  // Multiply-shift maps 32 random bits onto [0, count) with integer arithmetic only.
  uint64_t pick = (static_cast<uint64_t>(NextUInt()) * count) >> 32;
  return static_cast<int32_t>(lo + static_cast<int64_t>(pick));
}

Random::State Random::GetState() { return gState; }

void Random::SetState(const State& state) {
  gState = state;
  if ((gState[0] | gState[1] | gState[2] | gState[3]) == 0) gState[0] = 1;
}

}  // namespace eng
