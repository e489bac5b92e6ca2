#pragma once
// What the event system tells interface elements about a pointer (a finger or the mouse).
// A component that wants pointer events derives from PointerHandler and overrides the
// hooks it needs. The event system hit-tests the graphics (raycast targets) from the top,
// then hands the press to the first handler on the hit object or its parents. Drag events
// go to the first parent handler that `WantsDrag()` (a scroll view); once a drag starts the
// pressed element hears OnPointerUp without a click.

#include "engine/core/Math.h"

namespace eng {

class RectTransform;

struct PointerEvent {
  int fingerId = 0;
  /// Canvas units, y up.
  Vec2 position;
  /// Where the press began and the movement since the last event, canvas units.
  Vec2 pressPosition;
  Vec2 delta;
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void OnPointerDown(const PointerEvent& e) {}
  /// Always follows a down, with or without a click.
  virtual void OnPointerUp(const PointerEvent& e) {}
  /// Press and release on this same handler, without a drag in between.
  virtual void OnPointerClick(const PointerEvent& e) {}

  virtual bool WantsDrag() const { return false; }
  virtual void OnBeginDrag(const PointerEvent& e) {}
  virtual void OnDrag(const PointerEvent& e) {}
  virtual void OnEndDrag(const PointerEvent& e) {}

  /// Whether this handler takes pointer events now (enabled, active, interactable).
  virtual bool AcceptsPointer() const = 0;
};

}  // namespace eng
