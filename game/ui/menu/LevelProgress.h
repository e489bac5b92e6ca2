#pragma once
// Which levels the level list shows and lets the player open. A level is passed when its
// record holds a place, open when it is passed, is the first level or follows a passed one,
// and locked otherwise. Only levels that are both in the level table and in the profile's
// records are listed.

#include <cstdint>

#include "game/persistence/GameUser.h"

class LevelProgress final {
 public:
  /// Levels per row of the list.
  static constexpr int32_t PER_ROW = 3;
  /// Cup pictures: first place, second place, any other place.
  static constexpr int32_t CUP_COUNT = 3;

  enum class State { LOCKED, OPEN, PASSED };

  /// Levels the list shows: those of the table that have a record.
  static int32_t ListedCount(const GameUser& user, size_t tableLevels);
  /// State of `level`; a level outside the listed ones is locked.
  static State StateOf(const GameUser& user, int32_t level, int32_t listedCount);
  /// Rows of PER_ROW levels (at least one, so an empty table still draws its frame).
  static int32_t RowCount(int32_t listedCount);
  /// Row holding `level`, held inside the list.
  static int32_t RowOf(int32_t level, int32_t listedCount);
  /// Cup picture for a passed level's best place.
  static int32_t CupOf(int32_t levelRank);
};
