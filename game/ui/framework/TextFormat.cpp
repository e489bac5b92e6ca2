#include "game/ui/framework/TextFormat.h"

#include <array>
#include <cstdlib>

#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"

namespace {

// The thousands separator of each language, in column order (see Localization's indexes).
// French and Russian group with a space; a no-break one keeps a number on one line.
constexpr const char* NBSP = "\xC2\xA0";
constexpr std::array<const char*, Localization::LANGUAGE_COUNT> GROUP_SEPARATOR = {
    ",",   // English
    NBSP,  // French
    ".",   // German
    ".",   // Italian
    ".",   // Spanish
    ".",   // Portuguese
    ",",   // Japanese
    ",",   // Korean
    ",",   // Simplified Chinese
    ",",   // Traditional Chinese
    NBSP,  // Russian
    ".",   // Indonesian
};

int32_t CurrentLanguage() {
  int32_t index = Localization::getInstance().curIndex;
  return index >= 0 && index < Localization::LANGUAGE_COUNT ? index : Localization::ENGLISH;
}

std::string Fill(const char* key, const char* fallback, std::string value) {
  return Localization::Format(Localization::getLocalString(key, fallback), {std::move(value)});
}

}  // namespace

void TextFormat::N0Into(int64_t value, int32_t language, std::string& out) {
  if (language < 0 || language >= Localization::LANGUAGE_COUNT) language = Localization::ENGLISH;
  const char* sep = GROUP_SEPARATOR[static_cast<size_t>(language)];
  // Digits of the magnitude, least significant first; unsigned so INT64_MIN has one too.
  uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
  char digits[20];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  out.clear();
  if (value < 0) out.push_back('-');
  for (int i = count - 1; i >= 0; --i) {
    out.push_back(digits[i]);
    if (i > 0 && i % 3 == 0) out.append(sep);
  }
}

void TextFormat::N0Into(int64_t value, std::string& out) { N0Into(value, CurrentLanguage(), out); }

std::string TextFormat::N0(int64_t value) {
  std::string out;
  N0Into(value, out);
  return out;
}

const char* TextFormat::EnglishOrdinalSuffix(int64_t number) {
  int64_t n = number < 0 ? -(number % 100) : number % 100;
  if (n >= 11 && n <= 13) return "th";
  switch (n % 10) {
    case 1: return "st";
    case 2: return "nd";
    case 3: return "rd";
    default: return "th";
  }
}

std::string TextFormat::Place(int32_t place) {
  // English picks its form by the last digit (21st, but 11th); the other languages have a
  // special form only for the places themselves (French 1re, but 21e).
  int form = place;
  if (CurrentLanguage() == Localization::ENGLISH) {
    const char* suffix = EnglishOrdinalSuffix(place);
    form = suffix[0] == 's' ? 1 : suffix[0] == 'n' ? 2 : suffix[0] == 'r' ? 3 : 0;
  }
  std::string number = std::to_string(place);
  switch (form) {
    case 1: return Fill(LocalKeys::TXT_PLACE_FMT_1, "{0}st", std::move(number));
    case 2: return Fill(LocalKeys::TXT_PLACE_FMT_2, "{0}nd", std::move(number));
    case 3: return Fill(LocalKeys::TXT_PLACE_FMT_3, "{0}rd", std::move(number));
    default: return Fill(LocalKeys::TXT_PLACE_FMT_N, "{0}th", std::move(number));
  }
}

std::string TextFormat::PlacePopup(int32_t place) {
  return Fill(LocalKeys::TXT_PLACE_POPUP_FMT, "{0} !!", Place(place));
}

std::string TextFormat::Day(int32_t day) {
  return Fill(LocalKeys::TXT_DAY_FMT, "DAY {0}", std::to_string(day));
}

std::string TextFormat::Labelled(const std::string& captionKey, std::string_view value,
                                 const std::string& fallbackCaption) {
  return Localization::Format(Localization::getLocalString(LocalKeys::TXT_LABEL_FMT, "{0}: {1}"),
                              {Localization::getLocalString(captionKey, fallbackCaption), std::string(value)});
}
