#pragma once
// A box trigger: `size` (width, height) centred on `offset`, in the object's local frame,
// scaled by the object's scale.

#include "engine/physics/Collider2D.h"

namespace eng {

class BoxCollider2D final : public Collider2D {
 public:
  BoxCollider2D() : Collider2D(Shape::Box) {}

  Vec2 size() const { return size_; }
  void SetSize(Vec2 value);

  /// Reads "size" as well as the common fields.
  void Read(const Fields& fields) override;

 private:
  Vec2 size_{1.0f, 1.0f};
};

}  // namespace eng
