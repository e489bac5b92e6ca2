// The player profile: the stored form, loading and bringing old profiles up to date, and the
// utils time, path and screen helpers.

#include <gtest/gtest.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Prefs.h"
#include "engine/render/Screen.h"
#include "game/persistence/GameUser.h"
#include "game/persistence/Storage.h"
#include "game/race/InitScript.h"
#include "game/utils/utils.h"
#include "game/track/Levels.h"
#include "tests/support/ProfileDir.h"

namespace {

using eng::Prefs;

// Every test gets its own profile directory, a default GameUser and a table of 30 levels. GameUser
// and Levels are shared by the whole process, so they are set before each test and reset after it.
class ProfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes the test framework skip the test body, so nothing is saved
    // when the directory is not ready.
    ASSERT_TRUE(profile_.ok());
    GameUser::SetInstance(GameUser{});
    SetLevelCount(30);
  }
  void TearDown() override {
    GameUser::SetInstance(GameUser{});
    Levels::instance().levelInfos.clear();
  }
  // Loading fills levelRecordsList up to the size of this table, so the count set here decides how
  // many records a loaded profile gets.
  static void SetLevelCount(size_t n) {
    Levels::instance().levelInfos.assign(n, LevelInfo{});
    for (size_t i = 0; i < n; ++i) Levels::instance().levelInfos[i].index = static_cast<int32_t>(i);
  }
  // Stores a profile text under a valid hash, as an older build would have.
  static void StoreProfile(const std::string& text) {
    ASSERT_TRUE(Storage::WriteConfig(Storage::TypeInfos, text));
  }
  // The default text "null" parses to a JSON null, so a missing profile does not make the parser
  // throw.
  static nlohmann::json StoredProfile() {
    return nlohmann::json::parse(Storage::ReadConfig(Storage::TypeInfos, "null"));
  }
  ProfileDir profile_{"profile"};
};

TEST_F(ProfileTest, FreshInstallGivesANewProfileAndWritesNothing) {
  // False means that no stored profile was used, yet the instance is still filled in with a record
  // for each level.
  EXPECT_FALSE(GameUser::ReadFromLocal());
  const GameUser& u = GameUser::Instance();
  ASSERT_EQ(u.levelRecordsList.size(), 30u);
  for (size_t i = 0; i < 30; ++i) {
    EXPECT_EQ(u.levelRecordsList[i].levelIndex, static_cast<int32_t>(i));
    EXPECT_EQ(u.levelRecordsList[i].levelRank, -1);
  }
  EXPECT_EQ(u.keepCars, std::vector<std::string>{"AE86"});
  // Later tests use this starting value to recognise a new profile, so they store other numbers.
  EXPECT_EQ(u.keepStars, 80);
  EXPECT_EQ(u.lastRecord, -1);
  EXPECT_EQ(u.bestRecord, -1);
  EXPECT_EQ(u.gameMode, GameDrift::LEVEL);
  EXPECT_FALSE(Prefs::HasKey("key_useInfo"));
}

// A new profile carries the current profile version, so a fresh install has nothing to lift
// and saves nothing, whatever that version is.
TEST_F(ProfileTest, NewProfileCarriesTheCurrentVersion) {
  // The version is a static shared with the other tests, so it is remembered here and put back at
  // the end. The checks in between are EXPECT ones, because an ASSERT would return before the
  // restore.
  const int32_t shipped = InitScript::version;
  InitScript::version = 3;
  // The instance is made after the version has changed, so it cannot carry the shipped number.
  GameUser::SetInstance(GameUser{});
  EXPECT_FALSE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().version, 3);
  EXPECT_FALSE(Prefs::HasKey("key_useInfo"));
  InitScript::version = shipped;
}

