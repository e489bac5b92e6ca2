#pragma once
// The car table, read once at start-up after the level table.

#include <string>
#include <string_view>
#include <vector>

#include "game/track/CSVReader.h"
#include "game/track/CarInfo.h"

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

  /// Reads "binaryData/cars"; on a broken table stops at the faulty row with a message naming
  /// the file, the line and the fault, and returns false.
  static bool Init();
  static bool Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source);
  static const std::string& LastError() { return lastError_; }

 private:
  static std::string lastError_;
};
