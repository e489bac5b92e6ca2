/*
 * Reads a table file into numbered rows and passes them, one by one, to a callback that interprets
 * the cells. Reading and looping are separate calls, so Load works on rows from any source. Both
 * report failure by returning false with the message in `error`.
 */
#include "game/track/TableRows.h"

#include <iostream>

#include "engine/platform/Printable.h"

bool TableRows::ReadFile(const std::string& resPath, std::vector<CSVReader::NumberedRow>& rows,
                         std::string& error) {
  if (CSVReader::ReadNumbered(resPath, rows)) return true;
  error = eng::Printable(CSVReader::LastError());
  std::cerr << error << "\n";
  return false;
}

bool TableRows::Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source,
                     const char* rowKind, size_t cells, const RowReader& read, std::string& error) {
  error.clear();
  // Row 0 is the header, so a table with no further rows loads as good.
  for (size_t r = 1; r < rows.size(); ++r) {
    const auto& row = rows[r];
    const auto& c = row.cells;
    // A carriage return would end up in the row's last cell (a colour quietly made
    // transparent, a theme number that does not read).
    if (!c.empty() && !c.back().empty() && c.back().back() == '\r')
      return Fail(source, row.line,
                  "the line ends with a carriage return: the tables use line-feed line ends", error);
    // Extra cells are let through to the reader.
    if (c.size() < cells)
      return Fail(source, row.line,
                  std::string(rowKind) + " row needs " + std::to_string(cells) +
                      " cells separated by '|', found " + std::to_string(c.size()),
                  error);
    // Rows before a faulty one have already been read, and nothing here undoes their effect.
    std::string fault = read(row);
    if (!fault.empty()) return Fail(source, row.line, fault, error);
  }
  return true;
}

bool TableRows::Fail(const std::string& source, int line, const std::string& what, std::string& error) {
  error = eng::Printable(source + " line " + std::to_string(line) + ": " + what);
  std::cerr << error << "\n";
  return false;
}
