#pragma once
// Durations of single frames for a benchmark's median and percentiles, kept in room reserved
// up front, so recording them allocates nothing while a benchmark counts allocations. Past
// the room only the mean goes on counting.

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

class FrameSamples final {
 public:
  explicit FrameSamples(size_t room) { us_.reserve(room); }
  void Add(double us) {
    if (us_.size() < us_.capacity()) us_.push_back(us);
    sum_ += us;
    ++n_;
  }
  double Mean() const { return n_ ? sum_ / static_cast<double>(n_) : 0.0; }
  /// The duration below which the fraction `q` (0..1) of the kept ones lie.
  double Quantile(double q) {
    if (us_.empty()) return 0.0;
    auto at = us_.begin() + static_cast<std::ptrdiff_t>(q * static_cast<double>(us_.size() - 1));
    std::nth_element(us_.begin(), at, us_.end());
    return *at;
  }
  long long count() const { return n_; }

 private:
  std::vector<double> us_;
  double sum_ = 0.0;
  long long n_ = 0;
};

}  // namespace bench