TEST_F(ProfileTest, SavedProfileLoadsBackWithKeysInFieldOrder) {
  // Nothing is stored yet, but this call creates the level records that are indexed below.
  GameUser::ReadFromLocal();
  GameUser& u = GameUser::Instance();
  u.guideStep = 2;
  u.alreadyRate = true;
  u.gameMode = GameDrift::ENDLESS;
  // This value does not fit 32 bits, so it shows that the record keeps its full width when stored.
  u.lastRecord = 5000000000;
  u.bestRecord = 7;
  u.InsertDataRecord({"2026-12-23 02:15", 41});
  // InsertDataRecord puts each run at the front, so this one ends up at index 0.
  u.InsertDataRecord({"2026-12-23 02:20", 7});
  u.curLevel = 4;
  u.levelRecordsList[3].levelRank = 0;
  u.levelRecordsList[3].levelDataStr = "2026-12-22 11:59";
  u.dateStr = "26-12-23";
  u.keepPlayTims = 3;
  // The quote has to be escaped in the stored JSON and come back unchanged.
  u.curCar = "Ka\"ze";
  u.keepCars = {"AE86", "Ka\"ze"};
  u.hasShowCars = true;
  u.hasShowMode = true;
  u.keepStars = 12;
  ASSERT_TRUE(GameUser::Save());
  // u refers to the live instance, so its content is copied before that instance is reset.
  const nlohmann::ordered_json expected = u.ToJson();

  GameUser::SetInstance(GameUser{});
  // Dropping the loaded preferences makes the next read come from the file and not from values
  // still in memory.
  Prefs::Reload();
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().ToJson(), expected);
  EXPECT_EQ(GameUser::Instance().dataRecordsList[0].score, 7) << "newest first";

  std::vector<std::string> keys;
  // ordered_json keeps the keys as they stand in the text, while plain nlohmann::json would sort
  // them by name and hide the stored order.
  const auto stored = nlohmann::ordered_json::parse(Storage::ReadConfig("useInfo", ""));
  for (const auto& [k, v] : stored.items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"guideStep", "alreadyRate", "gameMode", "lastRecord",
                                            "bestRecord", "dataRecordsList", "curLevel",
                                            "levelRecordsList", "dateStr", "keepPlayTims", "curCar",
                                            "keepCars", "hasShowCars", "hasShowMode", "keepStars",
                                            "version"}));
}

// An older profile with 20 level records meets a 25-level table.
TEST_F(ProfileTest, NewLevelsAreAppendedAndAPlayerWhoPassedTheOldLastMovesOn) {
  SetLevelCount(25);
  // A rank of 2 means the old last level was passed, -1 that it was not.
  for (int rank : {2, -1}) {
    SCOPED_TRACE(rank);
    GameUser old;
    old.gameMode = GameDrift::ENDLESS;
    old.curLevel = 7;
    old.keepCars = {"AE86"};
    for (int i = 0; i < 20; ++i) old.levelRecordsList.emplace_back(i);
    old.levelRecordsList[19].levelRank = rank;
    StoreProfile(old.ToJson().dump());

    ASSERT_TRUE(GameUser::ReadFromLocal());
    const GameUser& u = GameUser::Instance();
    // Levels 20 to 24 are added with their own indexes and no rank.
    ASSERT_EQ(u.levelRecordsList.size(), 25u);
    EXPECT_EQ(u.levelRecordsList[20].levelIndex, 20);
    EXPECT_EQ(u.levelRecordsList[24].levelRank, -1);
    // Passing level 19 sends the player to the first new level, 20, in level mode. Otherwise the
    // endless mode and level 7 stay as stored.
    if (rank >= 0) {
      EXPECT_EQ(u.gameMode, GameDrift::LEVEL);
      EXPECT_EQ(u.curLevel, 20);
    } else {
      EXPECT_EQ(u.gameMode, GameDrift::ENDLESS);
      EXPECT_EQ(u.curLevel, 7);
    }
  }
  // A shorter table keeps the records beyond its end.
  SetLevelCount(10);
  // The text stored in the second pass is read again. 20 records also show that the five added in
  // memory were not written back.
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().levelRecordsList.size(), 20u);
}

TEST_F(ProfileTest, OldVersionIsLiftedAndSavedAndEmptyCarListGetsTheSelectedCar) {
  // Fields missing from the text, such as levelRecordsList, get their new-profile values.
  StoreProfile(R"({"version": 0, "curCar": "S13", "keepCars": [], "keepStars": 3})");
  ASSERT_TRUE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().version, 1);
  EXPECT_EQ(GameUser::Instance().keepCars, std::vector<std::string>{"S13"});
  // This reads the store and not the instance, and the test never calls Save, so loading itself
  // must have saved. The 30 level records show that they were added before that save.
  nlohmann::json stored = StoredProfile();
  EXPECT_EQ(stored["version"], 1) << "the lifted profile is saved at once";
  EXPECT_EQ(stored["keepStars"], 3);
  EXPECT_EQ(stored["levelRecordsList"].size(), 30u);
}

