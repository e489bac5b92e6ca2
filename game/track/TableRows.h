#pragma once
// The row loop the car and level tables share: the table file's rows, the header row skipped,
// every other row handed to the table's own row reader; a row that ends in a carriage return
// or has too few cells is refused before its reader sees it. The first fault stops the loop
// with one message, "<file> line <n>: <what>", said on stderr and kept as the table's error.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "game/track/CSVReader.h"

class TableRows final {
 public:
  /// Reads one row into the table. Returns "" when the row is good, otherwise what is wrong
  /// with it (the loop adds the file and the line).
  using RowReader = std::function<std::string(const CSVReader::NumberedRow& row)>;

  /// The rows of the table file at `resPath`; false with `error` set (and said) when the file
  /// cannot be read.
  static bool ReadFile(const std::string& resPath, std::vector<CSVReader::NumberedRow>& rows,
                       std::string& error);
  /// Hands every row after the header to `read`. Rows need at least `cells` cells; `rowKind`
  /// names them in that message ("a car row needs 5 cells ..."). Stops at the first fault.
  static bool Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source,
                   const char* rowKind, size_t cells, const RowReader& read, std::string& error);
  /// Sets `error` to "<source> line <line>: <what>" (printable), says it, and returns false.
  static bool Fail(const std::string& source, int line, const std::string& what, std::string& error);
};
