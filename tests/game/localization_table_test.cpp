// Reading a string table, looking texts up, switching language, and what a broken table does.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/platform/Prefs.h"
#include "game/bridge/DesktopHost.h"
#include "game/bridge/HostPlugin.h"
#include "game/persistence/Storage.h"
#include "game/track/CSVReader.h"
#include "game/ui/framework/Localization.h"
#include "tests/support/TempDataDir.h"

namespace {

const char* const HEADER =
    "key|English|French|German|Italian|Spanish|Portuguese|Japanese|Korean|China|ChineseTraditional|Russian|"
    "Indonesian\n";

class LocalizationTableTest : public ::testing::Test {
 protected:
  // Preferences are redirected before anything is loaded. In the starting table the digit in each
  // text equals its column index, so "a10" shows at once that column 10 was read.
  void SetUp() override {
    // The language choice is stored: keep it out of the player's own data directory.
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_);
    eng::Prefs::Reload();
    Load(std::string(HEADER) + "txtA|a0|a1|a2|a3|a4|a5|a6|a7|a8|a9|a10|a11\n");
  }
  // Leaves a table with twelve languages and no texts, so that no row of a test remains visible to
  // later ones.
  void TearDown() override {
    Localization::Load(CSVReader::Parse(HEADER), "none");
    Localization::getInstance().curIndex = 0;
    eng::Paths::SetDataDir("");
    eng::Prefs::Reload();
  }
  static std::string StoredChoice() { return Storage::ReadConfig(Storage::TypeLocalization, "<none>"); }

  // Each load starts again at column 0, because tests move the index directly. The name "loc.txt"
  // is what the reported problems begin with.
  static void Load(const std::string& text) {
    Localization::Load(CSVReader::Parse(text), "loc.txt");
    Localization::getInstance().curIndex = 0;
  }
  std::string dir_;
  TempDataDir tmp_{"loc"};  // removed with the fixture

