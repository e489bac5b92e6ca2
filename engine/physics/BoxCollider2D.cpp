/*
 * Holds a box's size, set from code or read from fields, and requests a shape rebuild only when
 * the value differs.
 */
#include "engine/physics/BoxCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(BoxCollider2D);

void BoxCollider2D::SetSize(Vec2 value) {
  if (size_ == value) return;
  size_ = value;
  ShapeChanged();
}

void BoxCollider2D::Read(const Fields& fields) {
  Collider2D::Read(fields);
  Vec2 s = size_;
  fields.Get("size", s);
  SetSize(s);
}

}  // namespace eng
