// The game's command-line options, parsed through the engine's table as the program does.

#include <gtest/gtest.h>

#include "engine/app/CommandLine.h"
#include "game/GameOptions.h"

namespace {

// Feeds argument lists to the engine's command line with the game's options added to it, and
// checks what comes back. Parse returns the engine's result and the filled game options side by
// side, so one test can look at both. Rules about a single option show up as parse errors, while a
// clash between options passes the parse and is reported later by Resolve. The help text is
// checked against the same registered table.
struct Parsed {
  eng::ParseResult result;
  GameOptions game;
};

Parsed Parse(const std::vector<std::string>& args) {
  eng::CommandLine cli;
  Parsed p;
  // Registration ties the options to p.game, so it comes before Parse, which fills the values in
  // there.
  GameOptions::Register(cli, p.game);
  p.result = cli.Parse(args);
  return p;
}

}  // namespace

TEST(GameOptions, ReadsTheRaceAndToolOptionsAlongsideTheEngines) {
  auto p = Parse({"--headless", "--mode", "level", "--level", "3", "--autoplay", "--seed", "7"});
  ASSERT_TRUE(p.result.ok) << p.result.error;
  EXPECT_TRUE(p.result.config.headless);
  EXPECT_EQ(p.result.config.seed, 7u);
  EXPECT_EQ(p.game.mode, "level");
  EXPECT_EQ(p.game.level, 3);
  EXPECT_TRUE(p.game.autoplay);
  EXPECT_FALSE(p.game.listTrack);

  auto t = Parse({"--list-track", "12345", "60", "--follow-order"});
  ASSERT_TRUE(t.result.ok) << t.result.error;
  EXPECT_TRUE(t.game.listTrack);
  EXPECT_EQ(t.game.listTrackSeed, 12345u);
  EXPECT_EQ(t.game.listTrackCount, 60);
  EXPECT_TRUE(t.game.followOrder);
  // A leading minus does not make the value missing: -5 is taken as a number and wraps to
  // 4294967291 in the unsigned seed.
  EXPECT_EQ(Parse({"--list-track", "-5", "2"}).game.listTrackSeed, static_cast<uint32_t>(-5));
  // 100000 itself is accepted: the limit is inclusive.
  EXPECT_EQ(Parse({"--list-track", "-7", "100000"}).game.listTrackCount, 100000);
}

TEST(GameOptions, RejectsBadValuesWithTheirMessages) {
  const std::vector<std::pair<std::vector<std::string>, std::string>> bad = {
      {{"--mode", "race"}, "--mode is level or endless"},
      {{"--mode"}, "--mode is level or endless"},
      {{"--level", "-1"}, "--level needs a level index >= 0"},
      {{"--level", "x"}, "--level needs a level index >= 0"},
      {{"--list-track", "1"}, "--list-track needs SEED COUNT (COUNT up to 100000)"},
      {{"--list-track", "1", "-2"}, "--list-track needs SEED COUNT (COUNT up to 100000)"},
      {{"--list-track", "a", "2"}, "--list-track needs SEED COUNT (COUNT up to 100000)"},
      // A count that would ask for billions of lines is refused, not allocated.
      {{"--list-track", "1", "2147483647"}, "--list-track needs SEED COUNT (COUNT up to 100000)"},
      // The next option is not a value, even where a number is expected.
      {{"--level", "--autoplay"}, "--level needs a level index >= 0"},
  };
  for (const auto& [args, message] : bad) {
    auto p = Parse(args);
    EXPECT_FALSE(p.result.ok) << args[0];
    EXPECT_EQ(p.result.error, message) << args[0];
  }
}

TEST(GameOptions, HelpListsTheEngineAndTheGameOptions) {
  eng::CommandLine cli;
  GameOptions game;
  GameOptions::Register(cli, game);
  std::string usage = cli.Usage();
  // The two spaces before and the one after pin a whole entry, so an option cannot be matched by
  // the front part of a longer one.
  for (const char* option : {"--headless", "--frames N", "--fixed-dt S", "--seed S", "--mode level|endless",
                             "--level K", "--autoplay", "--screenshot FILE", "--screenshot-at N",
                             "--report FILE|-", "--data-dir DIR", "--asset-dir DIR", "--lang CODE",
                             "--list-track SEED COUNT", "--follow-order", "--window WxH", "--verbose", "--help"})
    EXPECT_NE(usage.find("  " + std::string(option) + " "), std::string::npos) << option;
}

TEST(GameOptions, LevelAloneMeansALevelRaceAndRefusesAnEndlessOne) {
  struct Case {
    std::vector<std::string> args;
    std::string mode;  // after Resolve
    std::string refused;
  };
  // With --level 4 alone the mode ends up as level; with no options it stays empty. A clash
  // returns the message and leaves the mode at endless, whichever option comes first.
  const Case cases[] = {
      {{"--level", "4"}, "level", ""},
      {{"--level", "0", "--mode", "level"}, "level", ""},
      {{"--mode", "endless"}, "endless", ""},
      {{}, "", ""},
      {{"--level", "2", "--mode", "endless"}, "endless",
       "--level picks a LEVEL race and does not go with --mode endless"},
      {{"--mode", "endless", "--level", "2"}, "endless",
       "--level picks a LEVEL race and does not go with --mode endless"},
  };
  for (const Case& c : cases) {
    auto p = Parse(c.args);
    ASSERT_TRUE(p.result.ok) << p.result.error;
    // Resolve runs before the mode is compared, since the expected mode is the one it leaves
    // behind.
    EXPECT_EQ(p.game.Resolve(), c.refused) << testing::PrintToString(c.args);
    EXPECT_EQ(p.game.mode, c.mode) << testing::PrintToString(c.args);
  }
}
