#pragma once
// Turns the first finger (or, on the desktop, the left mouse button and Space) into one
// stream of began / held / finished reports for one listener, the race driver. Touches over
// interface elements are ignored. Also the four-way direction type of track segments.

#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class TouchBase final : public eng::Component {
 public:
  enum TouchBaseType { TouchBegan = 0, TouchMove = 1, TouchFinished = 2 };
  enum ArrowType { Null = 0, Up = 1, Right = 2, Down = 3, Left = 4 };
  using OnTouched = std::function<void(int index, TouchBaseType touchType, eng::Vec3 touchPos)>;

  OnTouched onTouched;
  /// Mouse/key emulation: the button was down and its release is not reported yet.
  bool touchStarted = false;

  void RegistTouchFunc(OnTouched callFunc) { onTouched = std::move(callFunc); }
  /// Reads the input once and reports at most one event.
  void InvokeUpdate(float timDelta);
};
