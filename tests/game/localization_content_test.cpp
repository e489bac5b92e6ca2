// The shipped string table: clean, complete in all twelve languages, consistent with the keys
// the code and the layouts use, and drawable with the game's font.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Fonts.h"
#include "game/track/CSVReader.h"
#include "game/track/Res.h"
#include "game/ui/framework/LocalKeys.h"
#include "game/ui/framework/Localization.h"
#include "tests/support/TempDataDir.h"

namespace {

// The table is loaded once for the suite and shared by the tests, which read it through the
// Localization singleton.
class LocalizationContentTest : public ::testing::Test {
 protected:
  // The order matters: the preferences are reloaded after the directory changes, and Init comes
  // last so that it starts from the empty temporary directory and not from a stored choice.
  static void SetUpTestSuite() {
    // switchLang stores the choice: keep it out of the player's own data directory.
    dir_ = std::make_unique<TempDataDir>("loc_content");
    ASSERT_FALSE(dir_->path().empty());
    eng::Paths::SetDataDir(dir_->str());
    eng::Prefs::Reload();
    Localization::Init();
  }
  // Preferences are reloaded after the path is reset, so a language stored by these tests does not
  // stay in memory. The directory is deleted last, when nothing points to it.
  static void TearDownTestSuite() {
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
    dir_.reset();
  }
  static inline std::unique_ptr<TempDataDir> dir_;
  // The singleton's index outlives a test: one test leaves it on Chinese and another on the last
  // language. Column 0 is English.
  void SetUp() override { Localization::getInstance().curIndex = 0; }

