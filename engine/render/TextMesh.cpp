/*
 * Draws a string in the world by laying it out at the pixel size it will have on screen, then
 * mapping the layout back to local units so that the object's transform turns and scales it. Read
 * fills the fields; Draw rebuilds the layout each time it gets past the early exits.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Fields.h"

namespace eng {

ZORVAN_COMPONENT(TextMesh);

void TextMesh::Read(const Fields& f) {
  f.Get("text", text);
  f.Get("size", size);
  f.Get("color", color);
  f.Get("lineSpacing", lineSpacing);
  f.Get("maxWidth", maxWidth);
  f.Get("sortingOrder", sortingOrder);
  if (f.Has("align")) {
    std::string a;
    f.Get("align", a);
    if (a == "left") align = HAlign::Left;
    else if (a == "center") align = HAlign::Center;
    else if (a == "right") align = HAlign::Right;
    else f.Fail("align", "expected \"left\", \"center\" or \"right\"");
  }
  if (f.Has("valign")) {
    std::string a;
    f.Get("valign", a);
    if (a == "top") valign = VAlign::Top;
    else if (a == "middle") valign = VAlign::Middle;
    else if (a == "bottom") valign = VAlign::Bottom;
    else f.Fail("valign", "expected \"top\", \"middle\" or \"bottom\"");
  }
}

void TextMesh::Draw(const DrawContext& ctx) {
  if (text.empty() || size <= 0.0f || color.a <= 0.0f) return;
  Affine2D m = ctx.ObjectToPixels(transform());
  float scaleY = std::sqrt(m.c * m.c + m.d * m.d);  // pixels per local unit, vertically
  float px = size * scaleY;
  // Stops here for text under a pixel high, which also keeps scaleY above zero for the division
  // below.
  if (px < 1.0f) return;
  // Quick reject on the anchor: text far outside the view.
  Vec2 o = m.Apply({0.0f, 0.0f});
  float reach = px * (4.0f + static_cast<float>(text.size()));
  if (!ctx.Visible(o.x - reach, o.y - reach, o.x + reach, o.y + reach)) return;
  TextLayoutParams p;
  p.pixelSize = px;
  p.maxWidth = maxWidth * scaleY;
  p.align = align;
  p.valign = valign;
  p.lineSpacing = lineSpacing;
  layout_.Build(text, p);
  float k = 1.0f / scaleY;  // local units per layout pixel
  // Layout y runs down and local y up, hence -k. At 100 pixels per unit k is 0.01, so a 50 pixel
  // em becomes 0.5 units before m scales it back to 50.
  ctx.device.Text(layout_, m * Affine2D{k, 0.0f, 0.0f, -k, 0.0f, 0.0f}, color);
}

}  // namespace eng
