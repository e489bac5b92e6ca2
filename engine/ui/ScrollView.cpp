/*
 * Scrolls by moving the content's anchoredPosition inside the viewport. Positions are compared in
 * canvas units and divided by CanvasPerUnit before they are written. During a drag the content
 * follows the finger while Step samples its speed; afterwards Step carries it on with inertia, or
 * springs it back from an end. Writes go through SetContentPosition, which holds locked axes still
 * and reports changes. Overshoot is the shared measure of being past an end: signed, and zero
 * within range.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "engine/ui/RectTransform.h"

namespace eng {

ZORVAN_COMPONENT(ScrollView);

namespace {
// Dragging past an end gives way less and less, as a rubber band does.
float RubberDelta(float over, float viewSize) {
  // Also keeps the division below away from zero.
  if (viewSize <= 0.0f) return 0.0f;
  float sign = over < 0.0f ? -1.0f : 1.0f;
  // The result stays below viewSize: 100 past the end of a view of 400 gives about 48.
  return (1.0f - 1.0f / (std::fabs(over) * 0.55f / viewSize + 1.0f)) * viewSize * sign;
}
constexpr float STOP_SPEED = 1.0f;  // canvas units per second
}  // namespace

RectTransform* ScrollView::viewport() const { return gameObject()->GetComponent<RectTransform>(); }

float ScrollView::CanvasPerUnit() const {
  RectTransform* vp = viewport();
  if (!vp) return 1.0f;
  Affine2D m = vp->localToCanvas();
  float k = std::sqrt(m.c * m.c + m.d * m.d);
  // A view scaled down to nothing falls back to 1, so callers can divide by the result.
  return k > 1e-6f ? k : 1.0f;
}

Vec2 ScrollView::Travel() const {
  RectTransform* vp = viewport();
  if (!vp || !content) return {};
  UiRect v = vp->canvasRect(), c = content->canvasRect();
  // Content smaller than the view has no travel, which pins it to the top and the left.
  return {std::max(0.0f, c.w - v.w), std::max(0.0f, c.h - v.h)};
}

Vec2 ScrollView::Overshoot() const {
  RectTransform* vp = viewport();
  if (!vp || !content) return {};
  UiRect v = vp->canvasRect(), c = content->canvasRect();
  Vec2 travel = Travel();
  Vec2 o;
  // Rows hang from the top and columns start at the left.
  float left = c.x, top = c.y + c.h, viewTop = v.y + v.h;
  if (horizontal) {
    if (left > v.x) o.x = left - v.x;
    else if (left < v.x - travel.x) o.x = left - (v.x - travel.x);
  }
  // With a view from 0 to 400 and content 1000 high, travel is 600 and the content's top may lie
  // from 400 to 1000. A top of 370 gives -30, and 1020 gives 20.
  if (vertical) {
    if (top < viewTop) o.y = top - viewTop;
    else if (top > viewTop + travel.y) o.y = top - (viewTop + travel.y);
  }
  return o;
}

Vec2 ScrollView::normalizedPosition() const {
  RectTransform* vp = viewport();
  if (!vp || !content) return {0.0f, 1.0f};
  UiRect v = vp->canvasRect(), c = content->canvasRect();
  Vec2 travel = Travel();
  float x = travel.x > 0.0f ? (v.x - c.x) / travel.x : 0.0f;
  // 1 is the top and 0 the bottom: in a view from 0 to 400 with travel 600, a content top at 550
  // gives 0.75. Past an end the value leaves the range 0 to 1.
  float y = travel.y > 0.0f ? 1.0f - (c.y + c.h - (v.y + v.h)) / travel.y : 1.0f;
  return {x, y};
}

void ScrollView::SetNormalizedPosition(Vec2 n) {
  RectTransform* vp = viewport();
  if (!vp || !content) return;
  UiRect v = vp->canvasRect(), c = content->canvasRect();
  Vec2 travel = Travel();
  Vec2 move;
  // The inverse of normalizedPosition, with input clamped so that the content cannot be placed
  // past an end.
  if (horizontal) move.x = (v.x - travel.x * Mathf::Clamp01(n.x)) - c.x;
  if (vertical) move.y = (v.y + v.h + travel.y * (1.0f - Mathf::Clamp01(n.y))) - (c.y + c.h);
  SetContentPosition(content->anchoredPosition + move / CanvasPerUnit());
  // Leftover speed would carry the content away from the requested place.
  velocity_ = {};
}

bool ScrollView::InView(const RectTransform& target) const {
  RectTransform* vp = viewport();
  if (!vp) return true;
  UiRect v = vp->canvasRect(), t = target.canvasRect();
  // Half a canvas unit of slack keeps rounding from making an aligned target count as hidden.
  const float eps = 0.5f;
  return t.x >= v.x - eps && t.y >= v.y - eps && t.x + t.w <= v.x + v.w + eps && t.y + t.h <= v.y + v.h + eps;
}

void ScrollView::ScrollIntoView(const RectTransform& target) {
  RectTransform* vp = viewport();
  if (!vp || !content) return;
  UiRect v = vp->canvasRect(), t = target.canvasRect();
  Vec2 move;
  // The content moves by the least that shows the target. When the target is larger than the view
  // on both sides, the first test wins and its left or top edge is aligned.
  if (horizontal) {
    if (t.x < v.x) move.x = v.x - t.x;
    else if (t.x + t.w > v.x + v.w) move.x = (v.x + v.w) - (t.x + t.w);
  }
  if (vertical) {
    if (t.y + t.h > v.y + v.h) move.y = (v.y + v.h) - (t.y + t.h);
    else if (t.y < v.y) move.y = v.y - t.y;
  }
  velocity_ = {};
  SetContentPosition(content->anchoredPosition + move / CanvasPerUnit());
  // Never leave the content past an end for the spring to pull back later.
  Vec2 o = Overshoot();
  if (o.x != 0.0f || o.y != 0.0f) SetContentPosition(content->anchoredPosition - o / CanvasPerUnit());
}

void ScrollView::SetContentPosition(Vec2 p) {
  if (!content) return;
  // Callers may pass both coordinates; a locked axis keeps what it has.
  if (!horizontal) p.x = content->anchoredPosition.x;
  if (!vertical) p.y = content->anchoredPosition.y;
  content->anchoredPosition = p;
  Notify();
}

void ScrollView::Notify() {
  Vec2 n = normalizedPosition();
  if (n.x == lastNotified_.x && n.y == lastNotified_.y) return;
  // Stored before the callback, so a listener that sets the same position again stops at the test
  // above.
  lastNotified_ = n;
  if (onValueChanged) onValueChanged(n);
}

void ScrollView::OnPointerDown(const PointerEvent&) { velocity_ = {}; }

void ScrollView::OnBeginDrag(const PointerEvent& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {};
  // Gives Step a starting point, so its first speed sample covers only movement of this drag.
  dragStartContent_ = prevContent_ = content->anchoredPosition;
  // From where the press began, so the content does not lag by the drag threshold.
  dragStartPointer_ = e.pressPosition;
}

void ScrollView::OnDrag(const PointerEvent& e) {
  if (!content || !dragging_) return;
  float k = CanvasPerUnit();
  // Placed from the start of the drag, not by adding deltas, so the rubber-band correction below
  // does not build up from event to event. At k = 2 a finger movement of 60 moves the content by
  // 30.
  SetContentPosition(dragStartContent_ + (e.position - dragStartPointer_) / k);
  // Past an end the content follows the finger less and less.
  Vec2 o = Overshoot();
  RectTransform* vp = viewport();
  UiRect v = vp ? vp->canvasRect() : UiRect{};
  // Removes the part of the overshoot that the rubber band does not allow: of 100 past a view of
  // 400, about 52 goes and 48 stays.
  Vec2 fix{o.x != 0.0f ? o.x - RubberDelta(o.x, v.w) : 0.0f, o.y != 0.0f ? o.y - RubberDelta(o.y, v.h) : 0.0f};
  if (fix.x != 0.0f || fix.y != 0.0f) SetContentPosition(content->anchoredPosition - fix / k);
}

// The speed is kept, since Step needs it for the inertia.
void ScrollView::OnEndDrag(const PointerEvent&) { dragging_ = false; }

// Without content the view refuses pointers, and the search for a handler goes on to its parents.
bool ScrollView::AcceptsPointer() const { return isActiveAndEnabled() && content != nullptr; }

void ScrollView::Step(float dt) {
  // The drag branch divides by dt.
  if (!content || dt <= 0.0f) return;
  Vec2 pos = content->anchoredPosition;
  if (dragging_) {
    // The release velocity: a short moving average of the drag's speed.
    Vec2 now = (pos - prevContent_) / dt;
    // At dt 0.02 the newest sample weighs 0.2; from 0.1 upwards it replaces the average.
    velocity_ = Vec2::Lerp(velocity_, now, std::min(1.0f, dt * 10.0f));
    prevContent_ = pos;
    return;
  }
  float k = CanvasPerUnit();
  Vec2 o = Overshoot() / k;
  Vec2 next = pos;
  float* vel[2] = {&velocity_.x, &velocity_.y};
  float* at[2] = {&next.x, &next.y};
  const float over[2] = {o.x, o.y};
  const bool axis[2] = {horizontal, vertical};
  for (int i = 0; i < 2; ++i) {
    if (!axis[i]) continue;
    // Past an end the spring takes over from inertia, starting from the current speed so that a
    // fling does not halt abruptly.
    if (over[i] != 0.0f) {
      *at[i] = Mathf::SmoothDamp(*at[i], *at[i] - over[i], *vel[i], elasticity, dt, 1e9f);
      if (std::fabs(over[i]) < 0.05f) *at[i] -= over[i], *vel[i] = 0.0f;
    } else if (inertia) {
      *vel[i] *= std::pow(decelerationRate, dt);
      // The decay by powers of the rate does not depend on frame length, but it only approaches
      // zero, so a cut-off ends it. The factor k turns the speed into canvas units.
      if (std::fabs(*vel[i]) * k < STOP_SPEED) *vel[i] = 0.0f;
      *at[i] += *vel[i] * dt;
    } else {
      *vel[i] = 0.0f;
    }
  }
  prevContent_ = next;
  if (next.x != pos.x || next.y != pos.y) SetContentPosition(next);
}

// Unscaled time keeps lists scrolling while game time is slowed or stopped.
void ScrollView::LateUpdate() { Step(Time::unscaledDeltaTime()); }

void ScrollView::Read(const Fields& f) {
  f.Ref("content", content);
  f.Get("horizontal", horizontal);
  f.Get("vertical", vertical);
  f.Get("inertia", inertia);
  f.Get("decelerationRate", decelerationRate);
  f.Get("elasticity", elasticity);
  f.Get("clip", clip);
  // A rate above 1 would make the speed grow; 0 stops the content in one step, and 1 never slows
  // it.
  if (decelerationRate < 0.0f || decelerationRate > 1.0f) f.Fail("decelerationRate", "must be 0 to 1");
  // Elasticity is the smoothing time given to SmoothDamp: larger values bring the content back
  // more slowly.
  if (elasticity <= 0.0f) f.Fail("elasticity", "must be above 0");
}

}  // namespace eng