TEST_F(ProfileTest, HistoryKeepsTheNewest999Runs) {
  GameUser& u = GameUser::Instance();
  // The scores double as order numbers: after 1000 inserts the oldest run, score 1, has dropped
  // off the end and score 2 is last.
  for (int i = 1; i <= 1000; ++i) u.InsertDataRecord({"d", i});
  ASSERT_EQ(u.dataRecordsList.size(), 999u);
  EXPECT_EQ(u.dataRecordsList.front().score, 1000);
  EXPECT_EQ(u.dataRecordsList.back().score, 2);
  ASSERT_TRUE(GameUser::Save());
  EXPECT_EQ(StoredProfile()["dataRecordsList"].size(), 999u);
}

// Stored texts that are not a usable profile: documented fallbacks, never a crash.
TEST_F(ProfileTest, BrokenStoredProfilesFallBackToNewValues) {
  // The brackets are balanced, so only the depth is at fault. Following 100000 levels by recursion
  // could use up the stack, and such a text must be refused instead.
  const std::string deep = "{\"keepStars\": " + std::string(100000, '[') + std::string(100000, ']') + "}";
  for (const std::string& text : {std::string("{\"keepStars\": 5"), std::string("[1, 2, 3]"),
                                  std::string("\"text\""), std::string("null"), std::string("\xff\xfe"),
                                  std::string("{\"keepStars\": 5} trailing"), deep}) {
    SCOPED_TRACE(text.substr(0, 40));
    // The hash is valid, so the refusal has to come from reading the text and not from the hash
    // check.
    StoreProfile(text);
    // With 1 in memory, finding 80 afterwards proves that the failed load replaced the instance
    // and did not just leave it alone.
    GameUser::Instance().keepStars = 1;
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(GameUser::ReadFromLocal());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("key_useInfo"), std::string::npos) << err;
    EXPECT_NE(err.find(Prefs::FilePath()), std::string::npos) << err;
    EXPECT_EQ(GameUser::Instance().keepStars, 80);
    EXPECT_EQ(GameUser::Instance().levelRecordsList.size(), 30u);
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeInfos, ""), text) << "kept until the next save";
  }

  // Wrong value types keep the new-profile value field by field; a malformed level entry
  // keeps its place so later levels do not shift.
  StoreProfile(R"({"keepStars": "lots", "gameMode": 7, "bestRecord": 12.5, "lastRecord": 40,
                   "keepCars": ["AE86", 3, "S13"], "dataRecordsList": [{"score": "x"}, 4],
                   "levelRecordsList": [5, {"levelIndex": 1, "levelRank": 3}], "extra": {}})");
  // Bad fields do not refuse the profile: the load succeeds and keeps what can be used, such as
  // lastRecord 40.
  ASSERT_TRUE(GameUser::ReadFromLocal());
  const GameUser& u = GameUser::Instance();
  EXPECT_EQ(u.keepStars, 80);
  EXPECT_EQ(u.gameMode, GameDrift::LEVEL);
  // A fractional number is not accepted for a whole-number field, and it is not rounded either.
  EXPECT_EQ(u.bestRecord, -1);
  EXPECT_EQ(u.lastRecord, 40);
  // An entry that is not a string is left out and the rest close up.
  EXPECT_EQ(u.keepCars, (std::vector<std::string>{"AE86", "S13"}));
  // The object stays with score 0 in place of its text score, while the bare number 4 is dropped.
  ASSERT_EQ(u.dataRecordsList.size(), 1u);
  EXPECT_EQ(u.dataRecordsList[0].score, 0);
  ASSERT_EQ(u.levelRecordsList.size(), 30u);
  // The bare 5 became an empty record in place 0, so the rank of 3 still belongs to level 1.
  EXPECT_EQ(u.levelRecordsList[0].levelRank, -1);
  EXPECT_EQ(u.levelRecordsList[1].levelRank, 3);

  // A profile edited outside the game fails its hash and reads as new; the text stays.
  ASSERT_TRUE(Prefs::SetString("key_useInfo", R"({"keepStars": 99999})"));
  // Only the value was replaced, so the hash stored for the old text no longer matches.
  EXPECT_FALSE(GameUser::ReadFromLocal());
  EXPECT_EQ(GameUser::Instance().keepStars, 80);
  EXPECT_EQ(Prefs::GetString("key_useInfo"), R"({"keepStars": 99999})");
}

