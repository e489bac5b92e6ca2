/*
 * Draws a coloured, optionally textured triangle mesh. SetMesh checks and stores the geometry and
 * derives its bounds, extent and id; Draw culls by those bounds, moves the vertices into a scratch
 * buffer in pixels and hands them to the device, as a kept picture or as plain triangles. Draw
 * does no index checks of its own, so the arrays must keep the equal lengths and valid indices
 * SetMesh gives them.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(MeshRenderer);

void MeshRenderer::SetMesh(std::vector<Vec2> positions, std::vector<int> triangles, std::vector<Color> colors,
                           std::vector<Vec2> uvs) {
  positions_ = std::move(positions);
  colors_ = std::move(colors);
  uvs_ = std::move(uvs);
  // Missing colours become white and missing uvs zero; surplus ones are cut off.
  colors_.resize(positions_.size(), Color::White());
  uvs_.resize(positions_.size(), Vec2{});
  triangles_.clear();
  const int n = static_cast<int>(positions_.size());
  // Leftover indices that make no whole triangle are ignored, so seven indices give two triangles.
  // One with an index out of range is dropped and the rest are kept.
  for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
    int a = triangles[i], b = triangles[i + 1], c = triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) continue;
    triangles_.insert(triangles_.end(), {a, b, c});
  }
  // The bounds start inside out so that the first vertex sets all four.
  minX_ = minY_ = 1e30f;
  maxX_ = maxY_ = -1e30f;
  extent_ = 0.0f;
  for (const Vec2& p : positions_) {
    minX_ = std::min(minX_, p.x), maxX_ = std::max(maxX_, p.x);
    minY_ = std::min(minY_, p.y), maxY_ = std::max(maxY_, p.y);
    // The larger distance along one axis, not the diagonal: a vertex 3 across and 4 down from the
    // first gives 4. The picture cache bounds movement per axis and needs just this.
    extent_ = std::max({extent_, std::fabs(p.x - positions_[0].x), std::fabs(p.y - positions_[0].y)});
  }
  // Every call takes a new id, even for equal geometry, so a picture kept for the former mesh
  // cannot match. Ids start at 1, leaving 0 for an unset look.
  static uint64_t nextMeshId = 1;
  meshId_ = nextMeshId++;
  scratch_.reserve(positions_.size());
}

void MeshRenderer::ClearMesh() { SetMesh({}, {}); }

bool MeshRenderer::SetTexture(std::string_view path) {
  bool ok = texture_.Set(path);
  // An active component loads the picture now rather than in its first draw; an inactive one
  // leaves that to OnEnable.
  if (ok && isActiveAndEnabled() && RenderDevice::Current()) texture_.Get(*RenderDevice::Current());
  return ok;
}

void MeshRenderer::OnEnable() {
  Drawable::OnEnable();
  if (RenderDevice* dev = RenderDevice::Current()) texture_.Get(*dev);
}

void MeshRenderer::Read(const Fields& f) {
  std::string tex;
  f.Get("texture", tex);
  // A missing texture is only reported and reading goes on, while faulty mesh data below goes to
  // Fail.
  if (!tex.empty() && !texture_.Set(tex))
    std::fprintf(stderr, "%s: MeshRenderer: texture '%s' not found\n", f.file().c_str(), tex.c_str());
  f.Get("color", color);
  f.Get("sortingOrder", sortingOrder);
  f.Get("keepAsPicture", keepAsPicture);
  // Colours or uvs without vertices or triangles are not read, and the present mesh stays.
  if (f.Has("vertices") || f.Has("triangles")) {
    std::vector<Vec2> v, uv;
    std::vector<int> t;
    std::vector<Color> c;
    f.Get("vertices", v);
    f.Get("triangles", t);
    f.Get("colors", c);
    f.Get("uvs", uv);
    // These checks come before SetMesh because it would quietly drop or pad what they report.
    if (t.size() % 3 != 0) f.Fail("triangles", "expected a multiple of three vertex indices");
    for (int i : t)
      if (i < 0 || i >= static_cast<int>(v.size())) f.Fail("triangles", "an index names no vertex");
    if (!c.empty() && c.size() != v.size()) f.Fail("colors", "expected one colour per vertex");
    if (!uv.empty() && uv.size() != v.size()) f.Fail("uvs", "expected one [u, v] per vertex");
    SetMesh(std::move(v), std::move(t), std::move(c), std::move(uv));
  }
}

void MeshRenderer::Draw(const DrawContext& ctx) {
  if (triangles_.empty() || color.a <= 0.0f) return;
  Affine2D m = ctx.ObjectToPixels(transform());
  // The bounds are tested first, so a mesh out of view costs no work per vertex.
  if (!QuadVisible(m, {minX_, minY_, maxX_, maxY_}, ctx.viewport)) return;
  const Texture* tex = nullptr;
  if (!texture_.empty()) {
    tex = texture_.Get(ctx.device);
    // A mesh whose texture cannot be had is not drawn at all, rather than drawn in its vertex
    // colours.
    if (!tex) return;
  }
  scratch_.resize(positions_.size());
  for (size_t i = 0; i < positions_.size(); ++i) {
    DrawVertex& d = scratch_[i];
    const Color& c = colors_[i];
    // The component's colour multiplies each vertex colour, alpha included: 0.5 on a vertex of 0.5
    // gives 0.25.
    SetVertexColor(d, {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a});
    Vec2 p = m.Apply(positions_[i]);
    d.x = p.x;
    d.y = p.y;
    d.u = uvs_[i].x;
    d.v = uvs_[i].y;
  }
  if (keepAsPicture) {
    // The tint is part of what identifies a kept picture, so changing `color` calls for a new one.
    // Vertex colours need no such part, because SetMesh takes a new id when it replaces them.
    DrawVertex tint;
    SetVertexColor(tint, color);
    const uint32_t rgba = (static_cast<uint32_t>(tint.r) << 24) | (static_cast<uint32_t>(tint.g) << 16) |
                          (static_cast<uint32_t>(tint.b) << 8) | tint.a;
    // When the device does not draw it as a picture, the same vertices go out as ordinary
    // triangles below.
    if (ctx.device.KeptMesh(meshId_, tex, m, extent_, rgba, scratch_.data(), static_cast<int>(scratch_.size()),
                            triangles_.data(), static_cast<int>(triangles_.size())))
      return;
  }
  ctx.device.Triangles(tex, scratch_.data(), static_cast<int>(scratch_.size()), triangles_.data(),
                       static_cast<int>(triangles_.size()));
}

}  // namespace eng
