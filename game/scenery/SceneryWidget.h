#pragma once
// Dresses the ground beside the race's road. It watches the race driver's list of laid
// segments once a frame (after every Update, so a segment laid or handed back this frame is
// seen) and only acts when that list changes: a newly laid segment gets the items its
// SceneryLayout plan asks for, a segment handed back returns its items to the pools. Items of
// older segments that a newly laid road would cover are taken away. Also carries the tiled
// ground (GroundTiles) on a child. Sits on the race world's "scenery" object; nothing else
// calls it.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/scenery/RoadFootprint.h"
#include "game/scenery/SceneryLayout.h"

class SegmentWidget;
namespace eng {
class GameObject;
class SpriteRenderer;
}  // namespace eng

class SceneryWidget final : public eng::Component {
 public:
  /// Depth of the items: behind every road (a lower road is at 0.35), in front of the ground.
  static constexpr float ITEM_Z = 0.45f;
  /// Items made up front, per SceneryLayout::Kind.
  static constexpr std::array<int, SceneryLayout::KIND_COUNT> POOL_SIZES = {128, 120, 136, 10, 26, 184, 172};

  /// Items on show now, and items made so far (shown or waiting in the pools).
  int itemsShown() const;
  int itemsMade() const { return static_cast<int>(props_.size()); }
  /// Items on show for one segment; -1 when the segment is not dressed.
  int ItemsOf(const SegmentWidget* segment) const;
  /// World positions and radii of the items on show (tests).
  std::vector<SceneryLayout::Item> ShownItems() const;

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  struct Prop {
    eng::GameObject* go = nullptr;
    eng::SpriteRenderer* sprite = nullptr;
    SceneryLayout::Item item;
  };
  struct Dressing {
    SegmentWidget* segment = nullptr;
    eng::Vec3 position;
    float rotation = 0;
    RoadFootprint road;
    std::vector<int> props;  // indices into props_
    bool inUse = false;
  };

  bool SegmentsChanged(const std::vector<SegmentWidget*>& segs) const;
  void Resync(const std::vector<SegmentWidget*>& segs);
  void Dress(Dressing& d);
  void Undress(Dressing& d);
  int TakeProp(SceneryLayout::Kind kind);
  int MakeProp(SceneryLayout::Kind kind);
  void ReleaseProp(int index);
  void ReleaseAll();

  eng::GameObject* itemRoot_ = nullptr;
  std::vector<Dressing> dressings_;
  std::vector<Prop> props_;
  std::array<std::vector<int>, SceneryLayout::KIND_COUNT> free_;
  // What was seen last frame: the segments and how many times each had been laid.
  std::vector<SegmentWidget*> seen_;
  std::vector<uint32_t> seenLays_;
  // Scratch lists, kept for their capacity.
  std::vector<SceneryLayout::Item> plan_;
  std::vector<const RoadFootprint*> others_;
  std::vector<SceneryLayout::Disc> occupied_;
};
