#pragma once
// Per-frame durations summarised in fixed memory: an exact mean and a histogram with buckets
// 1% wide for the percentiles. A run of any length (days of frames) costs the same few
// kilobytes, and recording never allocates.

#include <array>
#include <cstdint>

namespace eng {

class FrameTimes final {
 public:
  /// Records one duration in microseconds (negative and NaN count as 0, huge as the top bucket).
  void Add(float us);
  long long count() const { return count_; }
  /// Exact mean of everything recorded; 0 when nothing was.
  double Mean() const;
  /// The duration below which `fraction` (0..1) of the recorded ones lie, to within 1%;
  /// 0 when nothing was recorded.
  double Percentile(double fraction) const;

  // Buckets grow by 1% from MIN_US; below it is bucket 0, above MAX_US the last bucket.
  static constexpr double MIN_US = 0.1;
  static constexpr double MAX_US = 1.0e8;  // 100 s
  static constexpr double RATIO = 1.01;
  static constexpr int BUCKETS = 2084;      // ceil(log(MAX_US / MIN_US) / log(RATIO)) + 1

 private:
  static int BucketOf(double us);
  static double ValueOf(int bucket);

  std::array<uint32_t, BUCKETS> buckets_{};
  long long count_ = 0;
  double sum_ = 0;
};

}  // namespace eng
