/*
 * Draws a picture as a plain or nine-slice quad placed by the object's transform. Read fills the
 * fields from scene data, OnEnable and SetSprite load the texture early when a device exists, and
 * Draw works out size, detail and visibility before it emits geometry. Sizes are in world units
 * until the matrix takes them to pixels.
 */
#include "engine/render/SpriteRenderer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/TextureCache.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(SpriteRenderer);

bool SpriteRenderer::SetSprite(std::string_view path) {
  bool ok = sprite_.Set(path);
  // While disabled nothing is loaded here; OnEnable does it later.
  if (ok && isActiveAndEnabled() && RenderDevice::Current()) sprite_.Get(*RenderDevice::Current());
  return ok;
}

Vec2 SpriteRenderer::DrawnSize() {
  // Both sides must be positive, otherwise size is ignored as a whole. A 200 x 100 picture at 100
  // pixels per unit then measures 2 x 1.
  if (size.x > 0.0f && size.y > 0.0f) return size;
  RenderDevice* dev = RenderDevice::Current();
  Vec2 nat = dev ? sprite_.NaturalSize(*dev) : Vec2{};
  float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
  return nat / ppu;
}

void SpriteRenderer::OnEnable() {
  Drawable::OnEnable();
  // Load the picture now rather than in the middle of drawing a frame.
  if (RenderDevice* dev = RenderDevice::Current()) sprite_.Get(*dev);
}

void SpriteRenderer::Read(const Fields& f) {
  std::string path;
  f.Get("sprite", path);
  // A missing or empty path leaves the current sprite in place.
  if (!path.empty() && !sprite_.Set(path))
    std::fprintf(stderr, "%s: SpriteRenderer: sprite '%s' not found\n", f.file().c_str(), path.c_str());
  f.Get("color", color);
  if (f.Has("drawMode")) {
    const auto& v = f.json().at("drawMode");
    if (v.is_string()) {
      std::string m = v.get<std::string>();
      if (m == "simple") drawMode = SpriteDrawMode::Simple;
      else if (m == "sliced") drawMode = SpriteDrawMode::Sliced;
      else f.Fail("drawMode", "expected \"simple\" or \"sliced\"");
    } else {
      f.Get("drawMode", drawMode);
    }
  }
  f.Get("size", size);
  if (f.Has("border")) {
    std::vector<float> b;
    f.Get("border", b);
    if (b.size() != 4) f.Fail("border", "expected [left, bottom, right, top]");
    border = {b[0], b[1], b[2], b[3]};
  }
  f.Get("pivot", pivot);
  f.Get("flipX", flipX);
  f.Get("flipY", flipY);
  f.Get("sortingOrder", sortingOrder);
  f.Get("pixelsPerUnit", pixelsPerUnit);
}

void SpriteRenderer::Draw(const DrawContext& ctx) {
  if (sprite_.empty() || color.a <= 0.0f) return;
  Affine2D m = ctx.ObjectToPixels(transform());
  // The lengths of the matrix's two axis vectors are pixels per unit along each side, whatever the
  // rotation, so the texture is asked for at its size on screen.
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  Vec2 sz = DrawnSize();
  Texture* tex = sprite_.Get(ctx.device, sz.x * sx, sz.y * sy);
  if (!tex) return;
  if (sz.x <= 0.0f || sz.y <= 0.0f) return;
  // The pivot is a fraction of the size and lands on the local origin: pivot (0.5, 0.5) with size
  // 2 x 4 spans -1..1 and -2..2.
  LocalRect r{-pivot.x * sz.x, -pivot.y * sz.y, (1.0f - pivot.x) * sz.x, (1.0f - pivot.y) * sz.y};
  if (!QuadVisible(m, r, ctx.viewport)) return;

  if (drawMode == SpriteDrawMode::Sliced && !border.empty()) {
    Vec2 nat = tex->naturalSize();
    float ppu = pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f;
    // Borders are in picture pixels and are needed twice: 20 of a 200 pixel width at 100 per unit
    // is 0.2 units of the quad but 0.1 of the texture.
    SliceBorder world{border.left / ppu, border.bottom / ppu, border.right / ppu, border.top / ppu};
    SliceBorder uv{border.left / nat.x, border.bottom / nat.y, border.right / nat.x, border.top / nat.y};
    DrawNineSlice(ctx.device, tex, m, r, world, uv, color, flipX, flipY);
    return;
  }
  // Flipping swaps the texture coordinates, so the quad's corners stay put.
  float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0;
  float v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
  DrawQuad(ctx.device, tex, m, r, color, u0, v0, u1, v1);
}

}  // namespace eng
