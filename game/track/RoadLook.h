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
  };

  // Depths (larger is farther).
  static constexpr float ROAD_Z = 0.15f;
  static constexpr float ROAD_BELOW_Z = 0.35f;
  static constexpr float MARK_Z = 0.12f;
  static constexpr float PICKUP_Z = 0.05f;

  /// The "imgLoads" container of a piece, in the piece's frame.
  static nlohmann::json RoadPieceSprites(const PieceLook& look);
  /// The "towing" post object at (x, y) of the piece's frame.
  static nlohmann::json TowingPost(float x, float y, bool clockwise);
  /// The "label" object with the checkpoint number (rewritten when the segment is laid).
  static nlohmann::json CheckpointLabel(float x, float y, int number);
  /// Children of a pickup of PropsType `type`: "img", "effect" and the "hit" trigger.
  static nlohmann::json PickupParts(int type, float roadWidth);
  static nlohmann::json StartFlag(float y, float roadWidth);
  static nlohmann::json StartMarker(const std::string& name, float x, float y);
};
