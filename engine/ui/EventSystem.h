#pragma once
// Routes pointers to interface elements: each frame it reads the touches (the mouse and
// Space appear as touches too), hit-tests the active canvases from the top element down,
// and sends down, up, click and drag to the elements' PointerHandlers. It also answers
// Input::IsPointerOverUI: a finger whose press began over an element stays "over the
// interface" until it lifts, so a finger on a button never hooks the rope even if it
// slides off, and a finger that began on the race stays on the race.
//
// One lives on the UI root; the current one is EventSystem::current(). Nothing is
// allocated per frame.

#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/PointerHandler.h"

namespace eng {

class GameObject;
class Graphic;

class EventSystem final : public Component {
 public:
  /// Canvas units a pointer must move before a press becomes a drag.
  float dragThreshold = 12.0f;

  /// Borrowed; the active event system, or nullptr.
  static EventSystem* current();

  /// Top-most raycast-target graphic under a canvas point on any active canvas, or nullptr.
  static Graphic* HitTest(Vec2 canvasPoint);
  /// Whether a canvas point is over an element that catches pointers.
  static bool IsOverUI(Vec2 canvasPoint);
  /// The handler that a press at this object goes to: the first one on it or its parents.
  static PointerHandler* HandlerFor(GameObject* hit);
  /// The first handler on it or its parents that takes drags (a scroll view).
  static PointerHandler* DragHandlerFor(GameObject* hit);

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Pointer {
    int fingerId = 0;
    bool live = false;
    int64_t endedFrame = -1;   // lifted in this frame: still answers for it
    bool overUI = false;       // the press began over an element
    PointerHandler* pressed = nullptr;
    PointerHandler* dragTarget = nullptr;  // who takes a drag of this press
    bool dragging = false;
    // The handlers' objects may go away while a finger is down.
    std::shared_ptr<const bool> pressedAlive, dragAlive;
    Vec2 pressPos, lastPos;
    bool seen = false;
  };
  static constexpr int MAX_POINTERS = 8;
  Pointer* Find(int fingerId);
  Pointer* Claim(int fingerId);
  void Press(Pointer& p, Vec2 pos);
  void Move(Pointer& p, Vec2 pos);
  void Release(Pointer& p, Vec2 pos, bool canceled);
  bool PointerOver(int fingerId, Vec2 screenPos);
  std::array<Pointer, MAX_POINTERS> pointers_{};
  int livePointers_ = 0;  // pointers with live set
};

}  // namespace eng