// The store file itself broken (a truncated write by another tool, a hand edit): the game
// starts with a new profile and a message, and the broken file is kept aside on the next save.
TEST_F(ProfileTest, CorruptStoreFileGivesANewProfileAndIsKeptAside) {
  GameUser::Instance().keepStars = 12;
  ASSERT_TRUE(GameUser::Save());
  const std::string file = Prefs::FilePath();
  std::string text = *eng::Files::ReadText(file);
  // Half the text ends in the middle of its content and cannot be read as a complete store.
  const std::string broken = text.substr(0, text.size() / 2);
  ASSERT_TRUE(eng::Files::WriteText(file, broken));
  Prefs::Reload();  // as at the next start
  GameUser::SetInstance(GameUser{});

  ::testing::internal::CaptureStderr();
  // Init and the load both run while stderr is captured, so the message counts whichever of them
  // prints it.
  Storage::Init();
  EXPECT_FALSE(GameUser::ReadFromLocal());
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(file), std::string::npos) << err;
  EXPECT_FALSE(GameUser::ProfileFound());
  EXPECT_EQ(GameUser::Instance().keepStars, 80);
  EXPECT_EQ(*eng::Files::ReadText(file + ".corrupt-1"), broken) << "set aside by Init's version write";

  GameUser::Instance().keepStars = 13;
  ASSERT_TRUE(GameUser::Save());
  Prefs::Reload();
  EXPECT_TRUE(GameUser::ReadFromLocal());
  EXPECT_TRUE(GameUser::ProfileFound());
  EXPECT_EQ(GameUser::Instance().keepStars, 13);
  // A second save must leave the first copy as it was.
  EXPECT_EQ(*eng::Files::ReadText(file + ".corrupt-1"), broken);
}

// One edited value (or a text that passes its hash but is no profile) reads as a new
// profile; the next save must not destroy the old one: the whole file is kept aside first.
TEST_F(ProfileTest, ARefusedProfileIsKeptAsideBeforeTheFirstSave) {
  const struct {
    const char* what;
    std::string value, hash;  // empty hash: a valid one for the value
  } cases[] = {
      {"one value edited", R"({"keepStars": 99999, "curLevel": 7})", std::string(32, 'a')},
      {"valid hash, not JSON", "{\"keepStars\": 12", ""},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    // A valid hash is the MD5 of the value with Storage::iemi on both sides. The 32 letters of the
    // first case have the length of such a hash but do not match.
    const std::string hash =
        c.hash.empty() ? Storage::md5(Storage::iemi + c.value + Storage::iemi) : c.hash;
    ASSERT_TRUE(Prefs::SetStrings({{"key_useInfo", c.value}, {"key_useInfo_s", hash}}));
    const std::string file = Prefs::FilePath();
    // The copy is compared with the whole file as it was before Init and the load, so other keys
    // in it are covered too.
    const std::string before = *eng::Files::ReadText(file);
    Prefs::Reload();  // as at the next start
    ::testing::internal::CaptureStderr();
    Storage::Init();
    EXPECT_FALSE(GameUser::ReadFromLocal());
    std::string err = ::testing::internal::GetCapturedStderr();
    // Both cases share one directory, so the copies are numbered 1 and 2. The message names the
    // copy already at load, before Save is called.
    EXPECT_NE(err.find(file + ".corrupt-" + std::to_string(n)), std::string::npos) << err;
    EXPECT_EQ(GameUser::Instance().keepStars, 80);

    GameUser::Instance().keepStars = 5;
    ASSERT_TRUE(GameUser::Save());
    auto kept = eng::Files::ReadText(file + ".corrupt-" + std::to_string(n));
    ASSERT_TRUE(kept) << "the refused profile was overwritten with no copy";
    EXPECT_EQ(*kept, before);
    Prefs::Reload();
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(GameUser::ReadFromLocal());
    // The save stored a new text with a matching hash, so this load has nothing to report.
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "the refusal does not repeat";
    EXPECT_EQ(GameUser::Instance().keepStars, 5);
  }
}

