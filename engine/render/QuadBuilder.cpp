/*
 * Turns local rectangles into pixel vertices and hands them to the device. DrawQuad sends four
 * corners, while DrawNineSlice sends a four by four grid whose inner lines follow the borders.
 * QuadVisible maps the same corners to test them against a viewport; the drawing functions do not
 * call it, so culling is up to the caller.
 */
#include "engine/render/QuadBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderDevice.h"

namespace eng {

void DrawQuad(RenderDevice& device, const Texture* texture, const Affine2D& m, const LocalRect& r,
              const Color& color, float u0, float v0, float u1, float v1) {
  DrawVertex q[4];
  SetVertexColor(q[0], color);
  q[1] = q[2] = q[3] = q[0];
  const Vec2 p[4] = {m.Apply({r.x0, r.y1}), m.Apply({r.x1, r.y1}), m.Apply({r.x1, r.y0}), m.Apply({r.x0, r.y0})};
  const float u[4] = {u0, u1, u1, u0};
  const float v[4] = {v0, v0, v1, v1};
  for (int i = 0; i < 4; ++i) {
    q[i].x = p[i].x;
    q[i].y = p[i].y;
    q[i].u = u[i];
    q[i].v = v[i];
  }
  device.Quad(texture, q);
}

void DrawNineSlice(RenderDevice& device, const Texture* texture, const Affine2D& m, const LocalRect& r,
                   SliceBorder b, const SliceBorder& uv, const Color& color, bool flipX, bool flipY, bool snap) {
  float w = r.x1 - r.x0, h = r.y1 - r.y0;
  // With a width of 10 and borders of 8 and 12, k is 0.5: they become 4 and 6 and the middle
  // column has no width. The UVs stay, so the border picture is squeezed, not cropped.
  if (b.left + b.right > w && b.left + b.right > 0) {
    float k = w / (b.left + b.right);
    b.left *= k;
    b.right *= k;
  }
  if (b.bottom + b.top > h && b.bottom + b.top > 0) {
    float k = h / (b.bottom + b.top);
    b.bottom *= k;
    b.top *= k;
  }
  const float xs[4] = {r.x0, r.x0 + b.left, r.x1 - b.right, r.x1};
  const float ys[4] = {r.y1, r.y1 - b.top, r.y0 + b.bottom, r.y0};  // top to bottom
  float us[4] = {0.0f, uv.left, 1.0f - uv.right, 1.0f};
  float vs[4] = {0.0f, uv.top, 1.0f - uv.bottom, 1.0f};
  if (flipX) {
    us[0] = 1.0f, us[1] = 1.0f - uv.left, us[2] = uv.right, us[3] = 0.0f;
  }
  if (flipY) {
    vs[0] = 1.0f, vs[1] = 1.0f - uv.top, vs[2] = uv.bottom, vs[3] = 0.0f;
  }
  // Neighbouring patches share these vertices, so rounding moves both sides of an edge together. A
  // turned or sheared map is left unrounded.
  const bool round = snap && m.b == 0.0f && m.c == 0.0f;
  DrawVertex v[16];
  DrawVertex base;
  SetVertexColor(base, color);
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) {
      DrawVertex& d = v[j * 4 + i];
      d = base;
      Vec2 p = m.Apply({xs[i], ys[j]});
      d.x = round ? std::round(p.x) : p.x;
      d.y = round ? std::round(p.y) : p.y;
      d.u = us[i];
      d.v = vs[j];
    }
  int idx[54];
  int n = 0;
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      // The first patch uses vertices 0, 1, 5 and 0, 5, 4. Nine patches of six indices fill idx
      // exactly.
      int a = j * 4 + i, bb = a + 1, c = a + 5, d = a + 4;
      idx[n++] = a, idx[n++] = bb, idx[n++] = c;
      idx[n++] = a, idx[n++] = c, idx[n++] = d;
    }
  device.Triangles(texture, v, 16, idx, n);
}

bool QuadVisible(const Affine2D& m, const LocalRect& r, const PixelRect& vp) {
  const Vec2 p[4] = {m.Apply({r.x0, r.y0}), m.Apply({r.x1, r.y0}), m.Apply({r.x1, r.y1}), m.Apply({r.x0, r.y1})};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x), maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y), maxY = std::max(maxY, q.y);
  }
  // The box can be larger than a turned rectangle, so true may still mean that nothing shows.
  return vp.Overlaps(minX, minY, maxX, maxY);
}

}  // namespace eng
