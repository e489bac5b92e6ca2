#pragma once
// A picture (SVG or PNG under assets/sprites/) or a plain coloured rectangle filling the
// element's rectangle: simple, nine-sliced (borders in picture pixels, drawn at
// `borderScale` canvas units per pixel) or filled (horizontal, vertical or radial, with a
// fill amount: the revive timer is a radial fill).

#include <string_view>

#include "engine/render/DrawTypes.h"
#include "engine/render/SpriteRef.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiDraw.h"

namespace eng {

class Image final : public Graphic {
 public:
  UiImageType type = UiImageType::Simple;
  SliceBorder border;
  float borderScale = 1.0f;
  FillMethod fillMethod = FillMethod::Horizontal;
  FillOrigin fillOrigin = 0;
  float fillAmount = 1.0f;
  bool fillClockwise = true;

  /// False, with a message naming the path, when the picture does not exist.
  bool SetSprite(std::string_view path);
  const SpriteRef& sprite() const { return sprite_; }

  void Draw(const Color& tint) override;
  void Read(const Fields& f) override;

 private:
  SpriteRef sprite_;
};

}  // namespace eng
