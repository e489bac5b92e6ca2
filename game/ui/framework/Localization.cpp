/*
 * Picks the language from the device, loads the string table and answers text lookups for the
 * current language. Init sets curIndex and then passes the parsed rows to Load, which fills langs
 * from the header and langData with one text list per key. Lookups and switchLang work on that
 * shared instance, so until a table is loaded they give defaults or refuse. Format and FormatInto
 * are independent of it and only fill numbered placeholders in a pattern.
 */
#include "game/ui/framework/Localization.h"

#include <array>
#include <iostream>

#include "engine/app/RunReport.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "game/bridge/PellixNative.h"
#include "game/persistence/Storage.h"
#include "game/track/Res.h"
#include "engine/platform/Printable.h"

namespace {

// Codes tested against the device language, row by row and left to right within a row; the
// first match gives the row's language index.
struct LanguageCodes {
  // Also the position of the language's text in a table row, not counting the key cell.
  int32_t index;
  std::array<const char*, 2> iphone;   // nullptr marks an unused slot
  std::array<const char*, 2> android;
};

constexpr std::array<LanguageCodes, Localization::LANGUAGE_COUNT> LANGUAGE_TABLE{{
    {Localization::ENGLISH, {"en", nullptr}, {"en", nullptr}},
    {Localization::FRENCH, {"fr", nullptr}, {"fr", nullptr}},
    {Localization::GERMAN, {"de", nullptr}, {"de", nullptr}},
    {Localization::ITALIAN, {"it", nullptr}, {"it", nullptr}},
    {Localization::SPANISH, {"es", nullptr}, {"es", nullptr}},
    {Localization::PORTUGUESE, {"pt", nullptr}, {"pt", nullptr}},
    {Localization::JAPANESE, {"ja", nullptr}, {"ja", nullptr}},
    {Localization::KOREAN, {"ko", nullptr}, {"ko", nullptr}},
    // Android has reported Simplified Chinese both as zh_CH and zh_CN.
    {Localization::CHINESE_SIMPLIFIED, {"zh-Hans", nullptr}, {"zh_CH", "zh_CN"}},
    {Localization::CHINESE_TRADITIONAL, {"zh-HK", "zh-Hant"}, {"zh_TW", "zh_HK"}},
    {Localization::RUSSIAN, {"ru", nullptr}, {"ru", nullptr}},
    // Java's Locale still names Indonesian by its old code "in".
    {Localization::INDONESIAN, {"id", nullptr}, {"in", nullptr}},
}};

// The device language as the host platform reports it, e.g. en_US on Android or zh-Hans-CN
// on iPhone; the empty text without a native plugin.
std::string DeviceLanguage() { return PellixNative::invokeNative(PellixNative::IN_LANGUAGE, ""); }

bool IsIphonePlatform() { return eng::Platform::Current() == eng::RuntimePlatform::IPhonePlayer; }

// The separator keeps a code from matching a longer word: "en" matches "en_US" because "en_"
// occurs in it, but does not match "eng".
bool Matches(const std::string& text, const std::string& head, char separator) {
  if (text == head) return true;
  std::string withSep = head;
  withSep += separator;
  return text.find(withSep) != std::string::npos;
}

// The file behind the table resource, so that messages name what the author must open.
std::string TableFile() {
  // When no file is found the resource name stands in, so a message still says which table is
  // meant.
  auto file = eng::Resources::Locate(Res::DATA_LOCALIZATION, {".txt", ".csv", ".tsv", ".json", ""});
  return file ? *file : std::string(Res::DATA_LOCALIZATION);
}

}  // namespace

Localization& Localization::getInstance() {
  static Localization instance;
  return instance;
}

bool Localization::IosJugeLanguage(const std::string& countrycode, const std::string& head) {
  return Matches(countrycode, head, '-');
}

bool Localization::AndroidJugeLanguage(const std::string& countrycode, const std::string& head) {
  return Matches(countrycode, head, '_');
}

