/*
 * Turns a text table into rows of unescaped cells and converts single cells to numbers, lists and
 * colours. ReadCSVData goes through ReadNumbered, which loads the text and hands it to Parse; the
 * cell readers stand apart from that path and take one cell at a time. The only shared state is
 * the last load error, which a later success does not clear, so it has meaning only right after a
 * failed read. The number readers report failure by their result and leave the output untouched.
 */
#include "game/track/CSVReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

#include "engine/resources/Resources.h"

std::string CSVReader::lastError_;

namespace {
// A backslash before anything but "n", or at the end of the cell, is kept as it is. The backslash
// itself has no escape: two backslashes and an "n" give one backslash and a line feed.
std::string Unescape(std::string_view cell) {
  std::string out;
  out.reserve(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) {
    if (cell[i] == '\\' && i + 1 < cell.size() && cell[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += cell[i];
    }
  }
  return out;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::vector<CSVReader::NumberedRow> CSVReader::Parse(std::string_view text, int startLine) {
  std::vector<NumberedRow> rows;
  int line = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string_view row = text.substr(pos, end - pos);
    // Empty lines still advance `line`, so the stored number matches the file.
    if (line >= startLine && !row.empty()) {
      NumberedRow r;
      r.line = line + 1;
      size_t cellStart = 0;
      for (;;) {
        size_t bar = row.find('|', cellStart);
        if (bar == std::string_view::npos) {
          // Cells are unescaped only after the split, so a line feed made here cannot start a new
          // row.
          r.cells.push_back(Unescape(row.substr(cellStart)));
          break;
        }
        r.cells.push_back(Unescape(row.substr(cellStart, bar - cellStart)));
        cellStart = bar + 1;
      }
      rows.push_back(std::move(r));
    }
    // Text ending in a line feed gets one more pass with an empty row, which is dropped above.
    if (end == text.size()) break;
    pos = end + 1;
    ++line;
  }
  return rows;
}

bool CSVReader::ReadNumbered(const std::string& resPath, std::vector<NumberedRow>& out,
                             int startLine) {
  std::optional<std::string> text = eng::Resources::LoadText(resPath);
  if (!text) {
    lastError_ = resPath + ": the table cannot be loaded";
    if (!eng::Resources::LastError().empty()) lastError_ += " (" + eng::Resources::LastError() + ")";
    out.clear();
    return false;
  }
  out = Parse(*text, startLine);
  return true;
}

std::vector<CSVReader::Row> CSVReader::ReadCSVData(const std::string& resPath, int startLine) {
  std::vector<NumberedRow> numbered;
  std::vector<Row> rows;
  if (!ReadNumbered(resPath, numbered, startLine)) return rows;
  rows.reserve(numbered.size());
  for (auto& r : numbered) rows.push_back(std::move(r.cells));
  return rows;
}

bool CSVReader::ReadNumber(const std::string& cell, int32_t& out) {
  std::string s(Trim(cell));
  if (s.empty()) return false;
  for (char c : s) {
    // strtod would also take hexadecimal, "inf" and "nan": the tables hold decimals only.
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
      return false;
  }
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(s.c_str(), &end);
  // strtod stops at the first character it cannot use, so "1-2" passes the character filter but
  // fails here, as does "1e999" for its range.
  if (end != s.c_str() + s.size() || errno == ERANGE || !std::isfinite(v)) return false;
  double t = std::trunc(v);
  // The range is tested before the cast, which would be undefined for a value that does not fit,
  // and after truncation, so "2147483647.9" still gives 2147483647.
  if (t < -2147483648.0 || t > 2147483647.0) return false;
  out = static_cast<int32_t>(t);
  return true;
}

bool CSVReader::ReadWholeNumber(const std::string& cell, int32_t& out) {
  std::string_view s = Trim(cell);
  size_t i = 0;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) i = 1;
  if (i >= s.size()) return false;
  int64_t v = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    v = v * 10 + (s[i] - '0');
    // Checking at each digit keeps `v` from overflowing however long the cell is. 2147483648 is
    // let through because it is valid after a minus sign; the test below refuses it without one.
    if (v > 2147483648LL) return false;
  }
  if (s[0] == '-') v = -v;
  if (v > 2147483647LL) return false;
  out = static_cast<int32_t>(v);
  return true;
}

std::vector<std::string> CSVReader::SplitList(const std::string& cell) {
  std::vector<std::string> items;
  size_t start = 0;
  for (;;) {
    size_t sep = cell.find(" - ", start);
    // Only a dash with a space on both sides separates, so "-3 - 4" gives "-3" and "4". An empty
    // cell gives one empty item, not an empty list.
    if (sep == std::string::npos) {
      items.push_back(cell.substr(start));
      return items;
    }
    items.push_back(cell.substr(start, sep - start));
    start = sep + 3;
  }
}

eng::Color CSVReader::ReadColor(const std::string& cell) {
  std::string_view s = Trim(cell);
  if (s.empty() || s[0] != '#') return eng::Color::Clear();
  s.remove_prefix(1);
  for (char c : s)
    if (HexDigit(c) < 0) return eng::Color::Clear();
  float ch[4] = {0, 0, 0, 1};
  if (s.size() == 3 || s.size() == 4) {
    // Times 17 doubles the digit: "8" becomes 136, the same as "88". Without an alpha digit, ch[3]
    // keeps its 1 and the colour is opaque.
    for (size_t i = 0; i < s.size(); ++i) ch[i] = (HexDigit(s[i]) * 17) / 255.0f;
  } else if (s.size() == 6 || s.size() == 8) {
    for (size_t i = 0; i < s.size() / 2; ++i)
      ch[i] = (HexDigit(s[2 * i]) * 16 + HexDigit(s[2 * i + 1])) / 255.0f;
  } else {
    return eng::Color::Clear();
  }
  return {ch[0], ch[1], ch[2], ch[3]};
}

const std::string& CSVReader::LastError() { return lastError_; }
