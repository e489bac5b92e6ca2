#pragma once
// Sits beside the race driver and makes the segment cache's missing copies after start-up,
// one a frame and never while a race runs: the first race's segments are made as it lays
// them, the others follow in the menu or the countdown instead of all before the first frame.
// Stops itself once every template has its copy.

#include "engine/core/Component.h"

class SegmentCacheFiller final : public eng::Component {
 public:
  void Update() override;
};
