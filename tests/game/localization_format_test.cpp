// Numbers, places, days and captioned values as each of the twelve languages writes them,
// from the shipped string table.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"
#include "game/ui/framework/TextFormat.h"
#include "tests/support/TempDataDir.h"

namespace {

// Checks how numbers, places, days and captions come out in each language, against expected texts
// written by hand. The suite loads the string table once, and its tests then share that table and
// the current language index held by the Localization singleton. A test whose result depends on
// the language must therefore set the index itself first; the grouping test passes the language as
// an argument instead.
class TextFormatTest : public ::testing::Test {
 protected:
  // The temporary directory has to be in place before the reload, and the reload has to come
  // before Init, so that a store opened by Init lies in that directory.
  static void SetUpTestSuite() {
    // Init stores nothing, but keep any store it opens out of the player's own data directory.
    dir_ = std::make_unique<TempDataDir>("fmt");
    ASSERT_FALSE(dir_->path().empty());
    eng::Paths::SetDataDir(dir_->str());
    eng::Prefs::Reload();
    Localization::Init();
  }
  static void TearDownTestSuite() {
    // The singleton outlives the suite, so the index the last test left behind is put back.
    Localization::getInstance().curIndex = Localization::ENGLISH;
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    // Released last, when the data path no longer points into it.
    dir_.reset();
  }
  static inline std::unique_ptr<TempDataDir> dir_;
};

// The no-break space U+00A0 in UTF-8. It stays a separate literal because a hex escape takes in
// every hex digit that follows: written inside "1\xC2\xA0234", the digits 234 would become part of
// the escape.
#define NB "\xC2\xA0"

struct LanguageCase {
  int32_t language;
  // The order must match the places array in the test that walks these rows, since the two are
  // paired by position.
  std::array<const char*, 5> places;  // 1, 2, 3, 11, 21
  const char* popup1;
  const char* day1;
  const char* million;  // 1234567
  const char* best;     // the best caption with 1234
};

const LanguageCase CASES[] = {
    {Localization::ENGLISH, {"1st", "2nd", "3rd", "11th", "21st"}, "1st !!", "DAY 1", "1,234,567", "BEST: 1,234"},
    {Localization::FRENCH, {"1re", "2e", "3e", "11e", "21e"}, "1re PLACE" NB "!", "JOUR 1", "1" NB "234" NB "567",
     "RECORD" NB ": 1" NB "234"},
    {Localization::GERMAN, {"1.", "2.", "3.", "11.", "21."}, "1. PLATZ!", "TAG 1", "1.234.567", "REKORD: 1.234"},
    {Localization::ITALIAN, {"1º", "2º", "3º", "11º", "21º"}, "1º POSTO!", "GIORNO 1", "1.234.567", "RECORD: 1.234"},
    {Localization::SPANISH, {"1.º", "2.º", "3.º", "11.º", "21.º"}, "¡1.º PUESTO!", "DÍA 1", "1.234.567",
     "RÉCORD: 1.234"},
    {Localization::PORTUGUESE, {"1º", "2º", "3º", "11º", "21º"}, "1º LUGAR!", "DIA 1", "1.234.567", "RECORDE: 1.234"},
    {Localization::JAPANESE, {"1位", "2位", "3位", "11位", "21位"}, "1位！", "1日目", "1,234,567", "ベスト：1,234"},
    {Localization::KOREAN, {"1위", "2위", "3위", "11위", "21위"}, "1위!", "1일차", "1,234,567", "최고: 1,234"},
    {Localization::CHINESE_SIMPLIFIED, {"第1名", "第2名", "第3名", "第11名", "第21名"}, "第1名！", "第1天", "1,234,567",
     "最佳：1,234"},
    {Localization::CHINESE_TRADITIONAL, {"第1名", "第2名", "第3名", "第11名", "第21名"}, "第1名！", "第1天",
     "1,234,567", "最佳：1,234"},
    {Localization::RUSSIAN, {"1-е", "2-е", "3-е", "11-е", "21-е"}, "1-е МЕСТО!", "ДЕНЬ 1", "1" NB "234" NB "567",
     "РЕКОРД: 1" NB "234"},
    {Localization::INDONESIAN, {"ke-1", "ke-2", "ke-3", "ke-11", "ke-21"}, "PERINGKAT ke-1!", "HARI 1", "1.234.567",
     "TERBAIK: 1.234"},
};

TEST_F(TextFormatTest, EveryLanguageWritesItsOwnPlacesDaysAndNumbers) {
  const int32_t places[] = {1, 2, 3, 11, 21};
  for (const LanguageCase& c : CASES) {
    Localization::getInstance().curIndex = c.language;
    // Names the language in a failure message. The index is used unchecked, so the table must have
    // loaded with all its columns.
    SCOPED_TRACE(Localization::getInstance().langs[static_cast<size_t>(c.language)]);
    for (size_t i = 0; i < c.places.size(); ++i) EXPECT_EQ(TextFormat::Place(places[i]), c.places[i]);
    EXPECT_EQ(TextFormat::PlacePopup(1), c.popup1);
    EXPECT_EQ(TextFormat::Day(1), c.day1);
    EXPECT_EQ(TextFormat::N0(1234567), c.million);
    // The caption receives a number that is already grouped, so one comparison covers both: German
    // turns 1234 into "1.234", then "REKORD: 1.234".
    EXPECT_EQ(TextFormat::Labelled(LocalKeys::TXT_BEST, TextFormat::N0(1234)), c.best);
  }
}

TEST_F(TextFormatTest, EnglishOrdinalsFollowTheLastDigitExceptTheTeens) {
  Localization::getInstance().curIndex = Localization::ENGLISH;
  // The last two digits decide before the last one does: 111 ends in 11 and takes "th", while 101
  // ends in 01 and takes "st".
  const std::pair<int32_t, const char*> cases[] = {{4, "4th"},     {12, "12th"},   {13, "13th"}, {22, "22nd"},
                                                   {23, "23rd"},   {101, "101st"}, {111, "111th"}, {0, "0th"}};
  for (const auto& [n, text] : cases) EXPECT_EQ(TextFormat::Place(n), text) << n;
}

TEST_F(TextFormatTest, GroupingCoversSmallNegativeAndExtremeNumbers) {
  // INT64_MIN has no positive counterpart in int64_t, so grouping cannot simply negate the number
  // first.
  const std::pair<int64_t, const char*> cases[] = {{0, "0"},         {999, "999"},           {1000, "1,000"},
                                                   {-1234, "-1,234"}, {100000, "100,000"},
                                                   {INT64_MIN, "-9,223,372,036,854,775,808"}};
  // One string serves all the calls, so an N0Into that appended would fail at the second row with
  // "0999".
  std::string out;
  for (const auto& [n, text] : cases) {
    TextFormat::N0Into(n, Localization::ENGLISH, out);
    EXPECT_EQ(out, text);
  }
  TextFormat::N0Into(1000, Localization::GERMAN, out);
  EXPECT_EQ(out, "1.000");
  // A language index out of range writes English rather than reading past the table.
  TextFormat::N0Into(1000, 99, out);
  EXPECT_EQ(out, "1,000");
}

}  // namespace
