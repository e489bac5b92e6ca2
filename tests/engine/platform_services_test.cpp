// Platform services: MD5, ids, the seeded generator, clocks, files, paths, platform identity
// and plain JSON records.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <regex>
#include <set>

#include "engine/platform/Clock.h"
#include "engine/platform/Files.h"
#include "engine/platform/Identity.h"
#include "engine/platform/JsonRecord.h"
#include "engine/platform/Paths.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Random.h"
#include "tests/support/TempDataDir.h"

namespace {

using namespace eng;

TEST(Md5, MatchesTheReferenceVectorsAndHashesUtf8Bytes) {
  // The 80-digit input is longer than one 64-byte MD5 block, so it also covers carrying state from
  // one block to the next. The empty input covers a message that is padding alone.
  const std::pair<const char*, const char*> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      {"\xc3\xa9", "66ddcd97cfdeabb2f6fb8a999b4bc76f"},  // "é" in UTF-8
  };
  for (const auto& [in, hex] : cases) EXPECT_EQ(Identity::Md5Hex(in), hex) << in;
  EXPECT_EQ(Identity::Md5Hex(std::string("a\0b", 3)), Identity::Md5Hex(std::string("a\0b", 3)));
  // The explicit length 3 keeps the zero byte and the "b" in the string. A hash that stopped at
  // the zero byte would see only "a" and make the two sides equal.
  EXPECT_NE(Identity::Md5Hex(std::string("a\0b", 3)), Identity::Md5Hex("a"));
}

TEST(Identity, NewIdsAreVersion4TextsAndDiffer) {
  // The fixed 4 is the version digit, and the [89ab] digit holds the variant bits 10. regex_match
  // needs the whole text to fit, so upper case, braces or trailing characters fail.
  std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    std::string id = Identity::NewId128();
    EXPECT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // The set drops repeats, so 100 entries mean that no two ids were the same.
  EXPECT_EQ(seen.size(), 100u);
}

TEST(Random, SequenceIsFixedBySeed) {
  // xorshift128 seeded through splitmix64: these words are the generator's contract; a
  // change here changes every seeded run the game has ever recorded.
  Random::InitState(42);
  EXPECT_EQ(Random::NextUInt(), 0x5c04bf7du);
  EXPECT_EQ(Random::NextUInt(), 0x5846f0d9u);
  EXPECT_EQ(Random::NextUInt(), 0xdd2dfc3bu);
  EXPECT_EQ(Random::NextUInt(), 0x8a8c6ad6u);
  // The mappings onto ranges are integer arithmetic, pinned the same way.
  Random::InitState(42);
  // Reseeding replays the words above, and the results agree with scaling each word by 100 / 2^32.
  // The first, 0x5c04bf7d, is 1543815037, about 0.359 of 2^32, which gives 35; a remainder would
  // give 37.
  for (int32_t expected : {35, 34, 86, 54, 94, 61}) EXPECT_EQ(Random::Range(0, 100), expected);
  // These draws carry on from the six integers, so adding or moving a draw changes what is
  // expected here. The divisor is 2^23 - 1, which lets the largest 23-bit value map to exactly
  // 1.0.
  for (uint32_t top23 : {1535463u, 6550629u, 3239295u})
    EXPECT_EQ(Random::value(), static_cast<float>(top23) / 8388607.0f);

  Random::InitState(7);
  std::vector<float> a;
  for (int i = 0; i < 50; ++i) a.push_back(Random::Range(-3.0f, 3.0f));
  // Taken after the 50 floats and before the integer, so restoring it must yield that same integer
  // again.
  Random::State saved = Random::GetState();
  int32_t next = Random::Range(0, 1000);
  Random::InitState(7);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(Random::Range(-3.0f, 3.0f), a[i]);
  Random::SetState(saved);
  EXPECT_EQ(Random::Range(0, 1000), next);

  Random::InitState(8);
  int same = 0;
  for (int i = 0; i < 50; ++i) same += Random::Range(-3.0f, 3.0f) == a[i];
  // Another seed must give another sequence; up to two chance matches in the 50 positions are
  // tolerated.
  EXPECT_LT(same, 3);
}

