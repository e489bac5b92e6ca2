#include "engine/render/RenderDevice.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/render/CopyCache.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/MeshPictureCache.h"
#include "engine/render/SoftTriangles.h"
#include "engine/render/TextLayout.h"
#include "engine/render/TextureCache.h"

namespace eng {

static_assert(sizeof(DrawVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(DrawVertex, r) == offsetof(SDL_Vertex, color));
static_assert(offsetof(DrawVertex, u) == offsetof(SDL_Vertex, tex_coord));

RenderDevice::RenderDevice(SDL_Renderer* renderer)
    : renderer_(renderer),
      textures_(std::make_unique<TextureCache>(renderer)),
      glyphs_(std::make_unique<GlyphAtlas>(renderer)),
      generation_(nextGeneration_++) {
  vertices_.reserve(MAX_BATCH_VERTICES);
  indices_.reserve(MAX_BATCH_VERTICES * 3 / 2);
  drawnAreas_.reserve(256);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // Queued glyph quads are drawn before their page is refilled with other glyphs.
  glyphs_->SetBeforeReuse([this] { Flush(); });
  SDL_RendererInfo info{};
  blitRects_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  if (blitRects_ && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0) {
    copies_ = std::make_unique<CopyCache>(renderer_);
    pictures_ = std::make_unique<MeshPictureCache>(renderer_);
  }
  white_ = textures_->Procedural("builtin:white", 4, 4, [](uint32_t* px, int w, int h) {
    for (int i = 0; i < w * h; ++i) px[i] = 0xFFFFFFFFu;
  });
  dot_ = textures_->Procedural("builtin:dot", 64, 64, [](uint32_t* px, int w, int h) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        float dx = (x + 0.5f) / w * 2.0f - 1.0f, dy = (y + 0.5f) / h * 2.0f - 1.0f;
        float d = std::sqrt(dx * dx + dy * dy);
        float a = Mathf::Clamp01(1.0f - d);
        a = a * a * (3.0f - 2.0f * a);
        px[y * w + x] = (static_cast<uint32_t>(a * 255.0f + 0.5f) << 24) | 0x00FFFFFFu;
      }
  });
}

RenderDevice::~RenderDevice() {
  if (current_ == this) current_ = nullptr;
  copies_.reset();  // before the textures they were made from
  pictures_.reset();
}

int RenderDevice::outputWidth() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return w;
}

int RenderDevice::outputHeight() const {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return h;
}

void RenderDevice::BeginFrame(const Color& clear, const PixelRect& viewport) {
  vertices_.clear();
  indices_.clear();
  batchTexture_ = nullptr;
  viewport_ = viewport;
  if (copies_) copies_->NextFrame();
  if (pictures_) pictures_->NextFrame();
  SDL_RenderSetClipRect(renderer_, nullptr);
  DrawVertex c;
  SetVertexColor(c, clear);
  SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, 255);
  SDL_RenderClear(renderer_);
  SetClip(nullptr);
  clearRgb_ = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
  drawCallsAtClear_ = stats_.drawCalls;
}

void RenderDevice::EndFrame() {
  Flush();
  SDL_RenderSetClipRect(renderer_, nullptr);
}

void RenderDevice::SetClip(const PixelRect* rect) {
  Flush();
  PixelRect r = rect ? PixelRect::Intersect(*rect, viewport_) : viewport_;
  SDL_Rect sr{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(r.y)), 0, 0};
  sr.w = static_cast<int>(std::ceil(r.x + r.w)) - sr.x;
  sr.h = static_cast<int>(std::ceil(r.y + r.h)) - sr.y;
  if (sr.w <= 0 || sr.h <= 0) sr = {0, 0, 0, 0};
  SDL_RenderSetClipRect(renderer_, &sr);
  clip_ = {static_cast<float>(sr.x), static_cast<float>(sr.y), static_cast<float>(sr.w), static_cast<float>(sr.h)};
}

