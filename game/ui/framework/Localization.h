#pragma once
// The game's string table: every display text under a text key, one text per language, and
// the language in use. Start-up calls Init() once; panels translate their labels through
// getLocalString (keyed by the label object's name) and code asks for its own texts the same
// way (see LocalKeys.h for the keys). A static singleton that lives as long as the program.

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/track/CSVReader.h"

class Localization final {
 public:
  /// Language indexes; the table's columns come in this order.
  static constexpr int32_t ENGLISH = 0;
  static constexpr int32_t FRENCH = 1;
  static constexpr int32_t GERMAN = 2;
  static constexpr int32_t ITALIAN = 3;
  static constexpr int32_t SPANISH = 4;
  static constexpr int32_t PORTUGUESE = 5;
  static constexpr int32_t JAPANESE = 6;
  static constexpr int32_t KOREAN = 7;
  static constexpr int32_t CHINESE_SIMPLIFIED = 8;
  static constexpr int32_t CHINESE_TRADITIONAL = 9;
  static constexpr int32_t RUSSIAN = 10;
  static constexpr int32_t INDONESIAN = 11;
  static constexpr int32_t LANGUAGE_COUNT = 12;

  /// Header name of the Simplified Chinese column; the menu shows its Chinese logo for it.
  static constexpr const char* CHINA_FLAG = "China";

  static Localization& getInstance();

  /// Detects the device language and loads the string table. Called once by start-up.
  static void Init();

  /// The current language's text for key, or defaultText when the table has no such text.
  static std::string getLocalString(const std::string& key, const std::string& defaultText = "");
  /// Header name of the language in use ("China" for Simplified Chinese); empty before Init.
  static std::string getCurFlag();
  static bool IsChina();
  /// Makes the language at index current and remembers the choice in storage; false (and
  /// nothing changed) when there is no such column.
  static bool switchLang(int32_t index);
  /// The same by header name (exact, case-sensitive).
  static bool switchLang(const std::string& langStr);

  /// Device language tests: the text equals head, or contains head followed by the platform's
  /// separator ("-" on iPhone, "_" elsewhere).
  static bool IosJugeLanguage(const std::string& countrycode, const std::string& head);
  static bool AndroidJugeLanguage(const std::string& countrycode, const std::string& head);

  /// The language index for a device language text; English when nothing matches.
  static int32_t DetectLanguage(const std::string& deviceLang, bool isIphone);

  /// Replaces the string table by the given rows (row 0 the header). Rows that break the
  /// table's rules are reported (stderr and LoadProblems()) and skipped or read as far as
  /// they go; `source` names the file in the messages.
  static void Load(const std::vector<CSVReader::NumberedRow>& rows, const std::string& source);
  /// What was wrong with the last table read; empty when it was clean.
  static const std::vector<std::string>& LoadProblems();

  /// Replaces every "{N}" in pattern by args[N]; other braces stay as written.
  static std::string Format(std::string_view pattern, const std::vector<std::string>& args);
  /// The same with one argument, into `out` (its room reused), for a label rewritten while
  /// racing.
  static void FormatInto(std::string_view pattern, std::string_view arg0, std::string& out);

  int32_t curIndex = 0;
  std::map<std::string, std::vector<std::string>, std::less<>> langData;
  std::vector<std::string> langs;

 private:
  Localization() = default;
  Localization(const Localization&) = delete;
  Localization& operator=(const Localization&) = delete;

  std::vector<std::string> problems_;
};
