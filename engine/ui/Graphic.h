#pragma once
// Base of the elements that draw something (Image, Label): a colour and whether the element
// catches pointers (raycastTarget). The canvas calls Draw with the alpha and tint inherited
// from the tree (group alpha, a disabled button's grey).

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class RectTransform;

class Graphic : public Component {
 public:
  Color color = Color::White();
  /// Pointers stop at this element (and reach its buttons) when true.
  bool raycastTarget = true;

  RectTransform* rectTransform() const;
  /// Draws the element; `tint` multiplies the colour (alpha included).
  virtual void Draw(const Color& tint) = 0;

  void Read(const Fields& f) override;
};

}  // namespace eng