void RenderDevice::Flush() {
  if (indices_.empty()) return;
  if (!(batchTexture_ && batchReadable_ && FillBatch()))
    SDL_RenderGeometry(renderer_, batchTexture_, reinterpret_cast<const SDL_Vertex*>(vertices_.data()),
                       static_cast<int>(vertices_.size()), indices_.data(), static_cast<int>(indices_.size()));
  ++stats_.drawCalls;
  stats_.triangles += static_cast<int>(indices_.size() / 3);
  vertices_.clear();
  indices_.clear();
}

/// A rectangle (upright or turned) that two triangles cover exactly, with one colour and
/// the picture's axes along its sides; false for anything else (sheared, shaded, partial).
bool AsRect(const DrawVertex* v, const int* idx, RectQuad& out) {
  int corner[4] = {-1, -1, -1, -1};
  int n = 0;
  for (int k = 0; k < 6; ++k) {
    bool seen = false;
    for (int j = 0; j < n; ++j) seen |= corner[j] == idx[k];
    if (!seen) {
      if (n == 4) return false;
      corner[n++] = idx[k];
    }
  }
  if (n != 4) return false;
  const DrawVertex& a = v[corner[0]];
  float u0 = a.u, u1 = a.u, v0 = a.v, v1 = a.v;
  for (int j = 1; j < 4; ++j) {
    const DrawVertex& c = v[corner[j]];
    if (c.r != a.r || c.g != a.g || c.b != a.b || c.a != a.a) return false;
    u0 = std::min(u0, c.u), u1 = std::max(u1, c.u), v0 = std::min(v0, c.v), v1 = std::max(v1, c.v);
  }
  constexpr float UV_EPS = 1e-5f;
  if (!(u1 - u0 > UV_EPS && v1 - v0 > UV_EPS)) return false;
  // Corners by their place in the picture: bit 1 right, bit 0 bottom.
  const DrawVertex* at[4] = {nullptr, nullptr, nullptr, nullptr};
  int code[4];
  for (int j = 0; j < 4; ++j) {
    const DrawVertex& c = v[corner[j]];
    bool left = std::fabs(c.u - u0) < UV_EPS, right = std::fabs(c.u - u1) < UV_EPS;
    bool top = std::fabs(c.v - v0) < UV_EPS, bottom = std::fabs(c.v - v1) < UV_EPS;
    if (left == right || top == bottom) return false;
    code[j] = (right ? 2 : 0) | (bottom ? 1 : 0);
    if (at[code[j]]) return false;
    at[code[j]] = &c;
  }
  // Each triangle leaves one corner out; the two must be opposite corners, so that the
  // triangles meet along a diagonal and cover the rectangle once.
  auto codeOf = [&](int vertex) {
    for (int j = 0; j < 4; ++j)
      if (corner[j] == vertex) return code[j];
    return 0;
  };
  int out1 = 0xF, out2 = 0xF;
  for (int k = 0; k < 3; ++k) out1 &= ~(1 << codeOf(idx[k]));
  for (int k = 3; k < 6; ++k) out2 &= ~(1 << codeOf(idx[k]));
  if (__builtin_popcount(out1) != 1 || __builtin_popcount(out2) != 1) return false;
  if ((__builtin_ctz(out1) ^ __builtin_ctz(out2)) != 3) return false;
  // Output pixels, y down: ex runs along the picture's rows, ey down its columns.
  Vec2 p00{at[0]->x, at[0]->y}, p10{at[2]->x, at[2]->y}, p01{at[1]->x, at[1]->y}, p11{at[3]->x, at[3]->y};
  Vec2 ex = p10 - p00, ey = p01 - p00;
  float lx = ex.Length(), ly = ey.Length();
  if (!(lx > 1e-3f && ly > 1e-3f)) return false;
  constexpr float PX_EPS = 1e-2f;
  if (((p00 + ex + ey) - p11).Length() > PX_EPS) return false;  // not a parallelogram
  if (std::fabs(ex.x * ey.x + ex.y * ey.y) > PX_EPS * (lx + ly)) return false;  // sheared
  out.mirrored = ex.x * ey.y - ex.y * ey.x < 0.0f;
  // SDL mirrors the picture inside the rectangle, then turns it about the centre.
  Vec2 row = out.mirrored ? ex * -1.0f : ex;
  out.degrees = std::atan2(row.y, row.x) * Mathf::Rad2Deg;
  out.centre = p00 + (ex + ey) * 0.5f;
  out.w = lx;
  out.h = ly;
  out.u0 = u0, out.v0 = v0, out.u1 = u1, out.v1 = v1;
  out.r = a.r, out.g = a.g, out.b = a.b, out.a = a.a;
  return true;
}

