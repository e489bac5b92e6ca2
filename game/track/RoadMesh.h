#pragma once
// Builds the road surface of one road piece into the MeshRenderer on its object: a strip
// along the centre line (straight or arc, possibly narrowing), textured with the surface's
// cross-section picture repeated every RoadLook::TileLength along the road. Segment
// templates carry only the piece's shape; the triangles are made when the object wakes.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/track/RoadLook.h"

class RoadMesh final : public eng::Component {
 public:
  RoadLook::PieceLook look;

  struct Mesh {
    std::vector<eng::Vec2> positions;
    std::vector<eng::Vec2> uvs;
    std::vector<int> triangles;
  };
  /// The strip for a piece, in the piece's frame.
  static Mesh Build(const RoadLook::PieceLook& look);

  void Awake() override;
  void Read(const eng::Fields& f) override;
};
