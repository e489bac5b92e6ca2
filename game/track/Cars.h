#pragma once
// The car table, read once at start-up after the level table.

#include <string>
#include <string_view>
#include <vector>

#include "game/track/CSVReader.h"
#include "game/track/CarInfo.h"
#include "game/track/LevelInfo.h"

class Cars final {
 public:
  static Cars& instance();

  /// Rows keep their addresses until the next Init/Load: cars hold CarInfo* into this list.
  std::vector<CarInfo> carInfos;

  static const std::vector<CarInfo>& CarInfos() { return instance().carInfos; }
  const CarInfo& operator[](size_t position) const { return carInfos.at(position); }
  /// The first row whose code equals `carCode` exactly (case-sensitive), or nullptr.
  const CarInfo* operator[](std::string_view carCode) const;
  /// Position of the row with this code, or -1.
  int IndexOf(std::string_view carCode) const;

  /// Reads "binaryData/cars", then checks that every opponent of the level table (read
  /// before) names a car of it; on a broken table stops at the faulty row with a message
  /// naming the file, the line and the fault, and returns false.
  static bool Init();
  /// Every car code of `levels` is in the car table; otherwise LastError() names the level
  /// table's line and the code.
  static bool CheckLevelCars(const std::vector<LevelInfo>& levels, const std::string& levelSource);
  static bool Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source);
  static const std::string& LastError() { return lastError_; }

 private:
  static std::string lastError_;
};
