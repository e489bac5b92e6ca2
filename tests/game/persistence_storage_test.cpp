// Protected settings: the exact keys and hash, tampering, and the format version.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Identity.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "game/persistence/Storage.h"
#include "tests/support/TempDataDir.h"

namespace {

using eng::Prefs;

// Checks that Storage keeps a setting as two entries in the Prefs file, the value and an MD5 of
// the value wrapped in a key, and that a pair which does not match reads as the caller's default.
// The key is the static Storage::iemi: the fixture starts it as the integrity constant alone and
// Storage::Init doubles it, so hashes written before and after Init differ. Each test works in its
// own temporary data directory, and Prefs is reloaded whenever that directory changes so that no
// values carry over from another one.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_);
    Prefs::Reload();
    // iemi is static and an earlier test's Init leaves it doubled; without this line the next test
    // would start with that value.
    Storage::iemi = Storage::INTEGRITY_CONSTANT;
  }
  // Runs before the members are destroyed, so the data directory is already reset when tmp_
  // removes the folder.
  void TearDown() override {
    eng::Paths::SetDataDir("");
    Prefs::Reload();
  }
  static std::string Key() { return std::string(Storage::INTEGRITY_CONSTANT) + Storage::INTEGRITY_CONSTANT; }
  // Returns 0 when the file cannot be found, which the version test rules out before it compares
  // inodes.
  ino_t StoreInode() const {
    struct stat st {};
    return ::stat(Prefs::FilePath().c_str(), &st) == 0 ? st.st_ino : 0;
  }
  std::string dir_;
  TempDataDir tmp_{"storage"};  // removed with the fixture
};

TEST_F(StorageTest, FreshInstallReadsDefaultsAndInitWritesTheVersion) {
  EXPECT_EQ(std::string(Storage::INTEGRITY_CONSTANT).size(), 17u);
  Storage::Init();
  // The 17 characters doubled give a 34-character key on each side of the hashed text.
  EXPECT_EQ(Storage::iemi, Key());
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeInfos, ""), "");
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeRefuseNotification, "false"), "false");

  // The stored file holds exactly the version pair, under the documented key names.
  nlohmann::json json = nlohmann::json::parse(*eng::Files::ReadText(Prefs::FilePath()));
  EXPECT_EQ(json, (nlohmann::json{{"key_version", "1.0"},
                                  {"key_version_s", eng::Identity::Md5Hex(Key() + "1.0" + Key())}}));
}

TEST_F(StorageTest, WrittenValuesReadBackAndTheHashIsTheKeyWrappedMd5) {
  Storage::Init();
  const char* values[] = {"false", "", "Ærø 日本 \"quoted\"", "{\"keepStars\":80}"};
  for (const char* v : values) {
    SCOPED_TRACE(v);
    ASSERT_TRUE(Storage::WriteConfig(Storage::TypeSound, v));
    // None of the values equals the default "true", so a fallback cannot pass for a stored value.
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), v);
    EXPECT_EQ(Prefs::GetString("key_sound"), v);
    EXPECT_EQ(Prefs::GetString("key_sound_s"), eng::Identity::Md5Hex(Key() + v + Key()));
    // Drops what is held in memory, so the next read has to come from the file.
    Prefs::Reload();
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), v) << "after a restart";
  }
  // The plain digest takes no key: this is the published MD5 test vector for "abc".
  EXPECT_EQ(Storage::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
}

TEST_F(StorageTest, TamperedPairsReadAsDefaultAndStayStored) {
  Storage::Init();
  ASSERT_TRUE(Storage::WriteConfig(Storage::TypeSound, "false"));
  const std::string hash = Prefs::GetString("key_sound_s");
  std::string upper = hash;
  // The cast is needed because toupper is undefined for negative char values. Digits stay as they
  // are, so only the letters a to f change.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));

  const struct {
    const char* what;
    std::string value, hash;
  } cases[] = {
      {"value edited", "true ", hash},
      {"hash edited", "false", std::string(32, '0')},
      {"hash in upper case", "false", upper},
      {"hash missing", "false", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(Prefs::SetStrings({{"key_sound", c.value}, {"key_sound_s", c.hash}}));
    // An empty hash stands for a missing one: the entry is first written as empty and then
    // deleted, so the key is really absent.
    if (c.hash.empty()) {
      ASSERT_TRUE(Prefs::DeleteKey("key_sound_s"));
    }
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "default"), "default");
    // The second read meets the same broken pair, which gives the single-message check below
    // something to catch.
    EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "default"), "default");
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(Prefs::GetString("key_sound"), c.value) << "nothing is repaired on a mismatch";
    // One message per edit, naming the store file and the setting; it gives away neither
    // the integrity key nor the hash that would have matched.
    EXPECT_NE(err.find(Prefs::FilePath()), std::string::npos) << err;
    EXPECT_NE(err.find("\"key_sound\""), std::string::npos) << err;
    // Equal first and last positions mean one message; the path check above has already ruled out
    // an empty text.
    EXPECT_EQ(err.find("storage:"), err.rfind("storage:")) << "reported more than once: " << err;
    EXPECT_EQ(err.find(Storage::INTEGRITY_CONSTANT), std::string::npos) << err;
    EXPECT_EQ(err.find(hash), std::string::npos) << err;
  }
  // The next write replaces both keys and the setting reads again.
  ASSERT_TRUE(Storage::WriteConfig(Storage::TypeSound, "false"));
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "false");

  // A setting that was never written reads as its default without a word.
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeRefuseNotification, "false"), "false");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(StorageTest, InitWritesTheVersionOnlyWhenItIsNotCurrent) {
  Storage::Init();
  const ino_t first = StoreInode();
  ASSERT_NE(first, 0u);
  // Back to the value the first Init started from, as if the program had been started again on the
  // same file.
  Storage::iemi = Storage::INTEGRITY_CONSTANT;
  Storage::Init();
  EXPECT_EQ(StoreInode(), first) << "an atomic write replaces the file; none must happen here";

  // Written under the doubled key, so the pair is valid and only the number, 0.9 against 1.0,
  // makes Init write again.
  ASSERT_TRUE(Storage::WriteConfig(Storage::TypeVersion, "0.9"));
  Storage::Init();
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeVersion, "null"), "1.0");

  // Hashes made before Init (the constant alone) do not match afterwards.
  Storage::iemi = Storage::INTEGRITY_CONSTANT;
  // Hashed as constant + "false" + constant. After Init the read expects the doubled constant on
  // both sides, so the pair counts as a mismatch and the default "true" comes back.
  ASSERT_TRUE(Storage::WriteConfig(Storage::TypeSound, "false"));
  Storage::Init();
  EXPECT_EQ(Storage::ReadConfig(Storage::TypeSound, "true"), "true");
}

}  // namespace
