#include "engine/app/FrameTimes.h"

#include <algorithm>
#include <cmath>

namespace eng {

int FrameTimes::BucketOf(double us) {
  if (!(us > MIN_US)) return 0;
  if (us >= MAX_US) return BUCKETS - 1;
  int b = 1 + static_cast<int>(std::log(us / MIN_US) / std::log(RATIO));
  return std::clamp(b, 1, BUCKETS - 1);
}

double FrameTimes::ValueOf(int bucket) {
  if (bucket <= 0) return 0.0;
  // The middle of the bucket's range [MIN_US * RATIO^(b-1), MIN_US * RATIO^b).
  return MIN_US * std::pow(RATIO, static_cast<double>(bucket) - 0.5);
}

void FrameTimes::Add(float us) {
  double v = std::isfinite(us) ? std::max(0.0, static_cast<double>(us)) : (us > 0 ? MAX_US : 0.0);
  uint32_t& b = buckets_[static_cast<size_t>(BucketOf(v))];
  if (b != UINT32_MAX) ++b;
  ++count_;
  sum_ += v;
}

double FrameTimes::Mean() const { return count_ ? sum_ / static_cast<double>(count_) : 0.0; }

double FrameTimes::Percentile(double fraction) const {
  if (count_ == 0) return 0.0;
  long long total = 0;
  for (uint32_t b : buckets_) total += b;
  // The same rank the sorted-list form used: index floor(n * fraction), clamped to the last.
  const long long rank =
      std::min(total - 1, static_cast<long long>(static_cast<double>(total) * std::clamp(fraction, 0.0, 1.0)));
  long long seen = 0;
  for (int i = 0; i < BUCKETS; ++i) {
    seen += buckets_[static_cast<size_t>(i)];
    if (seen > rank) return ValueOf(i);
  }
  return ValueOf(BUCKETS - 1);
}

}  // namespace eng
