// Which language a device language text selects, on iPhone and on every other platform.

#include <gtest/gtest.h>

#include <string>

#include "game/ui/framework/Localization.h"

namespace {

struct DetectCase {
  const char* device;
  bool iphone;
  int32_t expected;
};

class DetectLanguageTest : public ::testing::TestWithParam<DetectCase> {};

TEST_P(DetectLanguageTest, PicksTheFirstMatchingRow) {
  const DetectCase& c = GetParam();
  EXPECT_EQ(Localization::DetectLanguage(c.device, c.iphone), c.expected)
      << "device text \"" << c.device << "\" on " << (c.iphone ? "iPhone" : "Android");
}

INSTANTIATE_TEST_SUITE_P(
    Android, DetectLanguageTest,
    ::testing::Values(
        DetectCase{"en_US", false, Localization::ENGLISH}, DetectCase{"en", false, Localization::ENGLISH},
        DetectCase{"fr_FR", false, Localization::FRENCH}, DetectCase{"fr_CA", false, Localization::FRENCH},
        DetectCase{"de_DE", false, Localization::GERMAN}, DetectCase{"it_IT", false, Localization::ITALIAN},
        DetectCase{"es_ES", false, Localization::SPANISH}, DetectCase{"es_419", false, Localization::SPANISH},
        DetectCase{"pt_BR", false, Localization::PORTUGUESE}, DetectCase{"pt_PT", false, Localization::PORTUGUESE},
        DetectCase{"ja_JP", false, Localization::JAPANESE}, DetectCase{"ko_KR", false, Localization::KOREAN},
        // "zh_CH" does not match zh_CN; the second code of the row does.
        DetectCase{"zh_CN", false, Localization::CHINESE_SIMPLIFIED},
        DetectCase{"zh_CH", false, Localization::CHINESE_SIMPLIFIED},
        DetectCase{"zh_CN_#Hans", false, Localization::CHINESE_SIMPLIFIED},
        DetectCase{"zh_TW", false, Localization::CHINESE_TRADITIONAL},
        DetectCase{"zh_HK", false, Localization::CHINESE_TRADITIONAL},
        DetectCase{"zh_TW_#Hant", false, Localization::CHINESE_TRADITIONAL},
        DetectCase{"ru_RU", false, Localization::RUSSIAN},
        DetectCase{"in_ID", false, Localization::INDONESIAN},
        // Android never reports "id"; only the old code "in" counts there.
        DetectCase{"id_ID", false, Localization::ENGLISH},
        // iPhone spellings mean nothing to the Android table.
        DetectCase{"zh-Hant", false, Localization::ENGLISH},
        DetectCase{"zh-Hans-CN", false, Localization::ENGLISH},
        DetectCase{"fr-FR", false, Localization::ENGLISH},
        // A bare "zh" names no script or region.
        DetectCase{"zh", false, Localization::ENGLISH},
        // No native plugin answers with the empty text.
        DetectCase{"", false, Localization::ENGLISH},
        // A code must be the whole text or be followed by the separator.
        DetectCase{"english", false, Localization::ENGLISH}, DetectCase{"french", false, Localization::ENGLISH},
        DetectCase{"deutsch", false, Localization::ENGLISH},
        // Comparisons are case-sensitive.
        DetectCase{"FR_fr", false, Localization::ENGLISH}, DetectCase{"ZH_TW", false, Localization::ENGLISH},
        DetectCase{"%$#@!", false, Localization::ENGLISH}, DetectCase{"_", false, Localization::ENGLISH},
        DetectCase{"\xff\xfe garbage", false, Localization::ENGLISH}));

INSTANTIATE_TEST_SUITE_P(
    Iphone, DetectLanguageTest,
    ::testing::Values(
        DetectCase{"en-GB", true, Localization::ENGLISH}, DetectCase{"fr", true, Localization::FRENCH},
        DetectCase{"de-AT", true, Localization::GERMAN}, DetectCase{"it-IT", true, Localization::ITALIAN},
        DetectCase{"es-MX", true, Localization::SPANISH}, DetectCase{"pt-BR", true, Localization::PORTUGUESE},
        DetectCase{"ja-JP", true, Localization::JAPANESE}, DetectCase{"ko-KR", true, Localization::KOREAN},
        DetectCase{"zh-Hans-CN", true, Localization::CHINESE_SIMPLIFIED},
        DetectCase{"zh-Hans", true, Localization::CHINESE_SIMPLIFIED},
        DetectCase{"zh-Hant-TW", true, Localization::CHINESE_TRADITIONAL},
        DetectCase{"zh-Hant", true, Localization::CHINESE_TRADITIONAL},
        DetectCase{"zh-HK", true, Localization::CHINESE_TRADITIONAL},
        DetectCase{"zh-Hant-HK", true, Localization::CHINESE_TRADITIONAL},
        DetectCase{"ru-RU", true, Localization::RUSSIAN}, DetectCase{"id-ID", true, Localization::INDONESIAN},
        DetectCase{"id", true, Localization::INDONESIAN},
        // Android spellings mean nothing to the iPhone table.
        DetectCase{"zh_TW", true, Localization::ENGLISH}, DetectCase{"pt_BR", true, Localization::ENGLISH},
        DetectCase{"in-ID", true, Localization::ENGLISH},
        DetectCase{"zh-CN", true, Localization::ENGLISH},
        DetectCase{"", true, Localization::ENGLISH}, DetectCase{"english", true, Localization::ENGLISH},
        DetectCase{"-", true, Localization::ENGLISH}));

TEST(JugeLanguage, MatchesWholeTextOrCodeFollowedByTheSeparator) {
  EXPECT_TRUE(Localization::AndroidJugeLanguage("pt", "pt"));
  EXPECT_TRUE(Localization::AndroidJugeLanguage("pt_BR", "pt"));
  EXPECT_FALSE(Localization::AndroidJugeLanguage("pt-BR", "pt"));
  EXPECT_FALSE(Localization::AndroidJugeLanguage("ptBR", "pt"));
  EXPECT_FALSE(Localization::AndroidJugeLanguage("p", "pt"));
  EXPECT_TRUE(Localization::IosJugeLanguage("zh-Hant-TW", "zh-Hant"));
  EXPECT_FALSE(Localization::IosJugeLanguage("zh_Hant", "zh-Hant"));
  EXPECT_FALSE(Localization::IosJugeLanguage("zh-Hantx", "zh-Hant"));
  // "Contains" means anywhere in the text, as the platforms' own matching did.
  EXPECT_TRUE(Localization::AndroidJugeLanguage("x_en_y", "en"));
  EXPECT_FALSE(Localization::AndroidJugeLanguage("", "en"));
}

}  // namespace
