#pragma once
// Numbers, places, days and captioned values written the way the current language writes
// them. Every screen that shows one of these goes through here, so a number never reads
// "1st PLATZ" or "日目 01" next to a translated caption.
//
// Digit grouping follows the language ("N0": 1,234,567 in English and CJK, 1.234.567 in
// German, Spanish, Italian, Portuguese and Indonesian, 1 234 567 with a no-break space in
// French and Russian). Places and days come from the format keys of the string table
// (LocalKeys TXT_PLACE_FMT_*, TXT_DAY_FMT, TXT_PLACE_POPUP_FMT, TXT_LABEL_FMT).
//
// The Into forms reuse the caller's string, so a count-up that rewrites its label every
// frame allocates nothing once the string has grown to size.

#include <cstdint>
#include <string>
#include <string_view>

class TextFormat final {
 public:
  /// Whole number with the language's digit grouping, no decimals.
  static std::string N0(int64_t value);
  static void N0Into(int64_t value, std::string& out);
  /// N0 for an explicit language index (tests, tools).
  static void N0Into(int64_t value, int32_t language, std::string& out);

  /// A 1-based place as a word: "1st", "2nd", "11th", "21st"; "1re", "2e"; "1."; "1位"; "第1名".
  static std::string Place(int32_t place);
  /// The HUD's pop-up when the player moves up into a place: "1st !!", "1. PLATZ!", "1位！".
  static std::string PlacePopup(int32_t place);
  /// The daily reward's day caption for a 1-based day: "DAY 1", "1日目", "第1天".
  static std::string Day(int32_t day);
  /// A caption key's text and a value joined by the language's colon: "BEST: 1,234",
  /// "RECORD : 1 234", "ベスト：1,234". `fallbackCaption` stands when the key is missing.
  static std::string Labelled(const std::string& captionKey, std::string_view value,
                              const std::string& fallbackCaption = "");

  /// The English ordinal suffix rule: st, nd, rd for numbers ending in 1, 2, 3 except 11-13.
  static const char* EnglishOrdinalSuffix(int64_t number);
};
