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
    std::vector<eng::Vec2> positions;  // rows across the road, left to right, `columns` a row
    std::vector<eng::Vec2> uvs;
    std::vector<int> triangles;
    int columns = 2;
  };
  /// Width of the edge band (outline, kerb, edge line and the shade inside it) a piece that
  /// narrows or widens keeps at its real size, so its kerbs match the pieces either side.
  static constexpr float EDGE_BAND = 0.39f;
  /// The strip for a piece, in the piece's frame.
  static Mesh Build(const RoadLook::PieceLook& look);

  void Awake() override;
  void Read(const eng::Fields& f) override;
};
