#pragma once
// What the end of a race changes, apart from what the result screens show: the place and
// date of a finished level and the next level, the star reward, the ENDLESS last and best
// scores and run history, the leaderboards and analytics events sent to the native plugin,
// and whether the rate prompt comes up. Every profile change is saved at once.
//
// The level and endless result screens call these; so does the direct path of a headless
// run, which has no screens to show.

#include <cstdint>
#include <string>
#include <vector>

#include "game/persistence/Records.h"

class GameDrift;

class RaceResult final {
 public:
  /// The player's place in the race, 0 for the leader (position of the player's car in the
  /// race's car list, which the race keeps ordered leader first); 0 without a car.
  static int32_t RankIndex(const GameDrift& race);
  /// Position of the car with this code in the car table; 0 when it is not there.
  static int32_t CarTablePosition(const std::string& carCode);

  /// Stars for a level race: 2 per post passed; a finish multiplies (2 per post + the car's
  /// table position + the level's index) by 3 for first place, 2 for second, 1 otherwise.
  /// No post passed, no stars.
  static int32_t LevelGold(bool successful, int32_t postsPassed, int32_t rankIndex,
                           int32_t carPosition, int32_t levelIndex);
  /// As LevelGold without the level's index.
  static int32_t EndlessGold(bool successful, int32_t postsPassed, int32_t rankIndex,
                             int32_t carPosition);
  /// Adds a reward to the star balance and saves. False (and nothing changed) for none.
  static bool PayStars(int32_t gold);

  /// A finish of the current level in place `rankIndex`: the level's best place and date,
  /// the level leaderboard's score (when signed in to the games service), the level-complete event,
  /// and the next level (or ENDLESS mode after the last one); saved.
  static void RecordLevelFinish(int32_t rankIndex);
  /// The level-failed event of a crash in the current level.
  static void ReportLevelFailed();
  /// The same level once more after a finish: undoes the step to the next level.
  static void WantAgain();

  /// Every end of an ENDLESS run (a revived run ends twice): the last score, the best score,
  /// the endless leaderboard and the score event ("endless_score_once" before a revive,
  /// "endless_score_seconds" after); saved. True when the score beat the best (the first
  /// run's 0 does; equalling the best does not).
  static bool RecordEndlessEnd(int64_t score, bool isNewGame);
  /// The final end of an ENDLESS run: the run goes to the front of the history; saved.
  static void AddHistoryRecord(int64_t score);

  /// Counts one more finished race shown by a result screen in `cacheGameAdRet`; true when
  /// the rate prompt is to come up now (then marked as shown and saved): not shown before,
  /// allowed by the remote settings, enough races counted, and not while a revive is open.
  static bool AdOrRate(int32_t& cacheGameAdRet, bool isNewGame);

  /// The local date and time as records keep it ("yyyy-MM-dd hh:mm", 12-hour clock).
  static std::string LocalDateStr();
};
