#pragma once
// What the game's command-line options set for one run: which race to start straight into,
// the built-in driver, and the track-listing tool mode.

#include <cstdint>
#include <string>

namespace eng {
class CommandLine;
}

struct GameOptions {
  std::string mode;               // "level" | "endless" | "" (none given)
  int level = 0;                  // the level of a LEVEL race (0-based)
  bool levelGiven = false;        // --level was on the command line
  bool autoplay = false;          // the built-in driver plays the player's car
  bool listTrack = false;         // print ENDLESS segment paths and exit
  uint32_t listTrackSeed = 0;
  int listTrackCount = 0;
  bool followOrder = false;       // with listTrack: every level's variants in natural order

  /// The longest track --list-track prints (each segment is a line; far beyond any race).
  static constexpr int MAX_LIST_TRACK = 100000;

  /// Adds the game's options to the command line, writing into `into` when it parses.
  /// Adding a game option: a field above and one row in GameOptions.cpp.
  static void Register(eng::CommandLine& cli, GameOptions& into);
  /// After parsing: --level alone means a LEVEL race; with --mode endless it is refused.
  /// Returns the message for a refused combination, else "".
  std::string Resolve();
};
