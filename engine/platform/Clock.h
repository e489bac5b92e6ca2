#pragma once
// The wall clocks: UTC and local time, as epoch seconds and as a broken-down date. Game code
// that stamps records or counts days asks here, never the OS, so tests can fix the time.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace eng {

/// A broken-down date and time. month 1-12, day 1-31, hour 0-23, weekday 0 = Sunday.
struct DateTime {
  int year = 1970;
  int month = 1;
  int day = 1;
  int hour = 0;
  int minute = 0;
  int second = 0;
  int millisecond = 0;
  int weekday = 4;

  /// Formats with the patterns yyyy, yy, MM, M, dd, d, HH, H, hh, h (12-hour clock, 12 for
  /// noon and midnight), mm, ss, fff; every other character is copied as it stands.
  std::string Format(std::string_view pattern) const;
  bool SameDay(const DateTime& other) const {
    return year == other.year && month == other.month && day == other.day;
  }
};

class Clock final {
 public:
  /// Seconds since 1970-01-01 00:00:00 UTC, with the fraction.
  static double UtcEpochSeconds();
  /// Whole seconds since the epoch, the fraction dropped (rounded toward minus infinity).
  static int64_t UtcEpochSecondsWhole();
  static DateTime UtcNow();
  static DateTime LocalNow();
  /// The local clock's offset from UTC at the current moment, in seconds.
  static int64_t LocalOffsetSeconds();

  /// Fixes the clock (tests). `localOffsetSeconds` is the local zone's offset from UTC
  /// while the clock is fixed; nullopt uses the system's zone rules.
  static void SetFixed(double utcEpochSeconds, std::optional<int64_t> localOffsetSeconds = 0);
  static void ClearFixed();

  /// The date of an epoch-seconds moment shifted by an offset (no zone rules applied).
  static DateTime Breakdown(double epochSeconds, int64_t offsetSeconds = 0);
};

}  // namespace eng
