#pragma once
// Draws a picture (SVG or PNG under assets/sprites) on its object: tinted, simple or
// nine-sliced to a drawn size, around a pivot, optionally mirrored.
// Template fields: "sprite" ("sprites/cars/ae86"), "color", "drawMode" ("simple" or
// "sliced"), "size" [w, h] world units, "border" [left, bottom, right, top] picture pixels,
// "pivot" [x, y] (0..1), "flipX", "flipY", "sortingOrder", "pixelsPerUnit".

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/SpriteRef.h"

namespace eng {

enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer final : public Drawable {
 public:
  Color color;
  SpriteDrawMode drawMode = SpriteDrawMode::Simple;
  /// Drawn size in world units; (0, 0): the picture's own size / pixelsPerUnit.
  Vec2 size{};
  /// Nine-slice borders, in pixels of the picture.
  SliceBorder border;
  Vec2 pivot{0.5f, 0.5f};
  bool flipX = false;
  bool flipY = false;
  /// Picture pixels per world unit: the natural size, and the world size of slice borders.
  float pixelsPerUnit = 100.0f;

  /// False (and a message) when the picture does not exist; then nothing is drawn.
  bool SetSprite(std::string_view path);
  const std::string& sprite() const { return sprite_.path(); }
  /// The size drawn, in world units before the object's scale.
  Vec2 DrawnSize();

  void OnEnable() override;
  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  SpriteRef sprite_;
};

}  // namespace eng
