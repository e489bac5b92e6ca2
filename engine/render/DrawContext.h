#pragma once
// What a drawable needs while the frame is drawn: the device, the camera's map from world
// units to output pixels and the visible rectangle (for culling).

#include "engine/render/DrawTypes.h"

namespace eng {

class RenderDevice;
class Transform;

struct DrawContext {
  RenderDevice& device;
  Affine2D worldToPixels;
  float pixelsPerUnit = 1.0f;
  PixelRect viewport;

  /// The object's local space (position, rotation, scale through its parents) in pixels.
  Affine2D ObjectToPixels(const Transform& t) const;
  /// False when a pixel-space box lies wholly outside the viewport.
  bool Visible(float minX, float minY, float maxX, float maxY) const {
    return viewport.Overlaps(minX, minY, maxX, maxY);
  }
};

/// The object's local-to-world map.
Affine2D WorldMatrix(const Transform& t);

}  // namespace eng
