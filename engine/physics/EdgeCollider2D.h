#pragma once
// An open polyline trigger (a road border): `points` in the object's local frame, shifted by
// `offset`. It touches boxes and circles, not other edges. When the shape is built, points
// closer than MIN_POINT_DISTANCE to the previous kept one are dropped (the physics library
// aborts on them); a line left with fewer than two points takes no part.

#include <vector>

#include "engine/physics/Collider2D.h"

namespace eng {

class EdgeCollider2D final : public Collider2D {
 public:
  static constexpr float MIN_POINT_DISTANCE = 0.005f;

  EdgeCollider2D() : Collider2D(Shape::Edge) {}

  const std::vector<Vec2>& points() const { return points_; }
  void SetPoints(std::vector<Vec2> value);

  /// `points` without the ones closer than `minDistance` to the previous kept point.
  static std::vector<Vec2> CleanPoints(const std::vector<Vec2>& points,
                                       float minDistance = MIN_POINT_DISTANCE);

  /// Reads "points" (a list of [x, y]) as well as the common fields.
  void Read(const Fields& fields) override;

 private:
  std::vector<Vec2> points_{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

}  // namespace eng