TEST(Random, RangesStayInsideTheirBounds) {
  Random::InitState(1);
  // Collects the distinct results of Range(0, 3), to show that 0, 1 and 2 all turn up and not
  // merely that nothing falls outside.
  std::set<int32_t> hits;
  for (int i = 0; i < 3000; ++i) {
    int32_t v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    hits.insert(v);
    float f = Random::value();
    ASSERT_GE(f, 0.0f);
    // Floats may reach their upper bound, while integer ranges leave theirs out.
    ASSERT_LE(f, 1.0f);
    float r = Random::Range(2.0f, 2.5f);
    ASSERT_GE(r, 2.0f);
    ASSERT_LE(r, 2.5f);
    // With the bounds reversed the first is still included and the second still left out, so
    // Range(5, 2) may give 5, 4 or 3.
    int32_t rev = Random::Range(5, 2);
    ASSERT_GT(rev, 2);
    ASSERT_LE(rev, 5);
    // This span is 2^32 - 1, which overflows a signed 32-bit subtraction. Only the upper end is
    // checked, since no int32_t lies below the minimum.
    int32_t wide = Random::Range(std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
    ASSERT_LT(wide, std::numeric_limits<int32_t>::max());
  }
  EXPECT_EQ(hits.size(), 3u);
  // An empty range returns its bound.
  EXPECT_EQ(Random::Range(5, 5), 5);
  EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Clock, FixedTimeBreaksDownLikeTheCLibrary) {
  // Whole seconds drop the fraction: 1970-01-02 00:00:00.9 is exactly one day.
  Clock::SetFixed(86400.9);
  EXPECT_EQ(Clock::UtcEpochSecondsWhole(), 86400);
  DateTime d = Clock::UtcNow();
  EXPECT_EQ(d.Format("yyyy-MM-dd HH:mm:ss.fff"), "1970-01-02 00:00:00.900");

  // Compare against gmtime_r over a spread of moments, including before 1970 and leap days.
  for (int64_t t : {int64_t{-1}, int64_t{0}, int64_t{951782400}, int64_t{1709164800},
                    int64_t{1798070399}, int64_t{4102444800}, int64_t{-2208988800}}) {
    std::time_t tt = static_cast<std::time_t>(t);
    std::tm ref{};
    gmtime_r(&tt, &ref);
    // Moments before 1970 must round down to the day: -1 is 1969-12-31 23:59:59, not a negative
    // second on 1970-01-01.
    DateTime b = Clock::Breakdown(static_cast<double>(t));
    // The C library counts years from 1900 and months from 0, while DateTime holds the calendar
    // numbers.
    EXPECT_EQ(b.year, ref.tm_year + 1900) << t;
    EXPECT_EQ(b.month, ref.tm_mon + 1) << t;
    EXPECT_EQ(b.day, ref.tm_mday) << t;
    EXPECT_EQ(b.hour, ref.tm_hour) << t;
    EXPECT_EQ(b.minute, ref.tm_min) << t;
    EXPECT_EQ(b.second, ref.tm_sec) << t;
    EXPECT_EQ(b.weekday, ref.tm_wday) << t;
  }

  // Local time uses the fixed offset; the 12-hour clock writes 12 for noon and midnight.
  Clock::SetFixed(1798761600.0 - 30 * 60, 3600);  // 2026-12-31 23:30 UTC, local UTC+1
  // 23:30 UTC plus 3600 seconds is 00:30 the next day, so day, month and year all roll over and
  // the hour is written as 12.
  EXPECT_EQ(Clock::LocalNow().Format("yyyy-MM-dd hh:mm"), "2027-01-01 12:30");
  EXPECT_EQ(Clock::LocalNow().Format("yy-MM-dd"), "27-01-01");
  EXPECT_EQ(Clock::UtcNow().Format("yyyy-MM-dd hh:mm H"), "2026-12-31 11:30 23");
  // The fixed time outlives a test, so it is cleared here; the next line then needs the machine's
  // real clock to be past November 2023.
  Clock::ClearFixed();
  EXPECT_GT(Clock::UtcEpochSecondsWhole(), 1700000000);
}

class TempDir : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs with an empty
    // directory path.
    ASSERT_FALSE(tmp_.path().empty());
    dir_ = tmp_.str();
  }
  // Filled in SetUp and not by an initialiser, because tmp_ is declared after it and is
  // constructed later.
  std::string dir_;
  TempDataDir tmp_{"files"};  // removed with the fixture
};

