#pragma once
// The games service's two leaderboards (LEVEL and ENDLESS) and the commands that reach them
// through the native bridge: sign-in, score submission and showing a board. The board names
// are build settings (see CMakeLists.txt): iPhone uses the names, Android (and every other
// platform, which answers like Android) the games service's identifiers.

#include <cstdint>
#include <string>
#include <vector>

#include "game/persistence/Records.h"
#include "game/race/GameDrift.h"

#if !defined(ZORVAN_IOS_LEVEL_LEADERBOARD) || !defined(ZORVAN_IOS_ENDLESS_LEADERBOARD) || \
    !defined(ZORVAN_ANDROID_LEVEL_LEADERBOARD) || !defined(ZORVAN_ANDROID_ENDLESS_LEADERBOARD)
#error "the leaderboard names must be defined by the build"
#endif

class Leaderboards final {
 public:
  static constexpr const char* IOS_LEVEL_LEADERBOARD = ZORVAN_IOS_LEVEL_LEADERBOARD;
  static constexpr const char* IOS_ENDLESS_LEADERBOARD = ZORVAN_IOS_ENDLESS_LEADERBOARD;
  static constexpr const char* ANDROID_LEVEL_LEADERBOARD = ZORVAN_ANDROID_LEVEL_LEADERBOARD;
  static constexpr const char* ANDROID_ENDLESS_LEADERBOARD = ZORVAN_ANDROID_ENDLESS_LEADERBOARD;

  /// The board of a mode on the platform we run on.
  static const char* Board(GameDrift::GameMode mode);

  /// The LEVEL board's score: over every passed level, 3 for a first place, 2 for a second
  /// and 1 for any other place.
  static int64_t LevelScore(const std::vector<LevelRecords>& records);

  /// Asks the games service to sign in unless that was already asked (or the platform is
  /// signed in natively); afterwards it counts as asked, whatever the outcome.
  static void SignInOnce();
  /// Sends a score to a board (command 102).
  static void ReportScore(const std::string& board, int64_t score);
  /// Shows a board over the game (command 105) for a time scope of the remote settings.
  static void ShowBoard(const std::string& board, int32_t timeScope);
};