// A forged profile (the integrity key ships with the build) can hold any number: each reads
// clamped into its range and adding stars saturates.
TEST_F(ProfileTest, ForgedNumbersAreClampedAndStarsSaturate) {
  StoreProfile(R"({"keepStars": 2147483647, "guideStep": -5, "curLevel": 2000000000,
                   "bestRecord": 9223372036854775807, "lastRecord": -9223372036854775807,
                   "keepPlayTims": -1, "version": -3,
                   "dataRecordsList": [{"dateStr": "x", "score": -9223372036854775807}],
                   "levelRecordsList": [{"levelIndex": -4, "levelRank": 2147483647},
                                        {"levelIndex": 1, "levelRank": -2147483648}]})");
  // Numbers out of range do not refuse the profile. Each is moved to the nearest limit of its
  // field.
  ASSERT_TRUE(GameUser::ReadFromLocal());
  GameUser& u = GameUser::Instance();
  EXPECT_EQ(u.keepStars, GameUser::MAX_STARS);
  EXPECT_EQ(u.guideStep, 0);
  EXPECT_EQ(u.curLevel, GameUser::MAX_LEVEL);
  EXPECT_EQ(u.bestRecord, GameUser::MAX_SCORE);
  // The lower limit of the two records is -1, their value in a new profile, while the score of a
  // history entry stops at 0.
  EXPECT_EQ(u.lastRecord, -1);
  EXPECT_EQ(u.keepPlayTims, 0);
  ASSERT_EQ(u.dataRecordsList.size(), 1u);
  EXPECT_EQ(u.dataRecordsList[0].score, 0);
  EXPECT_EQ(u.levelRecordsList[0].levelIndex, 0);
  EXPECT_EQ(u.levelRecordsList[0].levelRank, GameUser::MAX_RANK);
  // The lowest rank is -1, which means not passed.
  EXPECT_EQ(u.levelRecordsList[1].levelRank, -1);

  u.AddStars(1);
  EXPECT_EQ(u.keepStars, GameUser::MAX_STARS);
  u.AddStars(-5);
  EXPECT_EQ(u.keepStars, GameUser::MAX_STARS - 5);
  // The sum is far below zero and far outside 32 bits, so it has to be limited before it is stored
  // in keepStars.
  u.AddStars(INT64_MIN + 1);
  EXPECT_EQ(u.keepStars, 0);
}

TEST(Utils, TimePathAndTallScreenHelpers) {
  // The fraction is cut off and not rounded: 86400.9 reads as 86400.
  eng::Clock::SetFixed(86400.9);
  EXPECT_EQ(utils::CurrentSeconds(), 24 * 60 * 60);
  eng::Clock::ClearFixed();

  const struct {
    // Both tall screens have a height of at least twice the width, 2160 / 1080 = 2.0, while the
    // others are at about 1.78.
    int w, h;
    bool tall;
  } screens[] = {{1080, 2160, true}, {1080, 1920, false}, {1125, 2436, true}, {720, 1280, false}};
  for (const auto& s : screens) {
    eng::Screen::SetSize(s.w, s.h);
    EXPECT_EQ(utils::IsIphoneX(), s.tall) << s.w << "x" << s.h;
    EXPECT_EQ(utils::OffsetIphoneX(), s.tall ? 20.0f : 0.0f);
  }
  // The screen size is shared by the process, so it is put back to a screen that is not tall.
  eng::Screen::SetSize(720, 1280);

  eng::Paths::SetDataDir("/data/zv");
  EXPECT_EQ(utils::GetWritablePath(), "/data/zv/CacheData");
  EXPECT_EQ(utils::GetWritablePath("/shots"), "/data/zv/shots");
  // The result never leaves the data directory: no sibling "/data/zvshots", no climbing out.
  ::testing::internal::CaptureStderr();
  // A missing leading slash is added, so the name becomes a folder of its own inside the data
  // directory.
  EXPECT_EQ(utils::GetWritablePath("shots"), "/data/zv/shots");
  // A path with a climbing part is not repaired but replaced by the default folder, and the
  // message names it.
  EXPECT_EQ(utils::GetWritablePath("/../etc"), "/data/zv/CacheData");
  EXPECT_EQ(utils::GetWritablePath("/a/../../x"), "/data/zv/CacheData");
  // Three dots are an ordinary name, so the check must compare whole path parts and not search for
  // two dots.
  EXPECT_EQ(utils::GetWritablePath("/..."), "/data/zv/...");
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("/../etc"), std::string::npos);
  eng::Platform::SetOverride(eng::RuntimePlatform::Android);
  // On Android the data directory itself is returned and the argument is not added.
  EXPECT_EQ(utils::GetWritablePath("/shots"), "/data/zv");
  // The platform and the data directory are global too, so both are cleared for the tests that
  // follow.
  eng::Platform::SetOverride(std::nullopt);
  eng::Paths::SetDataDir("");
}

}  // namespace