bool RenderDevice::BlitRects(SDL_Texture* tex, uint64_t rasterId, const DrawVertex* v, const int* indices,
                             int indexCount) {
  if (indexCount % 6 != 0) return false;
  blits_.clear();
  for (int i = 0; i < indexCount; i += 6) {
    RectQuad q;
    if (!AsRect(v, indices + i, q)) return false;
    blits_.push_back(q);
  }
  Flush();
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  // The first call of a frame (the ground) lands on the plain clear colour: its copies that
  // no earlier copy of the call overlaps can be drawn as opaque copies of what they leave.
  const uint32_t frameFormat = FrameFormat();
  bool plain = copies_ && frameFormat != 0 && stats_.drawCalls == drawCallsAtClear_;
  drawnAreas_.clear();
  auto texel = [](float t, int size) {
    return std::clamp(static_cast<int>(std::lround(t * static_cast<float>(size))), 0, size);
  };
  for (const RectQuad& q : blits_) {
    // The turned rectangle's bounds: a copy wholly outside the clip draws nothing.
    const float rad = q.degrees * Mathf::Deg2Rad;
    const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
    const float hx = 0.5f * (q.w * c + q.h * s) + 1.0f, hy = 0.5f * (q.w * s + q.h * c) + 1.0f;
    if (!clip_.Overlaps(q.centre.x - hx, q.centre.y - hy, q.centre.x + hx, q.centre.y + hy)) continue;
    SDL_Rect src{texel(q.u0, tw), texel(q.v0, th), 0, 0};
    src.w = std::max(1, texel(q.u1, tw) - src.x);
    src.h = std::max(1, texel(q.v1, th) - src.y);
    SDL_FRect dst{q.centre.x - 0.5f * q.w, q.centre.y - 0.5f * q.h, q.w, q.h};
    ++stats_.drawCalls;
    stats_.triangles += 2;
    // SDL copies at whole pixels, cutting the fractions off the corner and the size alike.
    const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
    const bool upright = q.degrees == 0.0f && !q.mirrored;
    if (copies_ && (dw != src.w || dh != src.h)) {
      const int made = copies_->size();
      if (SDL_Texture* scaled = copies_->Get(tex, rasterId, src.x, src.y, src.w, src.h, dw, dh)) {
        if (copies_->size() > made) ++stats_.scaledCopiesMade;
        ++stats_.keptCopies;
        SDL_SetTextureColorMod(scaled, q.r, q.g, q.b);
        SDL_SetTextureAlphaMod(scaled, q.a);
        if (upright) {
          const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)), static_cast<float>(static_cast<int>(dst.y)),
                             static_cast<float>(dw), static_cast<float>(dh)};
          if (!(plain && CopyComposed(tex, scaled, rasterId, src, at, q, frameFormat)))
            SDL_RenderCopyF(renderer_, scaled, nullptr, &at);
        } else {
          plain = false;
          // SDL turns a copy by scaling it into a new surface first, then turning that: from
          // a copy already at the drawn size it turns the same pixels without the first step.
          SDL_RenderCopyExF(renderer_, scaled, nullptr, &dst, q.degrees, nullptr,
                            q.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        }
        continue;
      }
    }
    // Never kept (rasterId 0: particles): tinted before turning. A kept picture's first
    // frames go the way its kept copy will, so it does not change from frame to frame.
    if (copies_ && rasterId == 0 && !upright && (q.r & q.g & q.b & q.a) != 255 && TurnTinted(tex, src, dst, q)) {
      plain = false;
      continue;
    }
    SDL_SetTextureColorMod(tex, q.r, q.g, q.b);
    SDL_SetTextureAlphaMod(tex, q.a);
    if (plain && upright && dw == src.w && dh == src.h) {
      const SDL_FRect at{static_cast<float>(static_cast<int>(dst.x)), static_cast<float>(static_cast<int>(dst.y)),
                         static_cast<float>(dw), static_cast<float>(dh)};
      if (CopyComposed(tex, nullptr, rasterId, src, at, q, frameFormat)) continue;
    } else {
      plain = false;  // drawn where CopyComposed does not know of it
    }
    if (upright && frameSurface_ && CopyScaled(tex, src, dst, q)) continue;
    SDL_RenderCopyExF(renderer_, tex, &src, &dst, q.degrees, nullptr,
                      q.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
  }
  // Triangles take their colour from the vertices alone.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
  return true;
}

