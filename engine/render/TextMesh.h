#pragma once
// Text drawn in the world, anchored at its object and turning and scaling with it.
// Template fields: "text", "size" (world height of the em), "color", "align" ("left",
// "center", "right"), "valign" ("top", "middle", "bottom"), "lineSpacing", "maxWidth"
// (world units; 0: no wrapping), "sortingOrder".

#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/TextLayout.h"

namespace eng {

class TextMesh final : public Drawable {
 public:
  std::string text;
  float size = 0.5f;
  Color color;
  HAlign align = HAlign::Center;
  VAlign valign = VAlign::Middle;
  float lineSpacing = 1.0f;
  float maxWidth = 0.0f;

  void SetText(std::string_view t) { text.assign(t); }

  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  TextLayout layout_;
};

}  // namespace eng