TEST_F(TempDir, FilesWriteReadAndDelete) {
  // Neither a nor a/b exists yet, so the write below has to create the parent directories.
  std::string f = dir_ + "/a/b/c.json";
  EXPECT_FALSE(Files::Exists(f));
  std::string error;
  EXPECT_FALSE(Files::ReadText(f, &error));
  EXPECT_NE(error.find(f), std::string::npos);

  ASSERT_TRUE(Files::WriteTextAtomic(f, "one"));
  EXPECT_EQ(*Files::ReadText(f), "one");
  // A second write replaces the whole content, and the zero byte must survive both ways.
  ASSERT_TRUE(Files::WriteTextAtomic(f, std::string("t\0o", 3)));
  EXPECT_EQ(*Files::ReadText(f), std::string("t\0o", 3));
  ASSERT_TRUE(Files::AppendText(dir_ + "/log/x.txt", "1\n"));
  ASSERT_TRUE(Files::AppendText(dir_ + "/log/x.txt", "2\n"));
  EXPECT_EQ(*Files::ReadText(dir_ + "/log/x.txt"), "1\n2\n");

  EXPECT_TRUE(Files::Delete(f));
  EXPECT_FALSE(Files::Exists(f));
  EXPECT_TRUE(Files::Delete(f)) << "deleting a missing file leaves it missing";
  // Delete removes the file alone; the directories made for it stay.
  EXPECT_TRUE(Files::Exists(dir_ + "/a/b"));
  EXPECT_EQ(Files::DirectoryOf("a/b/c"), "a/b");
  EXPECT_EQ(Files::DirectoryOf("c"), ".");
  EXPECT_EQ(Files::DirectoryOf("/c"), "/");
}

TEST(Paths, DataDirFollowsXdgHomeAndTheOverride) {
  const char* oldXdg = std::getenv("XDG_DATA_HOME");
  // Copied at once, because the setenv calls below may invalidate the pointer that getenv
  // returned.
  std::string keep = oldXdg ? oldXdg : "";
  setenv("XDG_DATA_HOME", "/x/share/", 1);
  EXPECT_EQ(Paths::DataDir(), "/x/share/zorvan");
  setenv("XDG_DATA_HOME", "relative/share", 1);  // ignored: XDG paths must be absolute
  std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  if (!home.empty()) {
    EXPECT_EQ(Paths::DataDir(), home + "/.local/share/zorvan");
  }
  unsetenv("XDG_DATA_HOME");
  if (!home.empty()) {
    EXPECT_EQ(Paths::DataDir(), home + "/.local/share/zorvan");
  }

  Paths::SetDataDir("/tmp/run/");
  EXPECT_EQ(Paths::DataDir(), "/tmp/run");
  EXPECT_EQ(Paths::InDataDir("share.png"), "/tmp/run/share.png");

  // Names that would lead out of the data directory never do.
  const std::pair<std::string, std::string> names[] = {
      {"a/b.json", "/tmp/run/a/b.json"},       {"/lead.json", "/tmp/run/lead.json"},
      {"..data", "/tmp/run/..data"},           {"a/..b/c", "/tmp/run/a/..b/c"},
      {"../x", "/tmp/run/invalid-name"},       {"a/../../x", "/tmp/run/invalid-name"},
      {"..", "/tmp/run/invalid-name"},         {"a/..", "/tmp/run/invalid-name"},
      {std::string("ok\0/../x", 8), "/tmp/run/invalid-name"},
  };
  ::testing::internal::CaptureStderr();
  // Only a whole ".." segment is refused, so "..data" and "a/..b/c" pass. "a/.." is refused
  // although it stays inside, and the last name shows that the check reads on past a zero byte.
  for (const auto& [name, path] : names) EXPECT_EQ(Paths::InDataDir(name), path) << name;
  EXPECT_NE(::testing::internal::GetCapturedStderr().find("a/../../x"), std::string::npos);
  Paths::SetDataDir("");
  if (oldXdg) setenv("XDG_DATA_HOME", keep.c_str(), 1);
}

TEST(Platform, IdentityAndReachabilityCanBeOverridden) {
  EXPECT_EQ(Platform::Current(), RuntimePlatform::LinuxPlayer);
  EXPECT_STREQ(Platform::Name(), "LinuxPlayer");
  Platform::SetOverride(RuntimePlatform::IPhonePlayer);
  EXPECT_STREQ(Platform::Name(), "IPhonePlayer");
  EXPECT_TRUE(Platform::IsMobile());
  // The override is shared by the whole process, so nullopt has to bring back the real platform
  // for later tests.
  Platform::SetOverride(std::nullopt);
  EXPECT_FALSE(Platform::IsMobile());

  Platform::SetReachabilityOverride(NetworkReachability::NotReachable);
  EXPECT_EQ(Platform::InternetReachability(), NetworkReachability::NotReachable);
  Platform::SetReachabilityOverride(std::nullopt);
  // The real answer depends on the machine running the test, so both connected and unconnected are
  // accepted.
  NetworkReachability real = Platform::InternetReachability();
  EXPECT_TRUE(real == NetworkReachability::NotReachable ||
              real == NetworkReachability::ReachableViaLocalAreaNetwork);
}