  // Matches part of a message, so a test pins down the wording it cares about and not the whole
  // text.
  static bool Reported(const std::string& part) {
    for (const auto& p : Localization::LoadProblems())
      if (p.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST_F(LocalizationTableTest, LooksUpTheCurrentLanguageAndFallsBackToTheDefault) {
  EXPECT_TRUE(Localization::LoadProblems().empty());
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "a0");
  Localization::getInstance().curIndex = Localization::RUSSIAN;
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "a10");
  EXPECT_EQ(Localization::getLocalString("txtSpeedUp", "SPEED UP"), "SPEED UP");
  // Without a default argument, a missing key gives the empty text.
  EXPECT_EQ(Localization::getLocalString("txtSpeedUp"), "");
  // Keys are exact: no trimming, no case folding.
  EXPECT_EQ(Localization::getLocalString("txta", "dflt"), "dflt");
  EXPECT_EQ(Localization::getLocalString("txtA ", "dflt"), "dflt");
}

TEST_F(LocalizationTableTest, TextsComeBackAsStored) {
  // The doubled backslash puts a backslash and an n into the table as two characters, so the row
  // stays on one line and the real line break appears in the looked-up text. The row still has
  // twelve cells, two of them empty, hence no problem is reported.
  Load(std::string(HEADER) + "txtB|two\\nlines|||x|x|x|x|x|x|x|x|x\n");
  EXPECT_TRUE(Localization::LoadProblems().empty());
  EXPECT_EQ(Localization::getLocalString("txtB", "dflt"), "two\nlines");
  Localization::getInstance().curIndex = Localization::FRENCH;
  // An empty cell is a text like any other: the table says so, the default is not used.
  EXPECT_EQ(Localization::getLocalString("txtB", "dflt"), "");
}

TEST_F(LocalizationTableTest, FlagAndChinaFollowTheCurrentColumn) {
  EXPECT_EQ(Localization::getCurFlag(), "English");
  EXPECT_FALSE(Localization::IsChina());
  // Loading a table and reading the flag store nothing; the choice appears in the preferences
  // after switchLang.
  EXPECT_EQ(StoredChoice(), "<none>");
  EXPECT_TRUE(Localization::switchLang(std::string("China")));
  EXPECT_EQ(Localization::getInstance().curIndex, 8);
  EXPECT_EQ(StoredChoice(), "8");
  EXPECT_EQ(Localization::getCurFlag(), "China");
  EXPECT_TRUE(Localization::IsChina());
  EXPECT_EQ(Localization::getLocalString("txtA"), "a8");
}

TEST_F(LocalizationTableTest, SwitchLangRefusesUnknownColumns) {
  // Starting from 3 and not 0 makes a refused switch that fell back to the first column visible.
  ASSERT_TRUE(Localization::switchLang(3));
  // With twelve columns the valid indexes run from 0 to 11, so 12 is the first one past the end.
  for (int32_t bad : {12, -1, 100}) {
    EXPECT_FALSE(Localization::switchLang(bad)) << bad;
    EXPECT_EQ(Localization::getInstance().curIndex, 3);
  }
  // Column names are compared exactly, so "china" does not find "China".
  EXPECT_FALSE(Localization::switchLang(std::string("china")));
  EXPECT_FALSE(Localization::switchLang(std::string("")));
  EXPECT_EQ(Localization::getInstance().curIndex, 3);
  EXPECT_EQ(StoredChoice(), "3");
  EXPECT_TRUE(Localization::switchLang(11));
  EXPECT_EQ(Localization::getLocalString("txtA"), "a11");
  EXPECT_EQ(StoredChoice(), "11");
}

TEST_F(LocalizationTableTest, DuplicateKeyIsReportedWithItsLineAndTheFirstRowWins) {
  Load(std::string(HEADER) +
       "txtA|a0|a1|a2|a3|a4|a5|a6|a7|a8|a9|a10|a11\n"
       "txtB|b0|b1|b2|b3|b4|b5|b6|b7|b8|b9|b10|b11\n"
       "txtA|z0|z1|z2|z3|z4|z5|z6|z7|z8|z9|z10|z11\n");
  // Exactly one problem: the row between the two duplicates must not be drawn into the report.
  ASSERT_EQ(Localization::LoadProblems().size(), 1u);
  EXPECT_TRUE(Reported("loc.txt line 4"));
  EXPECT_TRUE(Reported("duplicate key \"txtA\" (first at line 2)"));
  EXPECT_EQ(Localization::getLocalString("txtA"), "a0");
  EXPECT_EQ(Localization::getLocalString("txtB"), "b0");
}

TEST_F(LocalizationTableTest, ShortRowIsReportedAndMissingLanguagesFallBack) {
  // The three texts fill columns 0 to 2. German, column 2, still has its own text, while Italian,
  // column 3, has no cell and uses the caller's default. That differs from a cell that is present
  // but empty, which is returned as the empty text.
  Load(std::string(HEADER) +
       "txtShort|s0|s1|s2\n"
       "txtAfter|c0|c1|c2|c3|c4|c5|c6|c7|c8|c9|c10|c11\n");
  ASSERT_EQ(Localization::LoadProblems().size(), 1u);
  EXPECT_TRUE(Reported("loc.txt line 2"));
  EXPECT_TRUE(Reported("\"txtShort\" has 3 texts for 12 languages"));
  EXPECT_EQ(Localization::getLocalString("txtShort", "dflt"), "s0");
  Localization::getInstance().curIndex = Localization::GERMAN;
  EXPECT_EQ(Localization::getLocalString("txtShort", "dflt"), "s2");
  Localization::getInstance().curIndex = Localization::ITALIAN;
  EXPECT_EQ(Localization::getLocalString("txtShort", "dflt"), "dflt");
  // Rows after the broken one are read normally.
  EXPECT_EQ(Localization::getLocalString("txtAfter", "dflt"), "c3");
}

TEST_F(LocalizationTableTest, OtherBrokenRowsAreReportedAndTheRestIsRead) {
  Load(std::string(HEADER) +
       "txtLong|l0|l1|l2|l3|l4|l5|l6|l7|l8|l9|l10|l11|stray\n"
       "|no key|x|x|x|x|x|x|x|x|x|x|x\n"
       "txtKeyOnly\n"
       "txtCr|r0|r1|r2|r3|r4|r5|r6|r7|r8|r9|r10|r11\r\n"
       "txtOk|o0|o1|o2|o3|o4|o5|o6|o7|o8|o9|o10|o11\n");
  EXPECT_EQ(Localization::LoadProblems().size(), 4u);
  EXPECT_TRUE(Reported("line 2: key \"txtLong\" has 13 texts for 12 languages"));
  EXPECT_TRUE(Reported("line 3: the row has no key"));
  EXPECT_TRUE(Reported("line 4: key \"txtKeyOnly\" has 0 texts"));
  EXPECT_TRUE(Reported("line 5: the line ends with a carriage return"));
  Localization::getInstance().curIndex = Localization::INDONESIAN;
  EXPECT_EQ(Localization::getLocalString("txtLong"), "l11");
  EXPECT_EQ(Localization::getLocalString("txtKeyOnly", "dflt"), "dflt");
  EXPECT_EQ(Localization::getLocalString("txtOk"), "o11");
}

TEST_F(LocalizationTableTest, EmptyTableIsReportedAndEveryTextKeepsItsDefault) {
  // No text at all and nothing but blank lines must both count as empty.
  for (const char* text : {"", "\n\n\n"}) {
    Load(text);
    EXPECT_TRUE(Reported("loc.txt: the string table is empty")) << "table \"" << text << "\"";
    EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "dflt");
    EXPECT_EQ(Localization::getCurFlag(), "");
    // Indexes are checked against the columns actually loaded, so with none of them even 0 is
    // refused.
    EXPECT_FALSE(Localization::switchLang(0));
    EXPECT_FALSE(Localization::switchLang(std::string("China")));
  }
}

