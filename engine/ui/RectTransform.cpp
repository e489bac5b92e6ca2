/*
 * Works out an element's geometry by recursion through its parents. Size comes from the parent's
 * size and the anchors, and localToCanvas multiplies the parent's matrix by the element's own;
 * canvasRect and Contains build on those. An object with a Canvas ends this recursion as the full
 * canvas with an identity matrix. An element whose parent has no RectTransform is laid out against
 * the full canvas as well.
 */
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Canvas.h"

namespace eng {

ZORVAN_COMPONENT(RectTransform);

void RectTransform::SetOffsetMin(Vec2 v) {
  // The opposite corner is read before anything changes, because it derives from both fields. With
  // pivot 0.5, size 100 and position 0 it is 50; a new minimum of -20 gives size 70 and position
  // 15, and the maximum stays 50.
  Vec2 max = offsetMax();
  sizeDelta = max - v;
  anchoredPosition = v + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

void RectTransform::SetOffsetMax(Vec2 v) {
  Vec2 min = offsetMin();
  sizeDelta = v - min;
  anchoredPosition = min + Vec2{sizeDelta.x * pivot.x, sizeDelta.y * pivot.y};
}

RectTransform* RectTransform::parentRect() const {
  GameObject* p = gameObject()->parent();
  return p ? p->GetComponent<RectTransform>() : nullptr;
}

Vec2 RectTransform::size() const {
  // A canvas's own rectangle is the whole canvas.
  if (gameObject()->GetComponent<Canvas>()) return Canvas::Size();
  RectTransform* parent = parentRect();
  Vec2 ps = parent ? parent->size() : Canvas::Size();
  // Across a parent 800 wide, anchors 0 to 1 with sizeDelta -40 give 760. Equal anchors leave
  // sizeDelta as the size.
  return {ps.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, ps.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

UiRect RectTransform::localRect() const {
  Vec2 s = size();
  if (gameObject()->GetComponent<Canvas>()) return {0.0f, 0.0f, s.x, s.y};
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Affine2D RectTransform::localToCanvas() const {
  // The canvas's space is the canvas itself: origin bottom-left, y up.
  if (gameObject()->GetComponent<Canvas>()) return {};
  RectTransform* parent = parentRect();
  Affine2D parentM;
  UiRect pr{0.0f, 0.0f, Canvas::Size().x, Canvas::Size().y};
  if (parent) {
    parentM = parent->localToCanvas();
    pr = parent->localRect();
  }
  // Anchor points are in the parent's space, whose origin is the parent's pivot; hence the start
  // from pr.x and pr.y.
  Vec2 a0{pr.x + pr.w * anchorMin.x, pr.y + pr.h * anchorMin.y};
  Vec2 a1{pr.x + pr.w * anchorMax.x, pr.y + pr.h * anchorMax.y};
  Vec2 min = a0 + offsetMin();
  Vec2 max = a1 + offsetMax();
  Vec2 pivotAt{min.x + (max.x - min.x) * pivot.x, min.y + (max.y - min.y) * pivot.y};
  const Transform& t = gameObject()->transform();
  Vec3 sc = t.localScale();
  // The element's own transform applies first, then the parent's. Its origin is the pivot, so
  // scale and rotation act about that point, and pressScale reaches the children too.
  return parentM * Affine2D::TRS(pivotAt, t.localEulerAngles().z, {sc.x * pressScale, sc.y * pressScale});
}

UiRect RectTransform::canvasRect() const {
  Affine2D m = localToCanvas();
  UiRect r = localRect();
  // All four corners are needed once rotated: a square of 100 turned by 45 degrees has bounds
  // about 141 wide.
  Vec2 c[4] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
               m.Apply({r.x + r.w, r.y + r.h})};
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vec2& p : c) {
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

float RectTransform::canvasRotation() const {
  // Angles are added without wrapping, so 200 under 200 gives 400.
  float r = gameObject()->GetComponent<Canvas>() ? 0.0f : gameObject()->transform().localEulerAngles().z;
  RectTransform* parent = parentRect();
  return parent ? r + parent->canvasRotation() : r;
}

float RectTransform::canvasAlpha() const {
  RectTransform* parent = parentRect();
  return parent ? alpha * parent->canvasAlpha() : alpha;
}

bool RectTransform::Contains(Vec2 canvasPoint) const {
  Affine2D m = localToCanvas();
  // A collapsed element (scale 0) contains nothing.
  if (std::fabs(m.a * m.d - m.b * m.c) < 1e-9f) return false;
  // Taking the point into element space lets a plain rectangle test serve rotated elements. Points
  // on the edges count as inside.
  Vec2 p = m.Inverse().Apply(canvasPoint);
  UiRect r = localRect();
  return p.x >= r.x && p.x <= r.x + r.w && p.y >= r.y && p.y <= r.y + r.h;
}

void RectTransform::Read(const Fields& f) {
  f.Get("anchorMin", anchorMin);
  f.Get("anchorMax", anchorMax);
  // The pivot must be read before the offsets below, since their setters compute with it.
  f.Get("pivot", pivot);
  f.Get("anchoredPosition", anchoredPosition);
  f.Get("sizeDelta", sizeDelta);
  f.Get("alpha", alpha);
  // Offsets, when given, win over anchoredPosition / sizeDelta.
  if (f.Has("offsetMin")) {
    Vec2 v;
    f.Get("offsetMin", v);
    SetOffsetMin(v);
  }
  if (f.Has("offsetMax")) {
    Vec2 v;
    f.Get("offsetMax", v);
    SetOffsetMax(v);
  }
}

}  // namespace eng
