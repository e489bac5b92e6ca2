#pragma once
// The ground's texture: the ground-detail picture (tufts, pebbles, patches in white and black
// at low opacity) tiled under the whole view, over the theme-coloured background. One mesh of
// tiles that follows the race camera in whole-tile steps, so the pattern stays fixed to the
// world while the camera moves; it is rebuilt only when the view grows past it.
//
// While it shows, it stands in for the director's background card ("card"): the race camera
// clears the screen to the same theme colour, and the software renderer would spend a whole
// extra full-screen pass drawing the card under the ground.

#include "engine/core/Component.h"

namespace eng {
class MeshRenderer;
class SpriteRenderer;
}  // namespace eng

class GroundTiles final : public eng::Component {
 public:
  /// World size of one tile of the picture.
  static constexpr float TILE = 3.2f;
  /// Depth: in front of the background card, behind every road and scenery item.
  static constexpr float Z = 4.5f;
  static constexpr const char* TEXTURE = "sprites/background/ground_tile.svg";

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void Read(const eng::Fields& f) override;

 private:
  void Build(int columns, int rows);

  eng::MeshRenderer* mesh_ = nullptr;
  eng::SpriteRenderer* card_ = nullptr;  // borrowed; the race world outlives the ground
  int columns_ = 0;
  int rows_ = 0;
};
