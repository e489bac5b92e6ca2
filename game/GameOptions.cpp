/*
 * Fills a GameOptions from the command line in two steps. Register adds the options, and its
 * readers hold a reference to the object passed in, so that object must outlive the parse. A
 * reader returns the empty text on success or a message on refusal, and writes no field until its
 * values have passed. Resolve belongs after the parse, because only then are both --mode and
 * --level known, whichever came first.
 */
#include "game/GameOptions.h"

#include <limits>

#include "engine/app/CommandLine.h"

void GameOptions::Register(eng::CommandLine& cli, GameOptions& o) {
  // The game's options, listed in --help after the engine's. Adding one: a field in
  // GameOptions and one row here (Flag, Int, Text, or Add with a Reader).
  cli.Add("--mode", "level|endless", "start straight into a race of that mode, skipping the menu", 1,
          "--mode is level or endless", [&o](const std::vector<std::string>& v) -> std::string {
            if (v[0] != "level" && v[0] != "endless") return "--mode is level or endless";
            o.mode = v[0];
            return {};
          });
  cli.Add("--level", "K", "the level of a LEVEL race (0-based); alone it means --mode level", 1,
          "--level needs a level index >= 0", [&o](const std::vector<std::string>& v) -> std::string {
            long long n = 0;
            // The upper limit is tested on the long long, before the cast, so 2147483648 is
            // refused here and never wraps into a negative int.
            if (!eng::CommandLine::ParseInt(v[0], n) || n < 0 || n > std::numeric_limits<int>::max())
              return "--level needs a level index >= 0";
            o.level = static_cast<int>(n);
            o.levelGiven = true;
            return {};
          });
  cli.Flag("--autoplay", "the built-in driver plays the player's car (never presses a button)", o.autoplay);
  cli.Add("--list-track", "SEED COUNT", "print the first COUNT ENDLESS segment paths", 2,
          "--list-track needs SEED COUNT (COUNT up to 100000)", [&o](const std::vector<std::string>& v) -> std::string {
            long long seed = 0, count = 0;
            if (!eng::CommandLine::ParseInt(v[0], seed) || !eng::CommandLine::ParseInt(v[1], count) ||
                seed < std::numeric_limits<int32_t>::min() || seed > std::numeric_limits<uint32_t>::max() ||
                count < 0 || count > MAX_LIST_TRACK)
              return "--list-track needs SEED COUNT (COUNT up to 100000)";
            // The seed may be written signed or unsigned, from -2147483648 to 4294967295. The cast
            // wraps modulo 2^32, so -1 and 4294967295 give the same seed.
            o.listTrackSeed = static_cast<uint32_t>(seed);
            o.listTrackCount = static_cast<int>(count);
            o.listTrack = true;
            return {};
          });
  cli.Flag("--follow-order", "with --list-track: every level's variants in their natural order", o.followOrder);
}

std::string GameOptions::Resolve() {
  if (!levelGiven) return {};
  if (mode == "endless") return "--level picks a LEVEL race and does not go with --mode endless";
  mode = "level";
  return {};
}
