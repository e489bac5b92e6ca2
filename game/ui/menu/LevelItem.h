#pragma once
// One row of the level list: three level buttons, left to right, each with its picture (cup,
// open mark or lock) and its number. The buttons are named "0", "1" and "2" in the row
// template "prefabs/ui/rows/LevelItem"; the level list fills the row.

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class GameObject;
class Image;
class Label;
}  // namespace eng

class LevelItem final : public eng::Component {
 public:
  static constexpr int COUNT = 3;
  // Borrowed: parts of the row itself, COUNT of each, left to right.
  std::vector<eng::GameObject*> goItems;
  std::vector<eng::Image*> imgLevelRanks;
  std::vector<eng::Label*> labLevelIndexs;
  /// Optional: the lock drawn over a locked level's cell.
  std::vector<eng::GameObject*> goLocks;

  void Read(const eng::Fields& f) override;
};
