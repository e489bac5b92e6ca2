/*
 * Holds an edge's polyline and filters out points that lie too close together.
 */
#include "engine/physics/EdgeCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(EdgeCollider2D);

void EdgeCollider2D::SetPoints(std::vector<Vec2> value) {
  points_ = std::move(value);
  ShapeChanged();
}

std::vector<Vec2> EdgeCollider2D::CleanPoints(const std::vector<Vec2>& points, float minDistance) {
  std::vector<Vec2> out;
  out.reserve(points.size());
  for (Vec2 p : points) {
    // Distance is measured from the last kept point, not the last input: with 0.005, x values 0,
    // 0.004, 0.008 keep 0 and 0.008.
    if (!out.empty() && (p - out.back()).SqrLength() <= minDistance * minDistance) continue;
    out.push_back(p);
  }
  return out;
}

void EdgeCollider2D::Read(const Fields& fields) {
  Collider2D::Read(fields);
  if (!fields.Has("points")) return;
  std::vector<Vec2> pts;
  fields.Get("points", pts);
  SetPoints(std::move(pts));
}

}  // namespace eng
