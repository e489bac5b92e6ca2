#pragma once
// Layout of one interface element inside its parent's rectangle: anchors (fractions of the
// parent's rectangle), a pivot (fraction of the element's own rectangle), and offsets from
// the anchors, as anchoredPosition + sizeDelta or as offsetMin / offsetMax. The object's
// Transform adds scale and rotation about the pivot; its sibling order is the drawing order.
//
// Geometry is computed on demand from the parent chain up to the canvas (a few levels), so
// there is no stale cache to keep; everything is in canvas units, y up.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/DrawTypes.h"
#include "engine/ui/UiDraw.h"

namespace eng {

class RectTransform final : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  /// Pivot position relative to the anchors' reference point.
  Vec2 anchoredPosition{0.0f, 0.0f};
  /// Size minus the anchors' span.
  Vec2 sizeDelta{100.0f, 100.0f};
  /// Opacity of the element and everything below it (multiplied down the tree).
  float alpha = 1.0f;
  /// Extra scale the element's own behaviour applies (a pressed button); multiplies the Transform's.
  float pressScale = 1.0f;

  Vec2 offsetMin() const { return anchoredPosition - Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y}; }
  Vec2 offsetMax() const {
    return anchoredPosition + Vec2{sizeDelta.x * (1.0f - pivot.x), sizeDelta.y * (1.0f - pivot.y)};
  }
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);

  /// The parent's RectTransform, or nullptr at the root of a canvas.
  RectTransform* parentRect() const;
  /// Size in the element's own (unscaled) units.
  Vec2 size() const;
  /// The element's own rectangle relative to its pivot: (-pivot * size, size).
  UiRect localRect() const;
  /// Element space (origin at the pivot) to canvas units.
  Affine2D localToCanvas() const;
  /// Axis-aligned bounds on the canvas of the (scaled, rotated) rectangle.
  UiRect canvasRect() const;
  /// World rotation about z in degrees, summed up the chain.
  float canvasRotation() const;
  /// Opacity after the parents' alpha.
  float canvasAlpha() const;
  /// Whether a canvas point lies inside the element's rectangle (rotation respected).
  bool Contains(Vec2 canvasPoint) const;

  void Read(const Fields& f) override;
};

}  // namespace eng
