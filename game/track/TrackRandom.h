#pragma once
// The track generator's seeded draw of distinct values. Segments::initRandom seeds it once per
// ENDLESS track and draws every insertion and mixing position from it; no value repeats
// between two seedings, so two tracks with the same seed come out identical.

#include <cstdint>
#include <memory>
#include <unordered_set>

#include "game/track/SubtractiveRandom.h"

class TrackRandom final {
 public:
  /// Last seed or last value drawn.
  static int32_t randomSend;
  static std::unique_ptr<SubtractiveRandom> nowRand;
  /// Values already returned since the last seeding.
  static std::unordered_set<int32_t> alreadyUse;

  static void setRandomSeed(int32_t send);
  /// A value in [23, 16777215) not returned before since the last setRandomSeed.
  static int32_t getRandomBySeed();
};