TEST_F(LocalizationTableTest, HeaderWithTooFewLanguagesIsReported) {
  Load("key|English|French\ntxtA|a0|a1\n");
  EXPECT_TRUE(Reported("loc.txt line 1: the header names 2 languages, expected 12"));
  EXPECT_EQ(Localization::getInstance().langs.size(), 2u);
  Localization::getInstance().curIndex = Localization::CHINESE_SIMPLIFIED;
  // The detected language has no column: defaults, and no flag rather than a wrong one.
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "dflt");
  EXPECT_EQ(Localization::getCurFlag(), "");
  // Two columns were loaded, so index 1 is accepted although the header was reported as too short.
  EXPECT_TRUE(Localization::switchLang(1));
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "a1");
}

// Init reads the table through the resource roots; its messages name the file itself.
TEST_F(LocalizationTableTest, InitReportsTheTableFileAndKeepsWhatIsReadable) {
  const std::string root = dir_ + "/assets";
  std::filesystem::create_directories(root + "/binaryData");
  const std::string file = root + "/binaryData/localization.txt";
  {
    // Binary mode keeps the line ends as written, where Windows text mode would add carriage
    // returns that the reader reports. The enclosing block closes the stream, so the file is
    // complete before Init opens it.
    std::ofstream out(file, std::ios::binary);
    out << HEADER << "txtA|a0|a1|a2|a3|a4|a5|a6|a7|a8|a9|a10|a11\n"
        << "txtA|z0|z1|z2|z3|z4|z5|z6|z7|z8|z9|z10|z11\n";
  }
  // Replaces the roots for the whole process, which keeps Init from finding the shipped table
  // instead.
  eng::Resources::SetRoots({root});
  Localization::Init();
  EXPECT_TRUE(Reported(file + " line 3: duplicate key \"txtA\"")) << ::testing::PrintToString(Localization::LoadProblems());
  // Init chooses a language from the device, so the column is fixed here before a text is
  // compared.
  Localization::getInstance().curIndex = 0;
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "a0");

  std::filesystem::remove(file);
  // Loading again with the file gone must drop the earlier rows and languages, not keep the old
  // table beside the new problem.
  Localization::Init();
  EXPECT_EQ(Localization::LoadProblems().size(), 1u);
  EXPECT_TRUE(Reported("binaryData/localization")) << ::testing::PrintToString(Localization::LoadProblems());
  EXPECT_EQ(Localization::getLocalString("txtA", "dflt"), "dflt");
  EXPECT_TRUE(Localization::getInstance().langs.empty());

  // The fixture does not restore the roots. The checks above are EXPECT and not ASSERT, so a
  // failure among them still reaches this line.
  eng::Resources::SetRoots({ZORVAN_ASSET_DIR, ZORVAN_GEN_ASSET_DIR});
}

