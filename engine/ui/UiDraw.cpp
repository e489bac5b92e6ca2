/*
 * Keeps the interface's layers sorted by order and turns their calls, given in canvas units, into
 * quads, fans and text on the render device. One shared state holds the layers, the clip stack and
 * the device pointer, which is set only while DrawLayers runs. Rect, Image, Text and the clip
 * calls return at once while that pointer is null, so they have an effect only inside a layer's
 * callback.
 */
#include "engine/ui/UiDraw.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/QuadBuilder.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRef.h"
#include "engine/render/TextureCache.h"

namespace eng {

namespace {

struct Layer {
  int id;
  int order;
  std::function<void()> draw;
  bool removed = false;
};

struct State {
  std::vector<Layer> layers;
  std::vector<Layer> added;  // layers added while a pass runs
  int nextId = 1;
  RenderDevice* device = nullptr;  // set only while the layers are drawn
  PixelRect viewport;
  std::vector<PixelRect> clips;
  // Rebuilt by Text and MeasureText alike, so a result does not survive the next call of either.
  TextLayout layout;
};

State& S() {
  static State s;
  return s;
}

// Canvas units (y up) to output pixels (y down) for the current viewport.
Affine2D CanvasToPixels() {
  // Pixel y runs down, so y is negated and counted from the viewport's bottom edge: with k = 1.5
  // and a viewport at (0, 0) 2400 high, canvas (10, 100) becomes pixel (15, 2250).
  const State& s = S();
  float k = UiDraw::scale();
  return {k, 0.0f, 0.0f, -k, s.viewport.x, s.viewport.y + s.viewport.h};
}

// Point where the ray from the centre at `angle` leaves a w x h box centred at 0.
Vec2 BoxEdge(float angle, float hw, float hh) {
  float c = std::cos(angle), s = std::sin(angle);
  // Distances along the ray to the upright and the level sides; the shorter one is where it leaves
  // the box. A ray almost parallel to a pair of sides gets 1e30, which avoids dividing by zero and
  // lets the other pair win.
  float tx = std::fabs(c) > 1e-6f ? hw / std::fabs(c) : 1e30f;
  float ty = std::fabs(s) > 1e-6f ? hh / std::fabs(s) : 1e30f;
  float t = std::min(tx, ty);
  return {c * t, s * t};
}

void DrawRadial(RenderDevice& dev, const Texture* tex, const Affine2D& m, const UiImage& img) {
  float amount = Mathf::Clamp01(img.fillAmount);
  if (amount <= 0.0f) return;
  const UiRect& r = img.rect;
  float hw = r.w * 0.5f, hh = r.h * 0.5f;
  Vec2 c{r.x + hw, r.y + hh};
  // Starting directions: bottom, right, top, left.
  static constexpr float START[4] = {-Mathf::PI * 0.5f, 0.0f, Mathf::PI * 0.5f, Mathf::PI};
  float start = START[std::clamp(img.fillOrigin, 0, 3)];
  float dir = img.fillClockwise ? -1.0f : 1.0f;
  float sweep = amount * 2.0f * Mathf::PI;
  // The sweep's ends plus every box corner inside it, so each fan triangle has a
  // straight outer edge.
  float angles[8];
  int n = 0;
  angles[n++] = 0.0f;
  float corner0 = std::atan2(hh, hw);
  const float corners[4] = {corner0, Mathf::PI - corner0, Mathf::PI + corner0, 2.0f * Mathf::PI - corner0};
  float cornerOffsets[4];
  for (int i = 0; i < 4; ++i) {
    // A quarter filled clockwise from the top of a square: start is 90 degrees, dir is -1, and the
    // corners at 45, 135, 225 and 315 give offsets 45, 315, 225 and 135. The sweep is 90, so only
    // the offset 45 is kept and the fan has two triangles.
    float a = (corners[i] - start) * dir;  // offset along the sweep
    a = std::fmod(a, 2.0f * Mathf::PI);
    if (a < 0) a += 2.0f * Mathf::PI;
    cornerOffsets[i] = a;
  }
  // The wrap above can leave the offsets out of order, and the fan joins neighbouring rim points,
  // so they must ascend.
  std::sort(cornerOffsets, cornerOffsets + 4);
  for (float a : cornerOffsets)
    if (a > 1e-5f && a < sweep - 1e-5f) angles[n++] = a;
  angles[n++] = sweep;

  DrawVertex v[10];
  DrawVertex base;
  SetVertexColor(base, img.color);
  auto vertex = [&](Vec2 local) {
    DrawVertex d = base;
    Vec2 p = m.Apply(local);
    d.x = p.x;
    d.y = p.y;
    d.u = r.w > 0 ? (local.x - r.x) / r.w : 0.0f;
    d.v = r.h > 0 ? 1.0f - (local.y - r.y) / r.h : 0.0f;
    return d;
  };
  v[0] = vertex(c);
  for (int i = 0; i < n; ++i) v[i + 1] = vertex(c + BoxEdge(start + dir * angles[i], hw, hh));
  int idx[27];
  int k = 0;
  for (int i = 1; i < n; ++i) idx[k++] = 0, idx[k++] = i, idx[k++] = i + 1;
  dev.Triangles(tex, v, n + 1, idx, k);
}

}  // namespace

// The smaller ratio wins so that the whole design area fits: a 1080 x 2400 screen gives min(1.5,
// 1.87) = 1.5 and a canvas of 720 x 1600.
float UiDraw::scale() {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  return std::min(w / REFERENCE_WIDTH, h / (REFERENCE_WIDTH / DESIGN_ASPECT));
}

Vec2 UiDraw::canvasSize() {
  float k = scale();
  return {static_cast<float>(Screen::width()) / k, static_cast<float>(Screen::height()) / k};
}

Vec2 UiDraw::ScreenToCanvas(Vec2 screen) {
  return Vec2{screen.x, static_cast<float>(Screen::height()) - screen.y} / scale();
}
Vec2 UiDraw::CanvasToScreen(Vec2 canvas) {
  float k = scale();
  return {canvas.x * k, static_cast<float>(Screen::height()) - canvas.y * k};
}

void UiDraw::Rect(const UiRect& rect, const Color& color) {
  UiImage img;
  img.rect = rect;
  img.color = color;
  Image(img);
}

void UiDraw::Image(const UiImage& img) {
  State& s = S();
  if (!s.device || img.rect.w <= 0.0f || img.rect.h <= 0.0f || img.color.a <= 0.0f) return;
  RenderDevice& dev = *s.device;
  const float k = scale();
  Affine2D m = CanvasToPixels();
  if (img.rotation != 0.0f) {
    Vec2 c{img.rect.x + img.rect.w * 0.5f, img.rect.y + img.rect.h * 0.5f};
    // Read right to left: the centre moves to the origin, the turn happens there, the centre moves
    // back, and then canvas units become pixels.
    m = m * Affine2D::TRS(c, img.rotation, {1.0f, 1.0f}) * Affine2D::TRS(-c, 0.0f, {1.0f, 1.0f});
  }
  const Texture* tex = dev.white();
  if (img.sprite) {
    tex = img.sprite->Get(dev, img.rect.w * k, img.rect.h * k);
    if (!tex) return;
  }
  LocalRect r{img.rect.x, img.rect.y, img.rect.x + img.rect.w, img.rect.y + img.rect.h};
  if (!QuadVisible(m, r, s.viewport)) return;

  // Corners are drawn border times borderScale units wide, but the texture is cut at border over
  // its natural size: 20 pixels of a 100 pixel picture at scale 0.5 cover 10 units and 0.2 of the
  // texture. Without a sprite or a border the image falls through to the plain quad.
  if (img.type == UiImageType::Sliced && img.sprite && !img.border.empty()) {
    Vec2 nat = tex->naturalSize();
    SliceBorder b{img.border.left * img.borderScale, img.border.bottom * img.borderScale,
                  img.border.right * img.borderScale, img.border.top * img.borderScale};
    SliceBorder uv{nat.x > 0 ? img.border.left / nat.x : 0, nat.y > 0 ? img.border.bottom / nat.y : 0,
                   nat.x > 0 ? img.border.right / nat.x : 0, nat.y > 0 ? img.border.top / nat.y : 0};
    DrawNineSlice(dev, tex, m, r, b, uv, img.color, false, false, true);
    return;
  }
  if (img.type == UiImageType::Filled) {
    float a = Mathf::Clamp01(img.fillAmount);
    if (a <= 0.0f) return;
    if (img.fillMethod == FillMethod::Radial360) {
      if (a < 1.0f) {
        DrawRadial(dev, tex, m, img);
        return;
      }
    } else if (img.fillMethod == FillMethod::Horizontal) {
      // Rectangle and texture range are cut by the same fraction, so the picture is uncovered
      // rather than squeezed: 0.25 from the right keeps the last quarter of the width and u 0.75
      // to 1.
      float u0 = 0.0f, u1 = 1.0f;
      if (img.fillOrigin == 1) {
        r.x0 = r.x1 - img.rect.w * a;
        u0 = 1.0f - a;
      } else {
        r.x1 = r.x0 + img.rect.w * a;
        u1 = a;
      }
      DrawQuad(dev, tex, m, r, img.color, u0, 0.0f, u1, 1.0f);
      return;
    } else {
      float v0 = 0.0f, v1 = 1.0f;
      if (img.fillOrigin == 1) {
        r.y0 = r.y1 - img.rect.h * a;
        v1 = a;
      } else {
        r.y1 = r.y0 + img.rect.h * a;
        v0 = 1.0f - a;
      }
      DrawQuad(dev, tex, m, r, img.color, 0.0f, v0, 1.0f, v1);
      return;
    }
  }
  DrawQuad(dev, tex, m, r, img.color);
}

void UiDraw::Text(std::string_view text, const UiRect& rect, const UiTextStyle& st) {
  State& s = S();
  if (!s.device || text.empty() || st.color.a <= 0.0f) return;
  const float k = scale();
  TextLayoutParams p;
  // The text is laid out in output pixels, which is why the transform passed to the device only
  // moves it and does not scale.
  p.pixelSize = st.fontSize * k;
  p.maxWidth = st.wrap ? rect.w * k : 0.0f;
  p.align = st.align;
  p.valign = st.valign;
  p.lineSpacing = st.lineSpacing;
  p.family = st.family;
  s.layout.Build(text, p);
  float ax = st.align == HAlign::Left ? rect.x : st.align == HAlign::Center ? rect.x + rect.w * 0.5f : rect.x + rect.w;
  float ay = st.valign == VAlign::Top ? rect.y + rect.h : st.valign == VAlign::Middle ? rect.y + rect.h * 0.5f : rect.y;
  Vec2 anchor = CanvasToPixels().Apply({ax, ay});
  s.device->Text(s.layout, {1.0f, 0.0f, 0.0f, 1.0f, anchor.x, anchor.y}, st.color);
}

Vec2 UiDraw::MeasureText(std::string_view text, const UiTextStyle& st, float maxWidth) {
  const float k = scale();
  TextLayoutParams p;
  p.pixelSize = st.fontSize * k;
  p.maxWidth = maxWidth * k;
  p.lineSpacing = st.lineSpacing;
  p.family = st.family;
  TextLayout& layout = S().layout;
  layout.Build(text, p);
  return {layout.width() / k, layout.height() / k};
}

void UiDraw::PushClip(const UiRect& rect) {
  State& s = S();
  if (!s.device) return;
  Vec2 a = CanvasToPixels().Apply({rect.x, rect.y + rect.h});
  PixelRect px{a.x, a.y, rect.w * scale(), rect.h * scale()};
  PixelRect clip = s.clips.empty() ? px : PixelRect::Intersect(px, s.clips.back());
  // The stored rectangle is already intersected with the outer ones, so PopClip only has to
  // restore the entry below.
  s.clips.push_back(clip);
  s.device->SetClip(&clip);
}

void UiDraw::PopClip() {
  State& s = S();
  if (!s.device || s.clips.empty()) return;
  s.clips.pop_back();
  s.device->SetClip(s.clips.empty() ? nullptr : &s.clips.back());
}

static void InsertLayer(Layer layer) {
  State& s = S();
  // upper_bound lands behind the layers of equal order, which keeps ties in adding order.
  auto pos = std::upper_bound(s.layers.begin(), s.layers.end(), layer.order,
                              [](int o, const Layer& l) { return o < l.order; });
  s.layers.insert(pos, std::move(layer));
}

int UiDraw::AddLayer(int order, std::function<void()> draw) {
  SceneRenderer::SetOverlay(&UiDraw::DrawLayers);
  State& s = S();
  int id = s.nextId++;
  // Inserting into `layers` during a pass could move the std::function that is running and shift
  // the indices DrawLayers walks. The id is valid already, so RemoveLayer can drop the waiting
  // layer before it is ever drawn.
  if (s.device) {
    s.added.push_back(Layer{id, order, std::move(draw)});
    return id;
  }
  InsertLayer(Layer{id, order, std::move(draw)});
  return id;
}

void UiDraw::RemoveLayer(int id) {
  auto& layers = S().layers;
  if (S().device) {
    // Removing while the layers are drawn: blank it now, erase after the pass.
    for (auto& l : layers)
      if (l.id == id) l.removed = true;
    auto& added = S().added;
    added.erase(std::remove_if(added.begin(), added.end(), [id](const Layer& l) { return l.id == id; }), added.end());
    return;
  }
  layers.erase(std::remove_if(layers.begin(), layers.end(), [id](const Layer& l) { return l.id == id; }),
               layers.end());
}

void UiDraw::DrawLayers(RenderDevice& device) {
  State& s = S();
  s.device = &device;
  s.viewport = device.viewport();
  s.clips.clear();
  // Layers added or removed by a layer take effect after the pass.
  for (size_t i = 0; i < s.layers.size(); ++i)
    if (!s.layers[i].removed && s.layers[i].draw) s.layers[i].draw();
  device.Flush();
  s.clips.clear();
  device.SetClip(nullptr);
  s.device = nullptr;
  s.layers.erase(std::remove_if(s.layers.begin(), s.layers.end(), [](const Layer& l) { return l.removed; }),
                 s.layers.end());
  for (auto& l : s.added) InsertLayer(std::move(l));
  s.added.clear();
}

}  // namespace eng