bool RenderDevice::TurnTinted(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const RectQuad& q) {
  const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
  if (dw <= 0 || dh <= 0 || static_cast<long long>(dw) * dh > CopyCache::MAX_COPY_PIXELS) return false;
  SDL_Texture* tinted = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, dw, dh);
  if (!tinted) return false;
  SDL_Texture* frame = SDL_GetRenderTarget(renderer_);
  bool ok = SDL_SetRenderTarget(renderer_, tinted) == 0;
  if (ok) {
    const SDL_Rect to{0, 0, dw, dh};
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(tex, q.r, q.g, q.b);
    SDL_SetTextureAlphaMod(tex, q.a);
    ok = SDL_RenderCopy(renderer_, tex, &src, &to) == 0;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  }
  SDL_SetRenderTarget(renderer_, frame);
  if (ok) {
    SDL_SetTextureBlendMode(tinted, SDL_BLENDMODE_BLEND);
    ok = SDL_RenderCopyExF(renderer_, tinted, nullptr, &dst, q.degrees, nullptr,
                           q.mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE) == 0;
  }
  SDL_DestroyTexture(tinted);
  return ok;
}

void RenderDevice::Batch(SDL_Texture* tex, uint64_t rasterId, bool readable, const DrawVertex* v, int vertexCount,
                         const int* indices, int indexCount) {
  if (vertexCount <= 0 || indexCount <= 0) return;
  if (blitRects_ && tex && BlitRects(tex, rasterId, v, indices, indexCount)) return;
  AppendTriangles(tex, readable, v, vertexCount, indices, indexCount);
}

void RenderDevice::AppendTriangles(SDL_Texture* tex, bool readable, const DrawVertex* v, int vertexCount,
                                   const int* indices, int indexCount) {
  if (tex != batchTexture_ || vertices_.size() + static_cast<size_t>(vertexCount) > MAX_BATCH_VERTICES) {
    Flush();
    batchTexture_ = tex;
  }
  if (vertices_.empty()) batchReadable_ = readable;
  int base = static_cast<int>(vertices_.size());
  vertices_.insert(vertices_.end(), v, v + vertexCount);
  // SDL refuses a whole batch if one UV lies outside 0..1, even by a rounding error, so the
  // UVs are pinned there (pictures never wrap).
  if (tex) {
    for (auto it = vertices_.end() - vertexCount; it != vertices_.end(); ++it) {
      it->u = std::clamp(it->u, 0.0f, 1.0f);
      it->v = std::clamp(it->v, 0.0f, 1.0f);
    }
  }
  // SDL's software renderer pairs triangles into rectangles and draws degenerate (zero
  // area) ones wrongly, so they never reach it.
  for (int i = 0; i + 2 < indexCount; i += 3) {
    const DrawVertex& a = v[indices[i]];
    const DrawVertex& b = v[indices[i + 1]];
    const DrawVertex& c = v[indices[i + 2]];
    float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::fabs(area) < 1e-4f) continue;
    indices_.push_back(base + indices[i]);
    indices_.push_back(base + indices[i + 1]);
    indices_.push_back(base + indices[i + 2]);
  }
}

