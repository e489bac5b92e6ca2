/*
 * Holds a circle's radius and requests a shape rebuild when it changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(CircleCollider2D);

void CircleCollider2D::SetRadius(float value) {
  // Setting 0.5 on a fresh circle stops here, so nothing is queued.
  if (radius_ == value) return;
  radius_ = value;
  ShapeChanged();
}

void CircleCollider2D::Read(const Fields& fields) {
  Collider2D::Read(fields);
  float r = radius_;
  fields.Get("radius", r);
  SetRadius(r);
}

}  // namespace eng
