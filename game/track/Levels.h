#pragma once
// The level table, read once at start-up. Row k (0-based, after the header) is level k.

#include <string>
#include <string_view>
#include <vector>

#include "game/track/CSVReader.h"
#include "game/track/LevelInfo.h"

class Levels final {
 public:
  static Levels& instance();

  /// Start places a row may name (every start segment has at least this many markers).
  static constexpr int32_t START_PLACES = 6;
  /// Themes a row may name: 0 normal, 1 sand, 2 ice.
  static constexpr int32_t THEME_COUNT = 3;

  std::vector<LevelInfo> levelInfos;

  static const std::vector<LevelInfo>& LevelInfos() { return instance().levelInfos; }
  const LevelInfo& operator[](size_t position) const { return levelInfos.at(position); }

  /// Reads "binaryData/levels" and checks that every track names segment templates of the
  /// catalogue's folders and begins with a start segment. On a broken table, reading stops at
  /// the faulty row, the rows before it are kept, LastError() names the file, the line and the
  /// fault, and the result is false.
  static bool Init();
  /// The same from already split rows, without looking at the segment templates; `source`
  /// names the file in messages.
  static bool Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source);
  /// Checks every read level's segments against the templates the segment cache will hold
  /// (the sixteen catalogue folders); the first fault goes to LastError().
  static bool CheckSegmentNames(const std::string& source);
  /// Line of the table file the level at `position` came from (0 if unknown).
  static int LineOf(size_t position);
  static const std::string& LastError() { return lastError_; }

 private:
  static std::string lastError_;
  std::vector<int> lines_;
};
