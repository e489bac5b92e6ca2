/*
 * Builds one UiImage from the element's settings and its RectTransform on each Draw, and hands it
 * to UiDraw. The drawing call takes an unrotated rectangle and an angle, so the matrix is split
 * into centre, scale and rotation. Read fills the settings and reports values it cannot accept.
 */
#include "engine/ui/Image.h"

#include <cmath>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/resources/Fields.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiFields.h"

namespace eng {

ZORVAN_COMPONENT(Image);

bool Image::SetSprite(std::string_view path) {
  // An empty path counts as success and leaves no sprite, so Draw passes a null one.
  if (path.empty()) {
    sprite_.Clear();
    return true;
  }
  return sprite_.Set(path);
}

void Image::Draw(const Color& tint) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  Affine2D m = rt->localToCanvas();
  UiRect r = rt->localRect();
  // The drawn rectangle: the element's rectangle scaled, turned about its centre.
  Vec2 c = m.Apply({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
  // The length of each matrix column is that axis's scale, whatever the rotation: (0, 2) still
  // gives 2.
  float sx = std::sqrt(m.a * m.a + m.b * m.b), sy = std::sqrt(m.c * m.c + m.d * m.d);
  UiImage img;
  img.sprite = sprite_.empty() ? nullptr : &sprite_;
  // A 100 by 40 element at scale 2 centred on (300, 200) becomes x 200, y 160, 200 wide and 80
  // high.
  img.rect = {c.x - r.w * sx * 0.5f, c.y - r.h * sy * 0.5f, r.w * sx, r.h * sy};
  img.rotation = std::atan2(m.b, m.a) * 180.0f / Mathf::PI;
  img.color = {color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  img.type = type;
  img.border = border;
  // One number serves all four borders, so it follows the horizontal scale.
  img.borderScale = borderScale * sx;
  img.fillMethod = fillMethod;
  img.fillOrigin = fillOrigin;
  img.fillAmount = fillAmount;
  img.fillClockwise = fillClockwise;
  UiDraw::Image(img);
}

void Image::Read(const Fields& f) {
  Graphic::Read(f);
  if (f.Has("sprite")) {
    std::string path;
    f.Get("sprite", path);
    if (!SetSprite(path)) f.Fail("sprite", "no picture '" + path + "' under the resource roots");
  }
  uifields::Choice(f, "imageType", {"simple", "sliced", "filled"}, type);
  if (f.Has("border")) {
    std::vector<float> b;
    f.Get("border", b);
    if (b.size() != 4) f.Fail("border", "must be [left, bottom, right, top] in picture pixels");
    border = {b[0], b[1], b[2], b[3]};
  }
  f.Get("borderScale", borderScale);
  uifields::Choice(f, "fillMethod", {"horizontal", "vertical", "radial"}, fillMethod);
  f.Get("fillOrigin", fillOrigin);
  f.Get("fillAmount", fillAmount);
  f.Get("fillClockwise", fillClockwise);
  // The range holds for every fill method, and the default is tested too.
  if (fillOrigin < 0 || fillOrigin > 3) f.Fail("fillOrigin", "must be 0 to 3");
}

}  // namespace eng