  // An unknown key gives a static empty list, so the returned reference stays valid and callers
  // can check the size without a lookup that throws.
  static const std::vector<std::string>& Texts(const std::string& key) {
    static const std::vector<std::string> none;
    const auto& data = Localization::getInstance().langData;
    auto it = data.find(key);
    return it == data.end() ? none : it->second;
  }
  // Collects the distinct tokens such as {0}. Being a set, it ignores order and repeats, so a
  // translation may turn "{0} of {1}" into "{1}: {0}" and still match.
  static std::set<std::string> Placeholders(const std::string& text) {
    static const std::regex token(R"(\{[0-9]+\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), token); it != std::sregex_iterator(); ++it)
      out.insert(it->str());
    return out;
  }
};

TEST_F(LocalizationContentTest, TableReadsWithoutProblems) {
  for (const auto& p : Localization::LoadProblems()) ADD_FAILURE() << p;
  const std::vector<std::string> expected = {"English", "French",   "German", "Italian",
                                             "Spanish", "Portuguese", "Japanese", "Korean",
                                             "China",   "ChineseTraditional", "Russian", "Indonesian"};
  // The order counts as well as the names, because a language's position here is the column its
  // texts are read from.
  EXPECT_EQ(Localization::getInstance().langs, expected);
  EXPECT_TRUE(Localization::switchLang(std::string(Localization::CHINA_FLAG)));
  EXPECT_EQ(Localization::getInstance().curIndex, Localization::CHINESE_SIMPLIFIED);
}

// Checks both directions: each listed key has a full row of texts, and each row of the table is a
// listed key, so neither side can gain an entry unnoticed.
TEST_F(LocalizationContentTest, EveryKeyHasATextInEveryLanguage) {
  std::set<std::string> seen;
  for (const char* key : LocalKeys::ALL) {
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(seen.insert(key).second) << "listed twice: " << key;
    const auto& texts = Texts(key);
    // Stops the test on a row of the wrong length, as the loop uses the column number to index
    // langs too.
    ASSERT_EQ(texts.size(), static_cast<size_t>(Localization::LANGUAGE_COUNT)) << key;
    for (size_t i = 0; i < texts.size(); ++i) {
      const std::string& text = texts[i];
      EXPECT_FALSE(text.empty()) << key << " in " << Localization::getInstance().langs[i];
      // Stray spaces at either end push a caption off its centre.
      if (!text.empty()) {
        // The surrounding check for an empty text is needed because front and back are undefined
        // on an empty string.
        EXPECT_TRUE(text.front() != ' ' && text.back() != ' ') << key << " column " << i;
      }
    }
  }
  // Every row of the table is a key the code or the layouts know about.
  for (const auto& [key, texts] : Localization::getInstance().langData)
    EXPECT_TRUE(seen.count(key)) << "table key not in LocalKeys.h: " << key;
}

TEST_F(LocalizationContentTest, KeysTheGameAsksForAreAllThere) {
  for (const char* key : {"txtSpeedUp", "txtBest", "txtPass0", "txtPass1", "txtPass2", "txtPass3", "txtDay",
                          "txtSelect", "txtNotification0", "txtNotification1", "txtNotification2",
                          "txtShareContent"}) {
    for (int32_t lang = 0; lang < Localization::LANGUAGE_COUNT; ++lang) {
      // Setting the index directly picks the column without storing a choice, which switchLang
      // would do.
      Localization::getInstance().curIndex = lang;
      EXPECT_NE(Localization::getLocalString(key, "<missing>"), "<missing>") << key << " language " << lang;
    }
  }
}

TEST_F(LocalizationContentTest, PlaceholdersMatchTheEnglishText) {
  int withPlaceholders = 0;
  for (const auto& [key, texts] : Localization::getInstance().langData) {
    ASSERT_FALSE(texts.empty());
    const auto english = Placeholders(texts[0]);
    if (!english.empty()) ++withPlaceholders;
    for (size_t i = 1; i < texts.size(); ++i)
      EXPECT_EQ(Placeholders(texts[i]), english) << key << " in " << Localization::getInstance().langs[i];
  }
  EXPECT_GT(withPlaceholders, 0) << "the check above saw no placeholder at all";
}

// Notification and share texts go into JSON commands and the native share sheet.
TEST_F(LocalizationContentTest, PluginTextsAreSingleLinePlainText) {
  for (const char* key : {LocalKeys::TXT_NOTIFICATION_0, LocalKeys::TXT_NOTIFICATION_1,
                          LocalKeys::TXT_NOTIFICATION_2, LocalKeys::TXT_SHARE_CONTENT}) {
    for (const std::string& text : Texts(key)) {
      EXPECT_EQ(text.find_first_of("\"\\\n\r\t"), std::string::npos) << key << ": " << text;
      // The limit is in bytes, not characters. Chinese and Japanese characters mostly take three
      // bytes in UTF-8, so such a text has room for about 40.
      EXPECT_LE(text.size(), 120u) << key << ": " << text;
    }
  }
}

// Every character must exist in the fonts that draw the interface, or it shows as a box.
TEST_F(LocalizationContentTest, EveryCharacterIsInTheInterfaceFonts) {
  eng::Fonts& fonts = eng::Fonts::Instance();
  ASSERT_TRUE(fonts.Load()) << "no interface font installed (fonts-wqy-microhei)";
  for (const auto& [key, texts] : Localization::getInstance().langData) {
    for (size_t lang = 0; lang < texts.size(); ++lang) {
      const std::string& s = texts[lang];
      // The loop has no increment because DecodeUtf8 moves i past the character it has read.
      for (size_t i = 0; i < s.size();) {
        char32_t cp = eng::DecodeUtf8(s.data(), s.size(), i);
        // U+FFFD is the replacement character, which stands here for bytes that do not decode. The
        // test stops at once, since what follows a bad sequence says little.
        ASSERT_NE(cp, U'\uFFFD') << key << " (" << Localization::getInstance().langs[lang] << "): not UTF-8";
        // A line feed breaks the line and is not drawn, so it needs no glyph.
        if (cp == U'\n') continue;
        EXPECT_TRUE(fonts.ProvidedByAny(cp)) << key << " (" << Localization::getInstance().langs[lang]
                                             << "): no glyph for U+" << std::hex << static_cast<uint32_t>(cp);
      }
    }
  }
}

TEST_F(LocalizationContentTest, EachLanguageIsReallyTranslated) {
  // A column copied from English by mistake would pass every check above.
  const auto& langs = Localization::getInstance().langs;
  // Starts at 1 because column 0 is the English text that the others are compared with.
  for (size_t lang = 1; lang < langs.size(); ++lang) {
    int same = 0;
    int total = 0;
    for (const auto& [key, texts] : Localization::getInstance().langData) {
      ++total;
      if (texts[lang] == texts[0]) ++same;
    }
    // Fewer than a quarter of the rows may equal the English, which leaves room for words that
    // languages share. Of 40 rows, 9 equal ones pass (36 < 40) and 10 fail.
    EXPECT_LT(same * 4, total) << langs[lang] << " repeats the English text in " << same << " of " << total << " rows";
  }
}

// The break is part of the text itself, so a translation that lost its line feed would be drawn as
// a single line.
TEST_F(LocalizationContentTest, HistoryNoteBreaksIntoTwoLines) {
  for (const std::string& text : Texts(LocalKeys::TXT_HISTORY_EMPTY))
    EXPECT_NE(text.find('\n'), std::string::npos) << text;
}

}  // namespace
