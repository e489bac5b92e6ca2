// Whole-file reads, mappings and writes against hostile paths: things that are not regular
// files, files too large to hold, and links planted where the game writes.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/Files.h"
#include "engine/platform/MappedFile.h"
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

// A mapping refuses what a read refuses, and holds the file's bytes for as long as it
// lives, wherever it is moved to.
TEST_F(FilesTest, MappingsRefuseWhatReadsRefuseAndHoldTheBytes) {
  const std::string fifo = dir_ + "/fifo.ttf";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  const std::string zero = dir_ + "/zero.ttf";
  fs::create_symlink("/dev/zero", zero);
  fs::create_directory(dir_ + "/dir.ttf");
  std::string bytes;
  for (int i = 0; i < 20000; ++i) bytes.push_back(static_cast<char>(i * 7));
  const std::string font = dir_ + "/font.ttf";
  ASSERT_TRUE(Files::WriteText(font, bytes));
  const struct {
    std::string path;
    size_t limit;
    const char* problem;
  } cases[] = {
      {fifo, 1u << 20, "is not a regular file"},
      {zero, 1u << 20, "is not a regular file"},
      {dir_ + "/dir.ttf", 1u << 20, "is a directory"},
      {font, 19999, "is larger than 19999 bytes"},
      {dir_ + "/missing.ttf", 1u << 20, "cannot open"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string error;
    EXPECT_FALSE(eng::MappedFile::Open(c.path, &error, c.limit));
    EXPECT_EQ(error.rfind(c.path + ": ", 0), 0u) << error;
    EXPECT_NE(error.find(c.problem), std::string::npos) << error;
  }

  eng::MappedFile kept;
  {
    std::optional<eng::MappedFile> mapped = eng::MappedFile::Open(font, nullptr, bytes.size());
    ASSERT_TRUE(mapped);
    kept = std::move(*mapped);
  }
  // Replacing the file on disk, as an update does, leaves the mapped version as it was.
  ASSERT_TRUE(Files::WriteTextAtomic(font, "replaced"));
  ASSERT_EQ(kept.size(), bytes.size());
  EXPECT_EQ(std::string(kept.data(), kept.size()), bytes);

  const std::string empty = dir_ + "/empty.ttf";
  ASSERT_TRUE(Files::WriteText(empty, ""));
  std::optional<eng::MappedFile> none = eng::MappedFile::Open(empty, nullptr, 16);
  ASSERT_TRUE(none);
  EXPECT_EQ(none->size(), 0u);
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