// On iPhone "zh-Hant-HK" fails "zh-Hans" and "zh-HK", then hits "zh-Hant" and gives
// CHINESE_TRADITIONAL. An empty text or a bare "zh" matches no row and ends as ENGLISH.
int32_t Localization::DetectLanguage(const std::string& deviceLang, bool isIphone) {
  for (const LanguageCodes& row : LANGUAGE_TABLE) {
    for (const char* code : isIphone ? row.iphone : row.android) {
      if (code == nullptr) continue;
      bool hit = isIphone ? IosJugeLanguage(deviceLang, code) : AndroidJugeLanguage(deviceLang, code);
      if (hit) return row.index;
    }
  }
  return ENGLISH;
}

void Localization::Init() {
  Localization& self = getInstance();
  // Set before the table is read, so the language is known and reported even when reading fails.
  self.curIndex = DetectLanguage(DeviceLanguage(), IsIphonePlatform());
  eng::RunReport::Set("lang_index", self.curIndex);

  std::string file = TableFile();
  std::vector<CSVReader::NumberedRow> rows;
  // A failed read also drops a table loaded earlier. With langs empty, switchLang refuses every
  // index and getCurFlag returns an empty string.
  if (!CSVReader::ReadNumbered(Res::DATA_LOCALIZATION, rows)) {
    // Without a table every text keeps its default; the game stays playable.
    self.langs.clear();
    self.langData.clear();
    self.problems_.assign(1, eng::Printable(CSVReader::LastError() + "; every text keeps its default"));
    std::cerr << self.problems_.front() << "\n";
    return;
  }
  Load(rows, file);
}

// Bad rows are reported and loading goes on. Every row, the header included, must have at least
// one cell, since the first is taken as the key and the texts start at the second.
void Localization::Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source) {
  Localization& self = getInstance();
  self.langs.clear();
  self.langData.clear();
  self.problems_.clear();
  auto report = [&](int line, const std::string& what) {
    std::string msg =
        eng::Printable(source + (line > 0 ? " line " + std::to_string(line) : std::string()) + ": " + what);
    std::cerr << msg << "\n";
    self.problems_.push_back(std::move(msg));
  };

  if (rows.empty()) {
    report(0, "the string table is empty; every text keeps its default");
    return;
  }

  const CSVReader::NumberedRow& header = rows.front();
  self.langs.assign(header.cells.begin() + 1, header.cells.end());
  if (self.langs.size() != static_cast<size_t>(LANGUAGE_COUNT))
    report(header.line, "the header names " + std::to_string(self.langs.size()) + " languages, expected " +
                            std::to_string(LANGUAGE_COUNT));
  // A carriage return before the line feed would land in the last cell, so only that one is
  // checked.
  if (!self.langs.empty() && self.langs.back().ends_with('\r'))
    report(header.line, "the line ends with a carriage return; save the table with line-feed line ends");

  // Rows are measured against the header's real count, even when it differs from LANGUAGE_COUNT.
  const size_t columns = self.langs.size();
  // Remembers where each key first appeared; the first row wins and later ones are only reported.
  std::map<std::string, int, std::less<>> firstLine;
  for (size_t r = 1; r < rows.size(); ++r) {
    const CSVReader::NumberedRow& row = rows[r];
    const std::string& key = row.cells.front();
    if (key.empty()) {
      report(row.line, "the row has no key; it is ignored");
      continue;
    }
    if (auto it = firstLine.find(key); it != firstLine.end()) {
      report(row.line, "duplicate key \"" + key + "\" (first at line " + std::to_string(it->second) +
                           "); this row is ignored");
      continue;
    }
    firstLine.emplace(key, row.line);

    std::vector<std::string> texts(row.cells.begin() + 1, row.cells.end());
    // A short row is stored unpadded: with 5 languages and 3 texts, indices 3 and 4 fail the
    // bounds check in getLocalString.
    if (texts.size() < columns) {
      // Languages past the end of a short row fall back to the caller's default text.
      report(row.line, "key \"" + key + "\" has " + std::to_string(texts.size()) + " texts for " +
                           std::to_string(columns) + " languages");
    } else if (texts.size() > columns) {
      // Usually a stray "|" inside a text, which shifts every later column.
      report(row.line, "key \"" + key + "\" has " + std::to_string(texts.size()) + " texts for " +
                           std::to_string(columns) + " languages; the extra cells are ignored");
      texts.resize(columns);
    }
    // A row holding only a key has no texts, and back() on an empty vector is undefined.
    if (!texts.empty() && texts.back().ends_with('\r'))
      report(row.line, "the line ends with a carriage return; save the table with line-feed line ends");
    self.langData.emplace(key, std::move(texts));
  }
}

