/*
 * Does the arithmetic behind pixel rectangles and affine maps: intersecting, inverting and
 * building them from position, angle and scale.
 */
#include "engine/render/DrawTypes.h"

#include <algorithm>
#include <cmath>

namespace eng {

PixelRect PixelRect::Intersect(const PixelRect& p, const PixelRect& q) {
  float x0 = std::max(p.x, q.x), y0 = std::max(p.y, q.y);
  float x1 = std::min(p.x + p.w, q.x + q.w), y1 = std::min(p.y + p.h, q.y + q.h);
  // Rectangles that do not meet give a zero width or height, not a negative one.
  return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine2D Affine2D::Inverse() const {
  float det = a * d - b * c;
  // A map flattened by a zero scale has no inverse; the result is then the identity.
  if (std::fabs(det) < 1e-12f) return {};
  float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

Affine2D Affine2D::TRS(Vec2 position, float degrees, Vec2 scale) {
  float r = degrees * Mathf::Deg2Rad;
  float cs = std::cos(r), sn = std::sin(r);
  return {cs * scale.x, sn * scale.x, -sn * scale.y, cs * scale.y, position.x, position.y};
}

}  // namespace eng