void RenderDevice::UniformTriangles(const Texture& texture, const DrawVertex* v, int vertexCount,
                                    const int* indices, int indexCount) {
  const uint32_t argb = texture.uniformArgb();
  const unsigned tr = (argb >> 16) & 0xFFu, tg = (argb >> 8) & 0xFFu, tb = argb & 0xFFu;
  tinted_.assign(v, v + vertexCount);
  // The tint as SDL applies it to a picture's pixels (alpha stays the vertex's: the picture
  // is opaque).
  for (DrawVertex& d : tinted_) {
    d.r = static_cast<uint8_t>(tr * d.r / 255u);
    d.g = static_cast<uint8_t>(tg * d.g / 255u);
    d.b = static_cast<uint8_t>(tb * d.b / 255u);
  }
  // An upright opaque rectangle is a plain fill: SDL would blend even an opaque one.
  RectQuad q;
  if (indexCount == 6 && AsRect(tinted_.data(), indices, q) && q.degrees == 0.0f && q.a == 255) {
    Flush();
    const SDL_FRect d{q.centre.x - 0.5f * q.w, q.centre.y - 0.5f * q.h, q.w, q.h};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, q.r, q.g, q.b, 255);
    SDL_RenderFillRectF(renderer_, &d);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    ++stats_.drawCalls;
    stats_.triangles += 2;
    return;
  }
  Batch(nullptr, 0, false, tinted_.data(), vertexCount, indices, indexCount);
}

void RenderDevice::Triangles(const Texture* texture, const DrawVertex* v, int vertexCount, const int* indices,
                             int indexCount, bool steady) {
  if (texture && !texture->valid()) return;
  if (texture && blitRects_ && texture->uniform() && vertexCount <= static_cast<int>(MAX_BATCH_VERTICES)) {
    UniformTriangles(*texture, v, vertexCount, indices, indexCount);
    return;
  }
  const uint64_t keep = texture && steady ? texture->rasterId() : 0;
  const bool readable = texture && texture->readable();
  if (vertexCount > static_cast<int>(MAX_BATCH_VERTICES)) {
    // Larger than a batch: send it in slices of whole triangles.
    for (int i = 0; i < indexCount; i += 3 * 2048) {
      int n = std::min(indexCount - i, 3 * 2048);
      int lo = vertexCount, hi = 0;
      for (int k = 0; k < n; ++k) lo = std::min(lo, indices[i + k]), hi = std::max(hi, indices[i + k]);
      slice_.clear();
      for (int k = 0; k < n; ++k) slice_.push_back(indices[i + k] - lo);
      if (hi - lo + 1 <= static_cast<int>(MAX_BATCH_VERTICES))
        Batch(texture ? texture->sdl() : nullptr, keep, readable, v + lo, hi - lo + 1, slice_.data(), n);
    }
    return;
  }
  Batch(texture ? texture->sdl() : nullptr, keep, readable, v, vertexCount, indices, indexCount);
}

void RenderDevice::Quad(const Texture* texture, const DrawVertex v[4]) {
  static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
  Triangles(texture, v, 4, QUAD, 6);
}

void RenderDevice::Text(const TextLayout& layout, const Affine2D& toPixels, const Color& color) {
  static constexpr int QUAD[6] = {0, 1, 2, 0, 2, 3};
  DrawVertex base;
  SetVertexColor(base, color);
  if (base.a == 0) return;
  const float s = layout.scale();
  for (const PlacedGlyph& pg : layout.glyphs()) {
    const AtlasGlyph& g = glyphs_->Get(pg.font, pg.bucket, pg.cp);
    if (g.page < 0) continue;
    float x0 = pg.x + static_cast<float>(g.inkLeft) * s;
    float y0 = pg.baseline - static_cast<float>(g.inkTop) * s;
    float x1 = x0 + static_cast<float>(g.w) * s;
    float y1 = y0 + static_cast<float>(g.h) * s;
    DrawVertex q[4] = {base, base, base, base};
    Vec2 p0 = toPixels.Apply({x0, y0}), p1 = toPixels.Apply({x1, y0});
    Vec2 p2 = toPixels.Apply({x1, y1}), p3 = toPixels.Apply({x0, y1});
    q[0].x = p0.x, q[0].y = p0.y, q[0].u = g.u0, q[0].v = g.v0;
    q[1].x = p1.x, q[1].y = p1.y, q[1].u = g.u1, q[1].v = g.v0;
    q[2].x = p2.x, q[2].y = p2.y, q[2].u = g.u1, q[2].v = g.v1;
    q[3].x = p3.x, q[3].y = p3.y, q[3].u = g.u0, q[3].v = g.v1;
    Batch(glyphs_->page(g.page), 0, false, q, 4, QUAD, 6);
  }
}

