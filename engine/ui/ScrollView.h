#pragma once
// A scroll view: the element's rectangle is the viewport, `content` (a child) moves inside
// it. Drag moves the content, inertia carries it on after the release, and an elastic
// spring pulls it back when dragged past an end. Children are clipped to the viewport.
// `onValueChanged` hears the normalised position (0..1 per axis; vertical 1 is the top,
// horizontal 0 the left) whenever it changes: recycling lists rebuild their rows from it.
// Motion runs in real time, so lists scroll while the game is paused.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class RectTransform;

class ScrollView final : public Component, public PointerHandler {
 public:
  RectTransform* content = nullptr;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  /// Fraction of the velocity kept after one second.
  float decelerationRate = 0.135f;
  /// Seconds the elastic spring takes to pull back from past an end.
  float elasticity = 0.1f;
  bool clip = true;

  std::function<void(Vec2 normalizedPosition)> onValueChanged;
  /// Asked by --input's "click HANDLER INDEX" when no button with that index exists yet:
  /// a recycling list scrolls so the row with that index is built, and returns true.
  std::function<bool(int index)> onRevealIndex;

  RectTransform* viewport() const;
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 v);
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }
  /// Moves the content at once so that `target` (below the content) is fully in view.
  void ScrollIntoView(const RectTransform& target);
  /// Whether a rectangle on the canvas lies inside the viewport.
  bool InView(const RectTransform& target) const;

  bool WantsDrag() const override { return true; }
  void OnPointerDown(const PointerEvent& e) override;
  void OnBeginDrag(const PointerEvent& e) override;
  void OnDrag(const PointerEvent& e) override;
  void OnEndDrag(const PointerEvent& e) override;
  bool AcceptsPointer() const override;

  /// Advances inertia and the elastic spring by `dt` seconds (LateUpdate does it in real time).
  void Step(float dt);
  void LateUpdate() override;
  void Read(const Fields& f) override;

 private:
  /// How far the content lies past its ends (0 when inside), canvas units.
  Vec2 Overshoot() const;
  /// How far the content can travel along each axis beyond the viewport, canvas units.
  Vec2 Travel() const;
  void SetContentPosition(Vec2 p);
  void Notify();
  /// Canvas units per content unit (the viewport's scale on the canvas).
  float CanvasPerUnit() const;
  Vec2 velocity_;
  Vec2 dragStartContent_, dragStartPointer_, prevContent_;
  Vec2 lastNotified_{-1e9f, -1e9f};
  bool dragging_ = false;
};

}  // namespace eng
