/*
 * Spreads the seed over entries 1 to 55 of `state_`, then makes each sample by subtracting one
 * entry from another, storing the difference over the first and scaling it. Both Next overloads
 * draw through Sample, so they share one sequence. An extra draw by either therefore shifts what
 * the other returns afterwards.
 */
#include "game/track/SubtractiveRandom.h"

#include <cassert>

namespace {
constexpr int32_t MBIG = 2147483647;
constexpr int32_t MSEED = 161803398;
constexpr double INV_MBIG = 1.0 / 2147483647.0;

// Signed 32-bit arithmetic that wraps instead of overflowing (the defined behaviour of the
// original integer type, and no undefined behaviour for the sanitizers).
int32_t WrapSub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
}  // namespace

SubtractiveRandom::SubtractiveRandom(int32_t seed) {
  // |INT32_MIN| stays INT32_MIN, as two's complement negation does.
  int32_t absSeed = seed < 0 ? WrapSub(0, seed) : seed;
  int32_t mj = WrapSub(MSEED, absSeed);
  state_[55] = mj;
  int32_t mk = 1;
  // 21 and 55 share no factor, so `ii` visits 1 to 54 once each, beginning 21, 42, 8.
  for (int i = 1; i < 55; ++i) {
    int ii = (21 * i) % 55;
    state_[ii] = mk;
    mk = WrapSub(mj, mk);
    if (mk < 0) mk = WrapAdd(mk, MBIG);
    mj = state_[ii];
  }
  for (int k = 1; k < 5; ++k) {
    for (int i = 1; i < 56; ++i) {
      state_[i] = WrapSub(state_[i], state_[1 + (i + 30) % 55]);
      if (state_[i] < 0) state_[i] = WrapAdd(state_[i], MBIG);
    }
  }
  inext_ = 0;
  inextp_ = 31;
}

double SubtractiveRandom::Sample() {
  // The first draw uses entries 1 and 32; both indices wrap from 55 to 1.
  if (++inext_ >= 56) inext_ = 1;
  if (++inextp_ >= 56) inextp_ = 1;
  int32_t r = WrapSub(state_[inext_], state_[inextp_]);
  if (r < 0) r = WrapAdd(r, MBIG);
  state_[inext_] = r;
  return r * INV_MBIG;
}

int32_t SubtractiveRandom::Next() { return static_cast<int32_t>(Sample() * 2147483647.0); }

int32_t SubtractiveRandom::Next(int32_t lo, int32_t hi) {
  assert(hi >= lo);
  uint32_t d = static_cast<uint32_t>(hi) - static_cast<uint32_t>(lo);
  // Returns without drawing, so the sequence does not advance.
  if (d < 2) return lo;
  // For Next(-5, 5), d is 10; a sample of 0.37 gives step 3 and the result -2.
  uint32_t step = static_cast<uint32_t>(Sample() * static_cast<double>(d));
  return static_cast<int32_t>(static_cast<uint32_t>(lo) + step);
}