uint32_t RenderDevice::FrameFormat() const {
  if (!frameSurface_ || SDL_GetRenderTarget(renderer_) != nullptr) return 0;
  const SDL_Surface* s = frameSurface_();
  return s ? s->format->format : 0;
}

bool RenderDevice::CopyComposed(SDL_Texture* raster, SDL_Texture* scaledCopy, uint64_t rasterId, const SDL_Rect& src,
                                const SDL_FRect& at, const RectQuad& q, uint32_t format) {
  const int w = static_cast<int>(at.w), h = static_cast<int>(at.h);
  const Area area{static_cast<int>(at.x), static_cast<int>(at.y), static_cast<int>(at.x) + w, static_cast<int>(at.y) + h};
  // Neighbours drawn before may cover a strip along an edge (tiles placed on fractions of a
  // pixel overlap by one): the part inside those strips lands on them, not on the plain
  // frame, and is blended as before; only the rest is drawn opaque.
  Area inner = area;
  auto cut = [](const Area& a, const Area& b) {
    return Area{std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
  };
  auto empty = [](const Area& a) { return a.x0 >= a.x1 || a.y0 >= a.y1; };
  for (const Area& d : drawnAreas_) {
    const Area i = cut(area, d);
    if (empty(i)) continue;
    if (i.y0 <= area.y0 && i.y1 >= area.y1) {
      if (i.x0 <= area.x0) inner.x0 = std::max(inner.x0, i.x1);
      else if (i.x1 >= area.x1) inner.x1 = std::min(inner.x1, i.x0);
    } else if (i.x0 <= area.x0 && i.x1 >= area.x1) {
      if (i.y0 <= area.y0) inner.y0 = std::max(inner.y0, i.y1);
      else if (i.y1 >= area.y1) inner.y1 = std::min(inner.y1, i.y0);
    }
  }
  bool clear = !empty(inner);
  for (const Area& d : drawnAreas_) clear = clear && empty(cut(inner, d));
  drawnAreas_.push_back(area);
  if (!clear) return false;
  const uint32_t tint = static_cast<uint32_t>(q.r) << 24 | static_cast<uint32_t>(q.g) << 16 |
                        static_cast<uint32_t>(q.b) << 8 | q.a;
  SDL_Texture* composed =
      copies_->Composed(raster, scaledCopy, rasterId, src.x, src.y, src.w, src.h, w, h, tint, clearRgb_, format);
  if (!composed) return false;
  ++stats_.composedCopies;
  // The copy in up to five parts: the opaque middle, and the strips blended as they were.
  SDL_Texture* blended = scaledCopy ? scaledCopy : raster;
  const int bx = scaledCopy ? 0 : src.x, by = scaledCopy ? 0 : src.y;
  auto part = [&](SDL_Texture* tex, int ox, int oy, const Area& a) {
    if (empty(a)) return;
    const SDL_Rect from{ox + a.x0 - area.x0, oy + a.y0 - area.y0, a.x1 - a.x0, a.y1 - a.y0};
    const SDL_Rect to{a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0};
    SDL_RenderCopy(renderer_, tex, &from, &to);
  };
  part(composed, 0, 0, inner);
  part(blended, bx, by, {area.x0, area.y0, inner.x0, area.y1});
  part(blended, bx, by, {inner.x1, area.y0, area.x1, area.y1});
  part(blended, bx, by, {inner.x0, area.y0, inner.x1, inner.y0});
  part(blended, bx, by, {inner.x0, inner.y1, inner.x1, area.y1});
  return true;
}

}  // namespace eng
