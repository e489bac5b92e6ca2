#pragma once
// A circle trigger of `radius` around `offset`, scaled by the larger of the object's x and
// y scale.

#include "engine/physics/Collider2D.h"

namespace eng {

class CircleCollider2D final : public Collider2D {
 public:
  CircleCollider2D() : Collider2D(Shape::Circle) {}

  float radius() const { return radius_; }
  void SetRadius(float value);

  /// Reads "radius" as well as the common fields.
  void Read(const Fields& fields) override;

 private:
  float radius_ = 0.5f;
};

}  // namespace eng
