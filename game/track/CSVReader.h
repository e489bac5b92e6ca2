#pragma once
// Reader of the game's text tables: rows split at line feeds (empty rows skipped), cells split
// at every "|" (no quoting), and "\n" written as backslash-n inside a cell turned into a line
// feed. Also the cell readers the tables share: numbers, whole numbers, " - " lists, colours.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class CSVReader final {
 public:
  using Row = std::vector<std::string>;

  /// A row with the 1-based line of the file it came from, for error messages.
  struct NumberedRow {
    int line = 0;
    Row cells;
  };

  /// Rows of the text resource at resPath; lines before startLine (0-based, empty lines
  /// counted) are not read. A missing resource gives no rows and sets LastError().
  static std::vector<Row> ReadCSVData(const std::string& resPath, int startLine = 0);
  /// The same, keeping line numbers. Returns false (and sets LastError()) when the resource
  /// cannot be loaded.
  static bool ReadNumbered(const std::string& resPath, std::vector<NumberedRow>& out,
                           int startLine = 0);
  static std::vector<NumberedRow> Parse(std::string_view text, int startLine = 0);

  /// A decimal number truncated toward zero to 32 bits ("3.9" gives 3). False when the cell
  /// is not a number or does not fit.
  static bool ReadNumber(const std::string& cell, int32_t& out);
  /// A plain whole number (optional sign and digits only).
  static bool ReadWholeNumber(const std::string& cell, int32_t& out);
  /// Items separated by " - "; empty items are kept.
  static std::vector<std::string> SplitList(const std::string& cell);
  /// "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA"; anything else gives transparent black.
  static eng::Color ReadColor(const std::string& cell);

  static const std::string& LastError();

 private:
  static std::string lastError_;
};
