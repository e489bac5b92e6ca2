#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"

using namespace eng;

TEST(CommandLine, ReadsTheDocumentedOptions) {
  auto r = ParseCommandLine({"--headless", "--frames", "10", "--fixed-dt", "0.02", "--seed", "42",
                             "--mode", "level", "--level", "3", "--autoplay", "--screenshot",
                             "/tmp/a.png", "--screenshot-at", "5", "--report", "-", "--data-dir",
                             "/tmp/d", "--lang", "de_DE", "--window", "720x1280"});
  ASSERT_TRUE(r.ok) << r.error;
  const AppConfig& c = r.config;
  EXPECT_TRUE(c.headless);
  EXPECT_EQ(c.frames, 10);
  EXPECT_FLOAT_EQ(c.fixedDt, 0.02f);
  EXPECT_EQ(c.seed, 42u);
  EXPECT_EQ(c.mode, "level");
  EXPECT_EQ(c.level, 3);
  EXPECT_TRUE(c.autoplay);
  EXPECT_EQ(c.screenshot, "/tmp/a.png");
  EXPECT_EQ(c.screenshotAt, 5);
  EXPECT_EQ(c.report, "-");
  EXPECT_EQ(c.dataDir, "/tmp/d");
  EXPECT_EQ(c.lang, "de_DE");
  EXPECT_EQ(c.windowW, 720);
  EXPECT_EQ(c.windowH, 1280);

  auto t = ParseCommandLine({"--list-track", "12345", "60", "--follow-order"});
  ASSERT_TRUE(t.ok);
  EXPECT_TRUE(t.config.listTrack);
  EXPECT_EQ(t.config.listTrackSeed, 12345u);
  EXPECT_EQ(t.config.listTrackCount, 60);
  EXPECT_TRUE(t.config.followOrder);
}

TEST(CommandLine, RejectsBadValuesWithAMessage) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames"}, {"--frames", "ten"}, {"--frames", "-3"}, {"--fixed-dt", "0"},
      {"--fixed-dt", "nan"}, {"--mode", "race"}, {"--seed", "-1"}, {"--window", "12"},
      {"--window", "100000x10"}, {"--list-track", "1"}, {"--bogus"},
  };
  for (const auto& args : bad) {
    auto r = ParseCommandLine(args);
    EXPECT_FALSE(r.ok) << args[0];
    EXPECT_FALSE(r.error.empty());
  }
  EXPECT_TRUE(ParseCommandLine({"--help"}).help);
}
