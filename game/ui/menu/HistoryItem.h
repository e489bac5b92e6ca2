#pragma once
// One row of the run history: its place in the list, the date and the score. A component on
// the root of the row template "prefabs/ui/rows/HistoryItem"; the history panel fills it.

#include "engine/core/Component.h"

namespace eng {
class Image;
class Label;
}  // namespace eng

class HistoryItem final : public eng::Component {
 public:
  // Borrowed: parts of the row itself.
  eng::Image* imgBottom = nullptr;
  eng::Label* labIndex = nullptr;
  eng::Label* labDate = nullptr;
  eng::Label* labScore = nullptr;

  void Read(const eng::Fields& f) override;
};
