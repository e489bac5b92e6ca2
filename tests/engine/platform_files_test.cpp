// Whole-file reads and writes against hostile paths: things that are not regular files,
// files too large to hold, and links planted where the game writes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/platform/Files.h"
#include "tests/support/TempDataDir.h"

namespace {

namespace fs = std::filesystem;
using eng::Files;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
  }
  std::string dir_;
  TempDataDir tmp_{"files"};  // removed with the fixture
};

TEST_F(FilesTest, OnlyRegularFilesWithinTheLimitAreRead) {
  const std::string fifo = dir_ + "/fifo.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string zero = dir_ + "/zero.json";
  fs::create_symlink("/dev/zero", zero);
  fs::create_directory(dir_ + "/dir.json");
  const std::string big = dir_ + "/big.json";
  ASSERT_TRUE(Files::WriteText(big, std::string(5000, 'x')));

  const struct {
    std::string path;
    size_t limit;
    const char* problem;
  } cases[] = {
      {fifo, Files::DEFAULT_READ_LIMIT, "is not a regular file"},  // would block in open()
      {zero, Files::DEFAULT_READ_LIMIT, "is not a regular file"},  // would never end
      {dir_ + "/dir.json", Files::DEFAULT_READ_LIMIT, "is a directory"},
      {big, 4999, "is larger than 4999 bytes"},
      {dir_ + "/missing.json", Files::DEFAULT_READ_LIMIT, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(Files::ReadText(c.path, &error, c.limit));
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }
  auto exact = Files::ReadText(big, nullptr, 5000);
  ASSERT_TRUE(exact);
  EXPECT_EQ(exact->size(), 5000u);
}

TEST_F(FilesTest, WritersNeverFollowALinkPlantedAtTheirPath) {
  const std::string victim = dir_ + "/victim.txt";
  ASSERT_TRUE(Files::WriteText(victim, "precious"));
  const std::string store = dir_ + "/prefs.json";

  // The atomic write's temporary name is predictable: a link planted there is removed,
  // not written through.
  const std::string tmp = Files::AtomicTempName(store, static_cast<long>(::getpid()));
  fs::create_symlink(victim, tmp);
  std::string error;
  ASSERT_TRUE(Files::WriteTextAtomic(store, "{}\n", &error)) << error;
  EXPECT_EQ(*Files::ReadText(store), "{}\n");
  EXPECT_FALSE(fs::is_symlink(store));
  EXPECT_FALSE(fs::exists(fs::symlink_status(tmp)));

  // Appends and in-place writes refuse a link at the file itself.
  const std::string log = dir_ + "/records.jsonl";
  fs::create_symlink(victim, log);
  EXPECT_FALSE(Files::AppendText(log, "line\n", &error));
  EXPECT_NE(error.find("symbolic link"), std::string::npos) << error;
  EXPECT_FALSE(Files::WriteText(log, "over", &error));
  EXPECT_EQ(*Files::ReadText(victim), "precious");
}

TEST_F(FilesTest, StampChangesWhenTheFileIsReplacedOrEdited) {
  const std::string f = dir_ + "/host.json";
  EXPECT_FALSE(Files::StampOf(f));
  ASSERT_TRUE(Files::WriteText(f, "{}"));
  auto first = Files::StampOf(f);
  ASSERT_TRUE(first);
  EXPECT_EQ(Files::StampOf(f), first);
  ASSERT_TRUE(Files::WriteTextAtomic(f, "{} "));
  auto replaced = Files::StampOf(f);
  EXPECT_NE(replaced, first);
  ASSERT_TRUE(Files::AppendText(f, "x"));
  EXPECT_NE(Files::StampOf(f), replaced);
}

}  // namespace