TEST(JsonRecord, BrokenTextAndWrongTypesLeaveDefaults) {
  std::string error;
  EXPECT_FALSE(JsonRecord::Parse("{\"a\": ", &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(JsonRecord::Parse(""));

  auto j = JsonRecord::Parse(R"({"i": 7, "big": 4294967296, "neg": -3, "frac": 2.5, "whole": 3.0,
    "b": true, "s": "t", "list": ["x", 1, "y"], "recs": [{"v": 1}, 5, {"v": 2}]})");
  ASSERT_TRUE(j);
  int32_t i = -1;
  EXPECT_TRUE(JsonRecord::Read(*j, "i", i));
  EXPECT_EQ(i, 7);
  // 4294967296 is 2^32, which a plain cast would cut to 0. A failed read must leave i alone, hence
  // the check for 7 after the four refusals.
  EXPECT_FALSE(JsonRecord::Read(*j, "big", i)) << "out of range for 32 bits";
  EXPECT_FALSE(JsonRecord::Read(*j, "frac", i));
  EXPECT_FALSE(JsonRecord::Read(*j, "s", i));
  EXPECT_FALSE(JsonRecord::Read(*j, "missing", i));
  EXPECT_EQ(i, 7);
  // A number written with a fraction part is accepted when its value is whole: 3.0 reads as 3,
  // while 2.5 was refused.
  EXPECT_TRUE(JsonRecord::Read(*j, "whole", i));
  EXPECT_EQ(i, 3);
  int64_t l = 0;
  EXPECT_TRUE(JsonRecord::Read(*j, "big", l));
  EXPECT_EQ(l, 4294967296);
  EXPECT_TRUE(JsonRecord::Read(*j, "neg", l));
  EXPECT_EQ(l, -3);
  bool b = false;
  EXPECT_FALSE(JsonRecord::Read(*j, "i", b));
  EXPECT_TRUE(JsonRecord::Read(*j, "b", b));
  EXPECT_TRUE(b);
  std::string s;
  EXPECT_FALSE(JsonRecord::Read(*j, "i", s));
  EXPECT_TRUE(JsonRecord::Read(*j, "s", s));
  std::vector<std::string> list;
  EXPECT_TRUE(JsonRecord::Read(*j, "list", list));
  // The number 1 is skipped without failing the read, and the order of the strings is kept.
  EXPECT_EQ(list, (std::vector<std::string>{"x", "y"}));
  struct Rec { int32_t v = 0; };
  std::vector<Rec> recs;
  // The bare 5 is not an object and adds no record, so {"v": 2} lands at index 1.
  EXPECT_TRUE(JsonRecord::ReadList(*j, "recs", recs, [](const JsonRecord::Json& e, Rec& r) {
    JsonRecord::Read(e, "v", r.v);
  }));
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_EQ(recs[1].v, 2);
  EXPECT_FALSE(JsonRecord::Read(JsonRecord::Json::array(), "i", i)) << "not an object";

  // Deep nesting is refused before it can overflow the stack when written out again;
  // brackets inside strings do not count, and a record at the limit still parses.
  const int limit = JsonRecord::MAX_DEPTH;
  const std::string atLimit = std::string(limit, '[') + std::string(limit, ']');
  ASSERT_TRUE(JsonRecord::Parse(atLimit));
  EXPECT_EQ(JsonRecord::Dump(*JsonRecord::Parse(atLimit)), atLimit);
  // The escaped quote after the brackets must not end the string early for the code that counts
  // nesting.
  EXPECT_TRUE(JsonRecord::Parse("{\"s\": \"" + std::string(1000, '[') + "\\\"\"}"));
  const std::string hostile = "{\"a\":" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
  EXPECT_FALSE(JsonRecord::Parse(hostile, &error));
  EXPECT_NE(error.find("nested"), std::string::npos) << error;
  // The byte 0xff is never valid UTF-8; Dump writes U+FFFD, the bytes ef bf bd, in its place.
  EXPECT_EQ(JsonRecord::Dump(JsonRecord::Json(std::string("\xff"))), "\"\xef\xbf\xbd\"");
}

}  // namespace