struct DeviceCase {
  const char* device;
  // Optional because SetOverride takes an optional, but the loop dereferences it for its message,
  // so each row must name a platform.
  std::optional<eng::RuntimePlatform> platform;
  int32_t expected;
};

// Init asks the native plugin for the device language and reads it by the platform's rules.
TEST_F(LocalizationTableTest, InitTakesTheLanguageFromTheNativePlugin) {
  // The same text can give different answers: "zh-Hant-TW" is Traditional Chinese on iPhone but
  // English on Android, whose codes use an underscore. Linux follows the Android rules.
  const DeviceCase cases[] = {
      {"zh_TW", eng::RuntimePlatform::Android, Localization::CHINESE_TRADITIONAL},
      {"zh_TW", eng::RuntimePlatform::LinuxPlayer, Localization::CHINESE_TRADITIONAL},
      {"in_ID", eng::RuntimePlatform::Android, Localization::INDONESIAN},
      {"zh-Hant-TW", eng::RuntimePlatform::IPhonePlayer, Localization::CHINESE_TRADITIONAL},
      {"zh-Hant-TW", eng::RuntimePlatform::Android, Localization::ENGLISH},
      {"id-ID", eng::RuntimePlatform::IPhonePlayer, Localization::INDONESIAN},
  };
  for (const DeviceCase& c : cases) {
    HostPlugin::Install(std::make_unique<DesktopHost>(c.device));
    eng::Platform::SetOverride(c.platform);
    // No language has index -1, so a result left over from the previous row cannot pass for a new
    // one. The first two rows expect the same language and would hide that.
    Localization::getInstance().curIndex = -1;
    Localization::Init();
    EXPECT_EQ(Localization::getInstance().curIndex, c.expected)
        << c.device << " on " << eng::Platform::Name(*c.platform);
  }
  // Without a plugin every command answers with the empty text: English.
  HostPlugin::Install(nullptr);
  eng::Platform::SetOverride(eng::RuntimePlatform::Android);
  Localization::getInstance().curIndex = -1;
  Localization::Init();
  EXPECT_EQ(Localization::getInstance().curIndex, Localization::ENGLISH);
  // The fixture does not clear the override, so it would otherwise carry over into later tests.
  eng::Platform::SetOverride(std::nullopt);
}

TEST(LocalizationFormat, ReplacesNumberedPlaceholdersOnly) {
  EXPECT_EQ(Localization::Format("+{0} FREE", {"500"}), "+500 FREE");
  // Placeholders go by number, not by position: argument 1 is used twice and argument 0 between
  // them.
  EXPECT_EQ(Localization::Format("{1} / {0} / {1}", {"a", "b"}), "b / a / b");
  // A number without an argument, a name, empty braces and an unclosed brace are all copied
  // through unchanged.
  EXPECT_EQ(Localization::Format("{2} {x} {} {0", {"a"}), "{2} {x} {} {0");
  EXPECT_EQ(Localization::Format("無料で+{0}", {"500"}), "無料で+500");
  EXPECT_EQ(Localization::Format("", {"a"}), "");
}

}  // namespace
