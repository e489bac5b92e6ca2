#pragma once
// Confetti for a celebration: pieces of colour that rain down from above the element's top,
// swaying and tumbling, for a few seconds of real time each time the element is shown. Each
// piece's path follows from its index, so nothing is drawn from the global random generator
// (the race depends on its sequence) and the pieces are made once, when the element wakes.

#include <vector>

#include "engine/core/Component.h"

namespace eng {
class Image;
}

class Confetti final : public eng::Component {
 public:
  int pieces = 56;
  /// Real seconds the burst lasts.
  float seconds = 2.5f;

  void Read(const eng::Fields& f) override;
  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  /// Borrowed: the pieces are this element's children.
  std::vector<eng::Image*> images_;
  double startedAt_ = 0.0;
};
