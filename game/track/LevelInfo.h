#pragma once
// One row of the level table: which segments make a LEVEL track, who races on it and where
// everyone starts. Lists whose cell is empty stay absent.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct LevelInfo {
  int32_t index = 0;
  /// Full resource paths ("prefabs/segments/..."), in driving order.
  std::optional<std::vector<std::string>> segmentPrefabs;
  std::optional<std::vector<std::string>> aiCarCodes;
  /// Start marker of each computer-driven car, same order as aiCarCodes.
  std::optional<std::vector<int32_t>> aiCarPoss;
  int32_t playerCarPos = 0;
  int32_t themeIndex = 0;
};
