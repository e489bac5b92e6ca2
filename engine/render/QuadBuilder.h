#pragma once
// Builds textured quads and nine-slice patches in a local space (y up) and sends them to
// the device through a local-to-pixels map. Shared by world sprites and UI images.

#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"

namespace eng {

class RenderDevice;
class Texture;

struct LocalRect {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;  // y0 bottom, y1 top
};

/// One quad; (u0, v0) is the picture's top-left corner as drawn at (x0, y1).
void DrawQuad(RenderDevice& device, const Texture* texture, const Affine2D& toPixels, const LocalRect& r,
              const Color& color, float u0 = 0.0f, float v0 = 0.0f, float u1 = 1.0f, float v1 = 1.0f);

/// Nine patches: corners keep their size (`border` in local units), edges stretch one way,
/// the centre both. `uv` holds the same borders as fractions of the picture. Borders wider
/// than the rectangle shrink in proportion. `snap` puts the patch edges of an unrotated
/// patch on whole pixels: rasterisers that fill axis-aligned quads as rectangles round each
/// one on its own, which leaves one-pixel gaps between the patches (the interface asks for it).
void DrawNineSlice(RenderDevice& device, const Texture* texture, const Affine2D& toPixels, const LocalRect& r,
                   SliceBorder border, const SliceBorder& uv, const Color& color, bool flipX = false,
                   bool flipY = false, bool snap = false);

/// Pixel bounding box of a local rectangle; false when it misses the viewport.
bool QuadVisible(const Affine2D& toPixels, const LocalRect& r, const PixelRect& viewport);

}  // namespace eng
