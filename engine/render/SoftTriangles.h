#pragma once
// Textured triangles filled straight into a frame kept in memory (SDL's software output),
// pixel for pixel as SDL's software renderer fills them: the same vertex rounding, covered
// pixels (top-left rule), texels, colour interpolation and blend arithmetic. SDL tests every
// pixel of a triangle's bounds and divides twice per pixel in 64 bits to find its texel; here
// each row's span is found from the edges and the texel and colour are stepped along it
// exactly, which is what makes long thin triangles (car trails) cheap. Used by RenderDevice
// for its batches when the frame is a surface it can reach; pure, so tests can call it.
// Beside it, SDL's scaled copy, for text: glyphs are mostly clear pixels, which SDL blends
// one by one and which are left alone here.

#include <cstdint>

struct SDL_Vertex;

namespace eng {

/// The frame's pixels: 32 bits a pixel, red in bits 16-23, green 8-15, blue 0-7, and alpha
/// in 24-31 when `alpha` (ARGB8888) or unused (RGB888, written 0 as SDL writes it).
struct SoftFrame {
  uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int w = 0, h = 0;
  bool alpha = true;
  /// Pixels drawn: x0 <= x < x1, y0 <= y < y1 (the clip, within the frame).
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

/// A picture in ARGB8888. `blend`: alpha blending (SDL_BLENDMODE_BLEND), else a plain copy
/// of the tinted texel (SDL_BLENDMODE_NONE).
struct SoftPicture {
  const uint32_t* pixels = nullptr;
  int pitch = 0;  // in pixels
  int w = 0, h = 0;
  bool blend = true;
};

class SoftTriangles final {
 public:
  /// Vertices beyond this many pixels from the origin are left to SDL: its integer edge
  /// arithmetic holds only within about this range.
  static constexpr float MAX_COORD = 4096.0f;

  /// Whether the triangle's vertices are within the range `Fill` handles.
  static bool InRange(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c);
  /// Fills one triangle as SDL_RenderGeometry on the software renderer fills a triangle it
  /// does not draw as a rectangle copy.
  static void Fill(const SoftFrame& frame, const SoftPicture& picture, const SDL_Vertex& a, const SDL_Vertex& b,
                   const SDL_Vertex& c);
  /// Copies the part (sx, sy, sw, sh) of the picture, scaled to the frame's pixels (dx, dy,
  /// dw, dh) and tinted by `tint` (RGBA bytes, red first), as SDL's software renderer copies a
  /// scaled picture with nearest scaling (a glyph of text): the same texels, tint and blend.
  /// The destination must lie inside the frame's clip (SDL's clipping is not repeated here).
  static void BlendScaled(const SoftFrame& frame, const SoftPicture& picture, int sx, int sy, int sw, int sh, int dx,
                          int dy, int dw, int dh, uint32_t tint);
  /// Whether SDL's software renderer, finding triangle `next` right after `prev` in one call,
  /// draws the two as one rectangle (a copy or a fill) instead of as triangles.
  static bool SdlDrawsAsRect(const SDL_Vertex* v, const int prev[3], const int next[3]);
};

}  // namespace eng
