/*
 * Chooses a font size for the text and draws it with an optional effect behind. Fit measures in
 * the element's unscaled units and stores the size and extent with the inputs it compares next
 * time. Draw and both size getters call Fit first, then read the stored result. Scale enters only
 * in Draw, so a scaled element does not cause a new fit.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiFields.h"

namespace eng {

ZORVAN_COMPONENT(Label);

namespace {
// Best fit shrinks by this factor per try; a dozen tries cover a halving of the size.
constexpr float FIT_STEP = 0.94f;
}  // namespace

void Label::SetText(std::string_view text) {
  if (text == text_) return;
  text_.assign(text.data(), text.size());
}

void Label::Fit() {
  RectTransform* rt = rectTransform();
  Vec2 box = rt ? rt->size() : Vec2{0.0f, 0.0f};
  // The stored size starts at -1 and Read demands a font size above 0, so the first call gets past
  // this test.
  if (text_ == fitText_ && box.x == fitW_ && box.y == fitH_ && fontSize == fitSize_ && wrap == fitWrap_ &&
      family == fitFamily_)
    return;
  fitText_ = text_;
  fitW_ = box.x, fitH_ = box.y, fitSize_ = fontSize, fitWrap_ = wrap, fitFamily_ = family;
  UiTextStyle st;
  st.family = family;
  st.lineSpacing = lineSpacing;
  float size = fontSize;
  float maxWidth = wrap ? box.x : 0.0f;
  st.fontSize = size;
  Vec2 ext = text_.empty() ? Vec2{} : UiDraw::MeasureText(text_, st, maxWidth);
  if (bestFit) {
    // Best fit only shrinks: with fontSize 10 and minSize 12 the floor is 10 and the size stays.
    float floor = std::min(minSize, fontSize);
    // Half a unit of slack absorbs rounding. At the floor the loop ends even if the text is still
    // too large.
    while ((ext.x > box.x + 0.5f || ext.y > box.y + 0.5f) && size > floor) {
      // From 32 the tries run 30.08, then about 28.28. The clamp makes the last try land exactly
      // on the floor, which ends the loop.
      size = std::max(floor, size * FIT_STEP);
      st.fontSize = size;
      ext = UiDraw::MeasureText(text_, st, maxWidth);
    }
  }
  drawnSize_ = size;
  drawnExtent_ = ext;
}

float Label::drawnFontSize() {
  Fit();
  return drawnSize_;
}

Vec2 Label::drawnSize() {
  Fit();
  return drawnExtent_;
}

void Label::Draw(const Color& tint) {
  RectTransform* rt = rectTransform();
  if (!rt || text_.empty()) return;
  Fit();
  Affine2D m = rt->localToCanvas();
  UiRect r = rt->localRect();
  Vec2 c = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  if (sx <= 0.0f || sy <= 0.0f) return;
  UiRect box{c.x - r.w * sx * 0.5f, c.y - r.h * sy * 0.5f, r.w * sx, r.h * sy};
  UiTextStyle st;
  st.family = family;
  // The font grows with the box: size 32 at vertical scale 1.5 is drawn at 48.
  st.fontSize = drawnSize_ * sy;
  st.align = align;
  st.valign = valign;
  st.wrap = wrap;
  st.lineSpacing = lineSpacing;
  // Each copy is the same text in a box of unchanged size, so the copies wrap alike; only position
  // and colour differ.
  auto at = [&](float dx, float dy, const Color& col) {
    st.color = {col.r * tint.r, col.g * tint.g, col.b * tint.b, col.a * tint.a};
    UiDraw::Text(text_, {box.x + dx * sx, box.y + dy * sy, box.w, box.h}, st);
  };
  if (effect == TextEffect::Shadow) {
    // The distance counts downwards while canvas y points up, hence the minus: (2, 2) shifts the
    // shadow by (2, -2).
    at(effectDistance.x, -effectDistance.y, effectColor);
  } else if (effect == TextEffect::Outline) {
    const float d = effectDistance.x, e = effectDistance.y;
    // Four sides and four corners; the text colour is drawn last so that it covers the middle of
    // these copies.
    const float offsets[8][2] = {{-d, 0}, {d, 0}, {0, -e}, {0, e}, {-d, -e}, {d, -e}, {-d, e}, {d, e}};
    for (const auto& o : offsets) at(o[0], o[1], effectColor);
  }
  at(0.0f, 0.0f, color);
}

void Label::Read(const Fields& f) {
  Graphic::Read(f);
  if (f.Has("text")) {
    std::string t;
    f.Get("text", t);
    SetText(t);
  }
  uifields::Choice(f, "font", {"text", "display"}, family);
  f.Get("fontSize", fontSize);
  uifields::Choice(f, "align", {"left", "center", "right"}, align);
  uifields::Choice(f, "valign", {"top", "middle", "bottom"}, valign);
  f.Get("wrap", wrap);
  f.Get("lineSpacing", lineSpacing);
  f.Get("bestFit", bestFit);
  f.Get("minSize", minSize);
  uifields::Choice(f, "effect", {"none", "outline", "shadow"}, effect);
  f.Get("effectColor", effectColor);
  f.Get("effectDistance", effectDistance);
  if (fontSize <= 0.0f) f.Fail("fontSize", "must be above 0");
  // A floor above 0 also bounds the shrinking in Fit, which would otherwise creep towards zero
  // through a great many measurements.
  if (minSize <= 0.0f) f.Fail("minSize", "must be above 0");
}

}  // namespace eng
