#pragma once
// Small value types shared by everything that draws: vertices, pixel rectangles and the 2D
// affine maps from an object's local space to output pixels.

#include <cstdint>

#include "engine/core/Math.h"

namespace eng {

/// One vertex in output pixels (y down). Same layout as SDL_Vertex.
struct DrawVertex {
  float x = 0.0f, y = 0.0f;
  uint8_t r = 255, g = 255, b = 255, a = 255;
  float u = 0.0f, v = 0.0f;
};

/// A rectangle in output pixels, y down.
struct PixelRect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  bool Contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  bool Overlaps(float minX, float minY, float maxX, float maxY) const {
    return maxX >= x && maxY >= y && minX <= x + w && minY <= y + h;
  }
  static PixelRect Intersect(const PixelRect& p, const PixelRect& q);
};

/// x' = a*x + c*y + tx; y' = b*x + d*y + ty
struct Affine2D {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
  /// (this * o)(p) = this(o(p))
  Affine2D operator*(const Affine2D& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b, a * o.c + c * o.d, b * o.c + d * o.d,
            a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  Affine2D Inverse() const;
  /// Translation, rotation (degrees, counter-clockwise) and scale.
  static Affine2D TRS(Vec2 position, float degrees, Vec2 scale);
};

/// Nine-slice borders (left, bottom, right, top), in pixels of the picture.
struct SliceBorder {
  float left = 0.0f, bottom = 0.0f, right = 0.0f, top = 0.0f;
  bool empty() const { return left <= 0 && bottom <= 0 && right <= 0 && top <= 0; }
};

/// Colour in 0..1 floats to vertex bytes (clamped, rounded).
inline void SetVertexColor(DrawVertex& v, const Color& c) {
  auto byte = [](float f) { return static_cast<uint8_t>(Mathf::Clamp01(f) * 255.0f + 0.5f); };
  v.r = byte(c.r);
  v.g = byte(c.g);
  v.b = byte(c.b);
  v.a = byte(c.a);
}

}  // namespace eng
