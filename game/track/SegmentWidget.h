#pragma once
// One piece of track as laid by Segments: a chain of road pieces with their towing posts, the
// pickups, a start segment's markers and the exit point where the next segment begins. It
// tells the race driver its posts in driving order and its length along the road, and hands
// itself back to the segment cache when it leaves play. Copies are made once by the cache and
// reused: allRunTimeLoads and allProps are gathered on first use and kept.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "game/input/TouchBase.h"
#include "game/race/Widget.h"

class LoadWidget;
class PropsWidget;
class TowingWidget;
namespace eng {
class Transform;
}

class SegmentWidget final : public Widget {
 public:
  std::string prefabPath;
  int32_t bodyIndex = -1;
  /// Exit direction relative to the entry (Up: straight on).
  TouchBase::ArrowType nextArrowType = TouchBase::Up;
  /// Footprint: x across, y along the entry direction.
  eng::Vec2 segSize;
  /// The exit point; borrowed, a child of this segment.
  eng::Transform* lastPoint = nullptr;
  /// Absolute direction the segment was laid in.
  TouchBase::ArrowType arrowType = TouchBase::Null;
  /// Road pieces in driving (sibling) order; borrowed, children of this segment.
  std::vector<LoadWidget*> allRunTimeLoads;
  std::vector<PropsWidget*> allProps;
  /// Length the race counts for this segment. An end segment counts its finish distance
  /// once per road piece, which the race's ordering relies on; finishLen is the real one.
  float segmentLen = 0.0f;
  /// An end segment's distance from its start to the finish line; 0 for other segments.
  float finishLen = 0.0f;

  /// The segment's towing posts in driving order, numbering their checkpoint labels from
  /// nowIndex + 1; recomputes segmentLen and shows every pickup again.
  std::vector<TowingWidget*> GetOrderTowing(int32_t nowIndex);
  /// The same, appending the posts to `out` (the race's own list).
  void GetOrderTowing(int32_t nowIndex, std::vector<TowingWidget*>& out);
  /// The road pieces in driving order (gathered on first use and kept).
  const std::vector<LoadWidget*>& Loads();
  void Clear(bool isRemove = false) override;
  /// Rebuilds the road pieces and pickups from their templates; NORMAL pieces take the sand
  /// (1) or ice (2) variant. Pieces whose template cannot be made keep their old look.
  void UpdateElements(int32_t themeIndex);
  void InvokeUpdate(float) override {}

  /// How many times this copy has been put into play. A copy handed back and laid again
  /// keeps its pointer but not its count, so watchers of the laid road compare counts.
  uint32_t layCount() const { return layCount_; }

  void OnEnable() override;
  void Read(const eng::Fields& f) override;

 private:
  uint32_t layCount_ = 0;
  bool loadsGathered_ = false;
  bool propsGathered_ = false;
};
