/*
 * Tells the time from the system clock or from one fixed moment held in a shared static, and
 * splits epoch seconds into calendar fields. Readings go through UtcEpochSeconds, which looks at
 * the fixed state first. Local time is the same breakdown as UTC with an offset added.
 */
#include "engine/platform/Clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace eng {
namespace {

struct Fixed {
  bool on = false;
  double epoch = 0;
  std::optional<int64_t> offset;
};

Fixed& F() {
  static Fixed fixed;
  return fixed;
}

// Days since 1970-01-01 -> civil date (proleptic Gregorian), exact for any int64 day.
void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  // Counts from 1 March of year 0, so a leap day falls at the end of a year. Day 0 gives era 4,
  // yoe 369, doy 306 and mp 10, hence 1970-01-01.
  z += 719468;
  // Division truncates toward zero; the shift makes it round down for negative days, which keeps
  // doe in 0..146096.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2 ? 1 : 0));
}

int64_t SystemOffsetAt(int64_t epoch) {
  std::time_t t = static_cast<std::time_t>(epoch);
  std::tm local{};
  // A moment that cannot be converted is treated as having no offset from UTC.
  if (!localtime_r(&t, &local)) return 0;
  return local.tm_gmtoff;
}

void Pad(std::string& out, int value, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, value);
  out += buf;
}

}  // namespace

std::string DateTime::Format(std::string_view p) const {
  std::string out;
  size_t i = 0;
  auto run = [&](char c) {
    size_t n = 0;
    while (i + n < p.size() && p[i + n] == c) ++n;
    return n;
  };
  while (i < p.size()) {
    char c = p[i];
    // A run of one letter is one field: "f" and "fff" both print three digits.
    size_t n = run(c);
    int hour12 = hour % 12 == 0 ? 12 : hour % 12;
    switch (c) {
      case 'y':
        // The two-digit form folds a negative remainder back up, so year -1 prints 99.
        if (n >= 4) Pad(out, year, 4);
        else Pad(out, ((year % 100) + 100) % 100, 2);
        break;
      case 'M': Pad(out, month, n >= 2 ? 2 : 1); break;
      case 'd': Pad(out, day, n >= 2 ? 2 : 1); break;
      case 'H': Pad(out, hour, n >= 2 ? 2 : 1); break;
      case 'h': Pad(out, hour12, n >= 2 ? 2 : 1); break;
      case 'm': Pad(out, minute, n >= 2 ? 2 : 1); break;
      case 's': Pad(out, second, n >= 2 ? 2 : 1); break;
      case 'f': Pad(out, millisecond, 3); break;
      default: out.append(n, c); break;
    }
    i += n;
  }
  return out;
}

double Clock::UtcEpochSeconds() {
  if (F().on) return F().epoch;
  using namespace std::chrono;
  return duration<double>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::UtcEpochSecondsWhole() {
  return static_cast<int64_t>(std::floor(UtcEpochSeconds()));
}

int64_t Clock::LocalOffsetSeconds() {
  if (F().on && F().offset) return *F().offset;
  // The zone is asked about the clock's own moment, so a fixed summer date gets the summer offset.
  return SystemOffsetAt(UtcEpochSecondsWhole());
}

DateTime Clock::UtcNow() { return Breakdown(UtcEpochSeconds(), 0); }

DateTime Clock::LocalNow() { return Breakdown(UtcEpochSeconds(), LocalOffsetSeconds()); }

void Clock::SetFixed(double utcEpochSeconds, std::optional<int64_t> localOffsetSeconds) {
  F() = Fixed{true, utcEpochSeconds, localOffsetSeconds};
}

void Clock::ClearFixed() { F() = Fixed{}; }

DateTime Clock::Breakdown(double epochSeconds, int64_t offsetSeconds) {
  double whole = std::floor(epochSeconds);
  int64_t secs = static_cast<int64_t>(whole) + offsetSeconds;
  // Rounded: 0.9 s is 899.99... ms in binary and should read as 900.
  int ms = static_cast<int>(std::lround((epochSeconds - whole) * 1000.0));
  // A fraction of 0.9996 rounds to 1000; it is held at 999, not carried into the seconds.
  if (ms > 999) ms = 999;
  // Rounds down, so rem stays in 0..86399: -1 second is day -1 with rem 86399, or 23:59:59.
  int64_t days = secs >= 0 ? secs / 86400 : -((-secs + 86399) / 86400);
  int64_t rem = secs - days * 86400;
  DateTime dt;
  CivilFromDays(days, dt.year, dt.month, dt.day);
  dt.hour = static_cast<int>(rem / 3600);
  dt.minute = static_cast<int>(rem % 3600 / 60);
  dt.second = static_cast<int>(rem % 60);
  dt.millisecond = ms;
  // Adding 11 keeps the sum positive for days before 1970: day -1 gives 10 % 7 = 3, a Wednesday.
  dt.weekday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  return dt;
}

}  // namespace eng
