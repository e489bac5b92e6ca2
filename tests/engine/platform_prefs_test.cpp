// The preference store: persistence across reloads, atomic writes, and what happens to a
// store file that someone edited or broke.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/platform/Files.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Prefs.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using eng::Files;
using eng::Prefs;

// Runs the preference store against a scratch directory, breaking the store file in various ways
// and checking what is read, reported and kept on disk. The data directory and the loaded values
// are shared by the whole process, so the fixture redirects them before each test and resets them
// after it. Tests plant a file, call Reload so that the next access reads it from disk, then look
// at returned values, captured stderr and the files left in the directory. Broken or refused
// stores follow one path: a report, then a move to a numbered ".corrupt-" name at the next write.
class PrefsTest : public ::testing::Test {
 protected:
  // The "/data" subdirectory is only named here, not created, so a test starts with no store and
  // its first write has to make the directory.
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
    eng::Paths::SetDataDir(dir_ + "/data");
    Prefs::Reload();
  }
  // Runs before tmp_ is destroyed, so the shared store no longer points into a directory that is
  // about to be removed.
  void TearDown() override {
    eng::Paths::SetDataDir("");
    Prefs::Reload();
  }
  std::string File() const { return dir_ + "/data/prefs.json"; }
  // Without the Reload, values already in memory would answer the next read and the planted text
  // would go unnoticed.
  void PutFile(const std::string& text) {
    ASSERT_TRUE(Files::CreateDirectory(dir_ + "/data"));
    ASSERT_TRUE(Files::WriteText(File(), text));
    Prefs::Reload();
  }
  std::string dir_;
  TempDataDir tmp_{"prefs"};  // removed with the fixture
};

TEST_F(PrefsTest, ValuesSurviveAReloadAndTheFileIsAJsonObjectOfTexts) {
  EXPECT_EQ(Prefs::GetString("sound", "true"), "true");
  EXPECT_FALSE(Prefs::HasKey("sound"));
  EXPECT_FALSE(Files::Exists(File())) << "reading must not create the store";

  ASSERT_TRUE(Prefs::SetString("sound", "false"));
  ASSERT_TRUE(Prefs::SetStrings({{"key_useInfo", "{\"a\":\"\\u00e9 \\\"q\\\"\"}"}, {"empty", ""}}));
  ASSERT_TRUE(Prefs::SetString("name", "Ærø 日本"));
  ASSERT_TRUE(Prefs::SetString("gone", "x"));
  ASSERT_TRUE(Prefs::DeleteKey("gone"));

  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("sound", "true"), "false");
  EXPECT_EQ(Prefs::GetString("key_useInfo"), "{\"a\":\"\\u00e9 \\\"q\\\"\"}");
  // An empty value still counts as present, so HasKey is true and the caller's default is not
  // used.
  EXPECT_TRUE(Prefs::HasKey("empty"));
  EXPECT_EQ(Prefs::GetString("empty", "default"), "");
  EXPECT_EQ(Prefs::GetString("name"), "Ærø 日本");
  EXPECT_FALSE(Prefs::HasKey("gone"));

  auto text = Files::ReadText(File());
  ASSERT_TRUE(text);
  nlohmann::json json = nlohmann::json::parse(*text);
  ASSERT_TRUE(json.is_object());
  // The four are sound, key_useInfo, empty and name; "gone" was deleted before the reload.
  EXPECT_EQ(json.size(), 4u);
  EXPECT_EQ(json["sound"], "false");
  for (const auto& e : fs::directory_iterator(dir_ + "/data"))
    EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << "left behind: " << e.path();
}

TEST_F(PrefsTest, ChangingTheDataDirectoryReadsThatDirectorysStore) {
  ASSERT_TRUE(Prefs::SetString("k", "first"));
  // No Reload follows on purpose: changing the directory must by itself switch stores.
  eng::Paths::SetDataDir(dir_ + "/other/nested");
  EXPECT_FALSE(Prefs::HasKey("k"));
  ASSERT_TRUE(Prefs::SetString("k", "second"));
  EXPECT_TRUE(Files::Exists(dir_ + "/other/nested/prefs.json"));
  // The trailing slash names the same directory as before, and "first" is found there because
  // SetString had already written it to disk.
  eng::Paths::SetDataDir(dir_ + "/data/");
  EXPECT_EQ(Prefs::GetString("k"), "first");
}

