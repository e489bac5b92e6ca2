#pragma once
// How the parts of a segment look: the road surface of a piece, the towing post, the checkpoint
// label, pickups, the start grid and flag. Used by SegmentRecipe when it expands a recipe; kept
// apart so that art and drawing choices live in one place.

#include <string>

#include <nlohmann/json.hpp>

class RoadLook final {
 public:
  enum class Surface { NORMAL = 0, SAND = 1, ICE = 2 };

  struct PieceLook {
    bool straight = true;
    float length = 0;
    float degrees = 0;
    bool clockwise = false;
    float radius = 0;
    float widthIn = 0;
    float widthOut = 0;
    Surface surface = Surface::NORMAL;
    bool below = false;  // passes under a crossing road: drawn deeper
    float phase = 0;     // road length before this piece, so the surface pattern runs on
    /// The surface of the piece before this one in the segment (the same when there is none).
    Surface prevSurface = Surface::NORMAL;
    /// The first piece of a segment: it carries hidden spills for whatever surface the segment
    /// laid before it ends on ("entrySpillSand", and "entrySpillIce" unless the piece is sand).
    bool segmentEntry = false;
  };

  // Depths (larger is farther).
  static constexpr float ROAD_Z = 0.15f;
  static constexpr float ROAD_BELOW_Z = 0.35f;
  /// The shadow of a raised road: over the road below it, under every road at ground level.
  static constexpr float BRIDGE_SHADOW_Z = 0.25f;
  static constexpr float MARK_Z = 0.12f;
  /// Sand or frost over the join where the surface changes: on the road, under its marks.
  static constexpr float SPILL_Z_AHEAD = 0.005f;
  static constexpr float PICKUP_Z = 0.05f;
  static constexpr float ABOVE_CARS_Z = -0.3f;
  /// Length of road one repeat of the surface texture covers. Ice shows its cracks plainly,
  /// so its picture runs three times as long before it repeats.
  static constexpr float TILE_LENGTH = 2.4f;
  static constexpr float TileLength(Surface s) { return s == Surface::ICE ? TILE_LENGTH * 3.0f : TILE_LENGTH; }

  /// Pieces narrower than 3 at both ends use the narrow road picture (2.4 wide), others the
  /// wide one (3.4 wide).
  static constexpr bool UsesNarrowTexture(const PieceLook& look) { return look.widthIn < 3.0f && look.widthOut < 3.0f; }
  /// The "imgLoads" container of a piece, in the piece's frame: a MeshRenderer with the
  /// surface texture and the RoadMesh that builds its strip.
  static nlohmann::json RoadPieceSprites(const PieceLook& look);
  /// The "towing" post object at (x, y) of the piece's frame; `path` is its path from the
  /// segment root (its own parts are referenced through it).
  static nlohmann::json TowingPost(const std::string& path, float x, float y, bool clockwise);
  /// The "label" object with the checkpoint number (rewritten when the segment is laid).
  static nlohmann::json CheckpointLabel(float x, float y, int number);
  /// Children of a pickup of PropsType `type`: "img", "effect" and the "hit" trigger.
  static nlohmann::json PickupParts(int type, float roadWidth);
  static nlohmann::json StartFlag(float y, float roadWidth);
  /// Guard rails and the shadow of a straight that crosses over a carBeLow road.
  static nlohmann::json BridgeParts(float length, float width);
  static nlohmann::json StartMarker(const std::string& name, float x, float y);
};
