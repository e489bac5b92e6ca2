/*
 * Derives what the level list shows from the best places in the profile's records, keeping no
 * state of its own. Callers pass the result of ListedCount to the other methods, which rely on it
 * as the upper bound for levels.
 */
#include "game/ui/menu/LevelProgress.h"

#include <algorithm>

int32_t LevelProgress::ListedCount(const GameUser& user, size_t tableLevels) {
  return static_cast<int32_t>(std::min(user.levelRecordsList.size(), tableLevels));
}

LevelProgress::State LevelProgress::StateOf(const GameUser& user, int32_t level,
                                            int32_t listedCount) {
  // Has to come first, as it keeps both record lookups below in range.
  if (level < 0 || level >= listedCount) return State::LOCKED;
  const auto& records = user.levelRecordsList;
  if (records[static_cast<size_t>(level)].levelRank >= 0) return State::PASSED;
  // Level 0 needs no earlier level passed, and testing it first keeps level - 1 from going below
  // 0.
  if (level == 0 || records[static_cast<size_t>(level - 1)].levelRank >= 0) return State::OPEN;
  return State::LOCKED;
}

int32_t LevelProgress::RowCount(int32_t listedCount) {
  // Rounds up: 7 levels at three to a row give 6 / 3 + 1 = 3 rows. An empty list still gets one
  // row.
  return listedCount <= 0 ? 1 : (listedCount - 1) / PER_ROW + 1;
}

int32_t LevelProgress::RowOf(int32_t level, int32_t listedCount) {
  // The inner max keeps the upper bound at 0 for an empty list, since std::clamp needs bounds in
  // order.
  return std::clamp(level, 0, std::max(0, listedCount - 1)) / PER_ROW;
}

int32_t LevelProgress::CupOf(int32_t levelRank) {
  return std::clamp(levelRank, 0, CUP_COUNT - 1);
}
