#pragma once
// The plain records kept in the player profile: one finished ENDLESS run, and the progress
// through one level.

#include <cstdint>
#include <string>

/// One finished ENDLESS run, newest first in the profile's history.
struct DataRecords {
  /// Local date and time the run ended, DATE_FORMAT (12-hour clock, no AM/PM).
  std::string dateStr;
  int64_t score = 0;

  static constexpr const char* DATE_FORMAT = "yyyy-MM-dd hh:mm";
};

/// Progress through one level of the level table; entry i of the profile belongs to level i.
struct LevelRecords {
  explicit LevelRecords(int32_t index = 0) : levelIndex(index) {}

  int32_t levelIndex = 0;
  /// Best finishing place, zero-based; -1 means never passed.
  int32_t levelRank = -1;
  /// Local date and time of the last successful finish, DataRecords::DATE_FORMAT; empty if none.
  std::string levelDataStr;
};
