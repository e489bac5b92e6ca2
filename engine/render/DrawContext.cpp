/*
 * Builds an object's local-to-world matrix from its transformed origin and unit axes, then chains
 * it with the camera's map to pixels.
 */
#include "engine/render/DrawContext.h"

#include "engine/core/Transform.h"

namespace eng {

Affine2D WorldMatrix(const Transform& t) {
  Vec2 o = t.TransformPoint({0.0f, 0.0f});
  Vec2 ex = t.TransformPoint({1.0f, 0.0f}) - o;
  Vec2 ey = t.TransformPoint({0.0f, 1.0f}) - o;
  return {ex.x, ex.y, ey.x, ey.y, o.x, o.y};
}

Affine2D DrawContext::ObjectToPixels(const Transform& t) const { return worldToPixels * WorldMatrix(t); }

}  // namespace eng
