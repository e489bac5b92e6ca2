#include "game/input/TouchBase.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/input/Input.h"

ZORVAN_COMPONENT(TouchBase);

// The engine presents the desktop mouse button and the Space key as touches too, so one
// reading of the first touch serves fingers, mouse and keyboard alike.
void TouchBase::InvokeUpdate(float timDelta) {
  (void)timDelta;
  if (eng::Input::touchCount() <= 0) return;
  eng::Touch t = eng::Input::GetTouch(0);
  if (eng::Input::IsPointerOverUI(t.fingerId)) return;
  eng::Vec3 pos{t.position.x, t.position.y, 0.0f};
  TouchBaseType type;
  switch (t.phase) {
    case eng::TouchPhase::Began: type = TouchBegan; break;
    case eng::TouchPhase::Moved:
    case eng::TouchPhase::Stationary: type = TouchMove; break;
    case eng::TouchPhase::Ended:
    case eng::TouchPhase::Canceled: type = TouchFinished; break;
    default: return;
  }
  touchStarted = type != TouchFinished;
  if (onTouched) onTouched(0, type, pos);
}