const std::vector<std::string>& Localization::LoadProblems() { return getInstance().problems_; }

// An empty cell is returned as it is; defaultText serves only for an unknown key or an index
// outside the row.
std::string Localization::getLocalString(const std::string& key, const std::string& defaultText) {
  const Localization& self = getInstance();
  auto it = self.langData.find(key);
  if (it == self.langData.end()) return defaultText;
  const std::vector<std::string>& texts = it->second;
  if (self.curIndex < 0 || static_cast<size_t>(self.curIndex) >= texts.size()) return defaultText;
  return texts[static_cast<size_t>(self.curIndex)];
}

std::string Localization::getCurFlag() {
  const Localization& self = getInstance();
  if (self.curIndex < 0 || static_cast<size_t>(self.curIndex) >= self.langs.size()) return {};
  return self.langs[static_cast<size_t>(self.curIndex)];
}

bool Localization::IsChina() { return getInstance().curIndex == CHINESE_SIMPLIFIED; }

// The index is checked against the loaded header, and a refused one changes and stores nothing.
bool Localization::switchLang(int32_t index) {
  Localization& self = getInstance();
  if (index < 0 || static_cast<size_t>(index) >= self.langs.size()) return false;
  self.curIndex = index;
  eng::RunReport::Set("lang_index", index);
  Storage::WriteConfig(Storage::TypeLocalization, std::to_string(index));
  return true;
}

bool Localization::switchLang(const std::string& langStr) {
  const auto& langs = getInstance().langs;
  for (size_t i = 0; i < langs.size(); ++i)
    if (langs[i] == langStr) return switchLang(static_cast<int32_t>(i));
  // An unknown name goes through the index overload as -1, which returns false.
  return switchLang(-1);
}

namespace {

// Appends `pattern` to `out` with every "{N}" below `count` replaced by arg(N).
template <class Arg>
void Expand(std::string_view pattern, size_t count, const Arg& arg, std::string& out) {
  size_t i = 0;
  while (i < pattern.size()) {
    if (pattern[i] == '{') {
      size_t close = pattern.find('}', i + 1);
      // Accepts one to three characters between the braces, so "{}" stays literal and n cannot
      // pass 999.
      if (close != std::string_view::npos && close > i + 1 && close - i <= 4) {
        size_t n = 0;
        bool digits = true;
        for (size_t k = i + 1; k < close; ++k) {
          if (pattern[k] < '0' || pattern[k] > '9') {
            digits = false;
            break;
          }
          n = n * 10 + static_cast<size_t>(pattern[k] - '0');
        }
        // A number without an argument stays as written: with one argument, "{1}" is copied
        // unchanged. Inserted text is not scanned again, so an argument containing "{0}" is safe
        // from a second expansion.
        if (digits && n < count) {
          out += arg(n);
          i = close + 1;
          continue;
        }
      }
    }
    // Only the brace itself is copied when no placeholder fits, so "{{0}" gives "{" followed by
    // the argument.
    out += pattern[i];
    ++i;
  }
}

}  // namespace

std::string Localization::Format(std::string_view pattern, const std::vector<std::string>& args) {
  std::string out;
  out.reserve(pattern.size());
  // The explicit reference return type avoids copying each argument.
  Expand(pattern, args.size(), [&args](size_t n) -> const std::string& { return args[n]; }, out);
  return out;
}

// Neither view may point into `out`, which is cleared before they are read. Only "{0}" is
// replaced.
void Localization::FormatInto(std::string_view pattern, std::string_view arg0, std::string& out) {
  out.clear();
  Expand(pattern, 1, [arg0](size_t) { return arg0; }, out);
}
