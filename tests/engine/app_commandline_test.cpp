/*
 * Argument lists are parsed in memory, with no program started, and the resulting configuration,
 * error text and help are compared with what is expected. ParseCommandLine covers the engine's
 * options by themselves, while a CommandLine object takes further options before it parses. Engine
 * values come back in the result's config; added options write straight into the caller's
 * variables. Error messages are compared whole, so rewording one in the parser means changing it
 * here as well.
 */
#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace eng;

TEST(CommandLine, ReadsTheEngineOptions) {
  auto r = ParseCommandLine({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--seed", "42",
                             "--screenshot", "/tmp/a.png", "--screenshot-at", "5", "--report", "-",
                             "--data-dir", "/tmp/d", "--lang", "de_DE", "--window", "720x1280"});
  ASSERT_TRUE(r.ok) << r.error;
  const AppConfig& c = r.config;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frames, 10);
  // 0.02 has no exact binary form, so the comparison allows for float rounding.
  EXPECT_FLOAT_EQ(c.fixedDt, 0.02f);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_EQ(c.screenshot, "/tmp/a.png");
  EXPECT_EQ(c.screenshotAt, 5);
  EXPECT_EQ(c.report, "-");
  EXPECT_EQ(c.dataDir, "/tmp/d");
  EXPECT_EQ(c.lang, "de_DE");
  EXPECT_EQ(c.windowW, 720);
  EXPECT_EQ(c.windowH, 1280);
  // A seed may be written signed: -1 is the same 32 bits as 4294967295.
  EXPECT_EQ(ParseCommandLine({"--seed", "-1"}).config.seed, 0xFFFFFFFFu);
  EXPECT_EQ(ParseCommandLine({"--seed", "4294967295"}).config.seed, 0xFFFFFFFFu);
  // Negative seeds wrap modulo 2^32, so -7 becomes 4294967289.
  EXPECT_EQ(ParseCommandLine({"--seed", "-7"}).config.seed, static_cast<uint32_t>(-7));
  // The folder given here has to exist, since a missing one is refused with an error of its own.
  EXPECT_EQ(ParseCommandLine({"--asset-dir", "/tmp"}).config.assetDir, "/tmp");
}

TEST(CommandLine, RejectsBadValuesWithTheOptionsOwnMessage) {
  // Each row pairs the arguments with the full message expected. The two seeds lie just outside 32
  // bits: 4294967296 is 2^32, and -2147483649 is one below the smallest signed value. "nan" has a
  // row because every ordered comparison with it is false, so a check that only rejects values too
  // low or too high would let it through.
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--frames"}, "--frames needs a count >= 0"},
      {{"--frames", "ten"}, "--frames needs a count >= 0"},
      {{"--frames", "-3"}, "--frames needs a count >= 0"},
      {{"--fixed-dt", "0"}, "--fixed-dt needs seconds in (0, 1]"},
      {{"--fixed-dt", "nan"}, "--fixed-dt needs seconds in (0, 1]"},
      {{"--seed", "4294967296"}, "--seed needs a 32-bit number"},
      {{"--seed", "-2147483649"}, "--seed needs a 32-bit number"},
      {{"--window", "12"}, "--window needs WxH, e.g. 540x960"},
      {{"--window", "100000x10"}, "--window needs WxH, e.g. 540x960"},
      {{"--report"}, "--report needs a file or -"},
      {{"--screenshot", ""}, "--screenshot needs a file"},
      {{"--bogus"}, "unknown option --bogus"},
      // An option's value never swallows the next option.
      {{"--report", "--data-dir", "/tmp/x"}, "--report needs a file or -"},
      {{"--data-dir", "--headless"}, "--data-dir needs a directory"},
      {{"--asset-dir", "/no/such/folder"}, "--asset-dir /no/such/folder: no such directory"},
      {{"--asset-dir"}, "--asset-dir needs a directory"},
      // Game options are unknown to the engine alone.
      {{"--mode", "level"}, "unknown option --mode"},
  };
  for (const auto& [args, message] : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.ok) << args[0];
    EXPECT_EQ(r.error, message) << args[0];
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}

TEST(CommandLine, OptionsAddedOnTopAreParsedAndListedInHelp) {
  CommandLine cli("tool");
  // These variables are bound to the options below and filled in by Parse, so they must outlive
  // the parser's use of them.
  bool fast = false;
  int laps = 1;
  std::string track;
  cli.Flag("--fast", "go fast", fast);
  // The bounds 1 and 9 are the limits the message names; a number outside them and a missing value
  // both give that same message.
  cli.Int("--laps", "N", "how many laps", laps, 1, 9, "--laps needs 1 to 9");
  cli.Text("--track", "NAME", "which track", track, "--track needs a name");

  auto r = cli.Parse({"--laps", "3", "--headless", "--fast", "--track", "ring"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(fast);
  EXPECT_EQ(laps, 3);
  EXPECT_EQ(track, "ring");
  EXPECT_TRUE(r.config.headless);  // the engine's options sit in the same table
  // The same object can parse again: 12 is over the upper bound of 9.
  EXPECT_EQ(cli.Parse({"--laps", "12"}).error, "--laps needs 1 to 9");
  EXPECT_EQ(cli.Parse({"--laps"}).error, "--laps needs 1 to 9");

  std::string usage = cli.Usage();
  // Searching backwards from position 0 can match only at the very start, so this tests for a
  // prefix.
  EXPECT_EQ(usage.rfind("usage: tool [options]\n", 0), 0u);
  // The trailing space in each entry makes the name, and the value's placeholder if there is one,
  // end there, so a longer option cannot match by accident.
  for (const char* line : {"  --headless ", "  --fast ", "  --laps N ", "  --track NAME ", "  --help "})
    EXPECT_NE(usage.find(line), std::string::npos) << line;
  // Engine options first, then the added ones in order, --help last.
  EXPECT_LT(usage.find("--window"), usage.find("--fast"));
  EXPECT_LT(usage.find("--fast"), usage.find("--laps"));
  EXPECT_LT(usage.find("--track"), usage.find("--help"));
}