// Each broken file reads as empty with one message naming the file, stays untouched while
// only read, and is kept aside (never overwritten) when the store is next written.
TEST_F(PrefsTest, BrokenFileReadsAsEmptyWithOneMessageAndIsKeptAside) {
  const struct {
    const char* what;
    std::string text;
    const char* problem;
  } cases[] = {
      {"truncated JSON", "{\"sound\": \"fal", "not valid JSON"},
      {"empty file", "", "not valid JSON"},
      {"binary junk", std::string("\x00\xff\xfe\x01", 4), "not valid JSON"},
      {"an array", "[\"sound\", \"false\"]", "not a JSON object"},
      {"a number value", "{\"sound\": \"false\", \"stars\": 80}", "\"stars\" is not a text"},
      {"hostile nesting", "{\"sound\": " + std::string(200000, '[') + std::string(200000, ']') + "}",
       "nested more than"},
  };
  // Matches the number in the kept file's name. All cases share one directory, so kept files pile
  // up: the third case expects ".corrupt-3" beside 1 and 2.
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++n;
    PutFile(c.text);
    ::testing::internal::CaptureStderr();
    // For the number case this shows that one bad value rejects the whole file: its "sound" is a
    // valid "false", yet the default "true" comes back.
    EXPECT_EQ(Prefs::GetString("sound", "true"), "true");
    EXPECT_FALSE(Prefs::HasKey("sound"));
    EXPECT_EQ(Prefs::GetString("other", "d"), "d");
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find(File()), std::string::npos) << err;
    EXPECT_NE(err.find(c.problem), std::string::npos) << err;
    EXPECT_NE(err.find(File() + ".corrupt-" + std::to_string(n)), std::string::npos)
        << "the message says where the file will be kept: " << err;
    // First and last match coincide when the marker occurs no more than once. The colon keeps the
    // path's "prefs.json" from counting.
    EXPECT_EQ(err.find("prefs:"), err.rfind("prefs:")) << "reported more than once: " << err;
    EXPECT_EQ(*Files::ReadText(File()), c.text) << "reading must leave the file alone";

    ::testing::internal::CaptureStderr();
    ASSERT_TRUE(Prefs::SetString("sound", "false"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "already reported once";
    // Every earlier kept file is still there with its own bytes.
    for (int k = 1; k <= n; ++k) {
      auto kept = Files::ReadText(File() + ".corrupt-" + std::to_string(k));
      ASSERT_TRUE(kept) << k;
      EXPECT_EQ(*kept, cases[k - 1].text) << k;
    }
    Prefs::Reload();
    EXPECT_EQ(Prefs::GetString("sound", "true"), "false");
    EXPECT_EQ(Prefs::LastError(), "");
  }
}

TEST_F(PrefsTest, UnreadableStoreIsReportedAndMovedAsideBeforeTheNextWrite) {
  // A directory where the file should be cannot be read as a file, even by root.
  ASSERT_TRUE(Files::CreateDirectory(File()));
  // Gives the directory contents, so the test can tell that moving it aside loses nothing inside.
  ASSERT_TRUE(Files::WriteText(File() + "/inside", "player data"));
  Prefs::Reload();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Prefs::GetString("sound", "true"), "true");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(File()), std::string::npos) << err;

  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(Prefs::SetString("sound", "false"));
  ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(*Files::ReadText(File() + ".corrupt-1/inside"), "player data");
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("sound"), "false");
}

TEST_F(PrefsTest, AFailedWriteIsReportedAndKeepsTheChangeInMemory) {
  // A file where the data directory should be: the store cannot be written.
  eng::Paths::SetDataDir(dir_ + "/blocker/data");
  // With a regular file as a parent, "blocker/data" cannot be created, whatever the user's
  // permissions.
  ASSERT_TRUE(Files::WriteText(dir_ + "/blocker", "not a directory"));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(Prefs::SetString("k", "v"));
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(dir_ + "/blocker"), std::string::npos) << err;
  EXPECT_FALSE(Prefs::LastError().empty());
  EXPECT_EQ(Prefs::GetString("k"), "v");
}

TEST_F(PrefsTest, AFifoAsTheStoreIsReportedNotWaitedOn) {
  ASSERT_TRUE(Files::CreateDirectory(dir_ + "/data"));
  // Opening a FIFO for reading normally blocks until a writer appears, so a plain open would hang
  // the test here.
  ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
  Prefs::Reload();
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(Prefs::GetString("sound", "true"), "true");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("not a regular file"), std::string::npos) << err;
  ASSERT_TRUE(Prefs::SetString("sound", "false"));
  // Still a FIFO under the new name, so it was moved and not copied as data.
  EXPECT_TRUE(fs::is_fifo(File() + ".corrupt-1"));
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("sound"), "false");
}

// A readable store one of whose values the caller refused: the whole file is kept before the
// next write, and the refusal does not carry into the new file.
TEST_F(PrefsTest, ARefusedValueKeepsTheWholeFileAsideBeforeTheNextWrite) {
  ASSERT_TRUE(Prefs::SetStrings({{"profile", "edited"}, {"profile_s", "hash"}, {"sound", "false"}}));
  const std::string before = *Files::ReadText(File());
  Prefs::Reload();
  ::testing::internal::CaptureStderr();
  Prefs::KeepAside({"profile", "profile_s"}, "the profile was refused");
  // Repeats the same refusal to show that it is reported only once.
  Prefs::KeepAside({"profile", "profile_s"}, "the profile was refused");
  std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find(File() + ": the profile was refused"), std::string::npos) << err;
  EXPECT_NE(err.find(File() + ".corrupt-1"), std::string::npos) << err;
  EXPECT_EQ(err.find("prefs:"), err.rfind("prefs:")) << "reported more than once: " << err;
  EXPECT_EQ(Prefs::GetString("profile"), "edited") << "kept as it is until the write";

  ASSERT_TRUE(Prefs::SetString("other", "1"));
  EXPECT_EQ(*Files::ReadText(File() + ".corrupt-1"), before);
  Prefs::Reload();
  // Only the refused keys are dropped from the new file; "sound", which was not refused, is
  // carried over.
  EXPECT_FALSE(Prefs::HasKey("profile"));
  EXPECT_FALSE(Prefs::HasKey("profile_s"));
  EXPECT_EQ(Prefs::GetString("sound"), "false");
  EXPECT_EQ(Prefs::GetString("other"), "1");

  // A refused key written again before the move aside keeps its new value.
  Prefs::KeepAside({"sound"}, "sound refused");
  // This write itself triggers the move aside. The refused "sound" must be dropped before the new
  // value is stored, or "true" would be lost with it. The kept file is number 2 because
  // ".corrupt-1" is taken.
  ASSERT_TRUE(Prefs::SetString("sound", "true"));
  EXPECT_TRUE(Files::Exists(File() + ".corrupt-2"));
  Prefs::Reload();
  EXPECT_EQ(Prefs::GetString("sound"), "true");
}

}  // namespace
