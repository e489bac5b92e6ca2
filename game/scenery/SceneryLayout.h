#pragma once
// Plans the scenery beside one laid segment: trees, bushes and rocks on ordinary ground,
// cacti on sand, snowy pines on ice, and cones and tyre stacks right beside the road. The plan
// is a pure function of the segment's road, its frame and a seed taken from the segment, so
// a segment always looks the same and the game's own random draws are never touched.
// SceneryWidget turns plans into pooled sprites.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

class RoadFootprint;

class SceneryLayout final {
 public:
  enum Kind { TREE = 0, BUSH, ROCK, CONE, TYRES, CACTUS, PINE, KIND_COUNT };

  struct Item {
    Kind kind = TREE;
    eng::Vec2 pos;      // world position of the picture's centre
    float size = 1.0f;  // drawn width in world units
    float radius = 0.5f;  // ground the item covers, shadow included
    float shade = 1.0f;   // tint brightness, for variety
  };

  /// A disc already taken by an item of another segment.
  struct Disc {
    eng::Vec2 pos;
    float radius = 0;
  };

  /// The segment's placement: origin and its local x and y axes in the world.
  struct Frame {
    eng::Vec2 origin;
    eng::Vec2 right{1, 0};
    eng::Vec2 up{0, 1};
  };

  /// Clear ground kept between the road's edge and any item.
  static constexpr float MARGIN = 0.4f;
  /// How far from the road the ground is dressed.
  static constexpr float BAND = 5.5f;
  /// Spacing of the candidate grid (in the segment's frame).
  static constexpr float CELL = 1.5f;

  static const char* SpritePath(Kind kind);
  /// A seed from the segment's template path (FNV-1a), the same in every run.
  static uint32_t SeedOf(std::string_view prefabPath);

  /// Appends the items of `own` to `out`. A candidate is left out when it is nearer to one of
  /// `others` (the neighbouring segments own that ground), closer than MARGIN plus its radius to
  /// any road, inside a bend (the rope sweeps there), or overlaps an item already planned or
  /// one of `occupied`.
  static void Plan(const RoadFootprint& own, const Frame& frame, uint32_t seed,
                   const std::vector<const RoadFootprint*>& others,
                   const std::vector<Disc>& occupied, std::vector<Item>& out);
};
