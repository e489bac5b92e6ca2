/*
 * Turns touch, mouse, key and controller events into per-frame state held in one static State.
 * BeginFrame must come first in a frame: it ages the phases and edges of the last one, then
 * replays injected events through the same handlers that polled events use. Those handlers update
 * finger or button records and rebuild the touch list, which holds the real fingers or, when there
 * are none, up to two emulated ones. The queries only read this state, so their answers hold until
 * the next event or frame.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace eng {

Input::State Input::s_;

namespace {
bool IsEnd(TouchPhase p) { return p == TouchPhase::Ended || p == TouchPhase::Canceled; }
// An out-of-range value falls back to slot 0, the slot of Key::Unknown, so the table is never
// indexed past its end.
size_t KeyIndex(Key k) {
  size_t i = static_cast<size_t>(k);
  return i < static_cast<size_t>(Key::COUNT) ? i : 0;
}
size_t PadIndex(PadButton b) { return static_cast<size_t>(b); }
bool ValidPad(PadButton b) { return PadIndex(b) < static_cast<size_t>(PadButton::COUNT); }

// Bits of the emulated hold's sources.
constexpr unsigned HOLD_SPACE = 1u << 0;
// Bit 0 belongs to Space, so controller buttons start at bit 1: A gives 2, X gives 8 and Y gives
// 16.
constexpr unsigned HoldBit(PadButton b) { return 1u << (1 + static_cast<unsigned>(b)); }
bool HoldsLikeAFinger(PadButton b) { return b == PadButton::A || b == PadButton::X || b == PadButton::Y; }
}  // namespace

Input::Finger* Input::FindFinger(int fingerId) {
  for (Finger& f : s_.fingers)
    if (f.fingerId == fingerId) return &f;
  return nullptr;
}

// Clears the edges, then turns a postponed release into a real one. A press and release in frame 1
// read down and held there, up in frame 2 and nothing in frame 3. Returning true while up is set
// makes BeginFrame age the buttons once more, which is what clears that up.
bool Input::AgeButton(Button& b) {
  b.down = false;
  b.up = false;
  if (b.releasePending) {
    b.releasePending = false;
    b.held = false;
    b.up = true;
  }
  return b.up;
}

void Input::PressButton(Button& b, bool down) {
  s_.buttonsChanged = true;
  if (down) {
    // A repeated press of a button already held raises no second down edge.
    if (!b.held) b.down = true;
    b.held = true;
    // A new press in the same frame cancels the postponed release, so the button stays held into
    // the next frame.
    b.releasePending = false;
    return;
  }
  // A release with no press before it gives no up edge.
  if (!b.held) return;
  // A press that has not been seen for a whole frame yet stays visible until the next one.
  if (b.down) {
    b.releasePending = true;
  } else {
    b.held = false;
    b.up = true;
  }
}

void Input::BeginFrame() {
  auto& fingers = s_.fingers;
  // Fingers that already showed their end go first. Done after the loop below, this would also
  // drop a finger whose pending end had just been applied, and the game would never see it end.
  fingers.erase(std::remove_if(fingers.begin(), fingers.end(),
                               [](const Finger& f) { return IsEnd(f.phase); }),
                fingers.end());
  for (Finger& f : fingers) {
    if (f.endPending) {
      f.phase = f.endPhase;
      f.endPending = false;
    } else {
      f.phase = TouchPhase::Stationary;
    }
    f.delta = {};
  }
  // Buttons only need ageing while one went down or up lately; most frames none did, and
  // the key and controller tables are then left unread.
  if (s_.buttonsChanged) {
    bool stillChanging = false;
    // The compound assignment does not short-circuit, so AgeButton runs for every button even once
    // stillChanging is true.
    for (Button& b : s_.mouse) stillChanging |= AgeButton(b);
    for (Button& b : s_.keys) stillChanging |= AgeButton(b);
    for (Button& b : s_.pad) stillChanging |= AgeButton(b);
    stillChanging |= AgeButton(s_.hold);
    s_.buttonsChanged = stillChanging;
  }
  s_.mouseDelta = {};
  // Needed even when no event follows, because the touch list must show the aged phases and
  // cleared deltas.
  RebuildTouches();
  // Injected events arrive now, as if polled in this frame.
  std::vector<Injected> batch;
  // The queue is emptied before the replay, so an event injected during it would wait for the next
  // frame and could not disturb the loop.
  batch.swap(s_.injected);
  for (const Injected& e : batch) {
    switch (e.kind) {
      case Injected::Kind::Touch: OnTouch(e.id, e.phase, e.pos.x, e.pos.y); break;
      case Injected::Kind::MouseMove: OnMouseMove(e.pos.x, e.pos.y); break;
      case Injected::Kind::MouseButton: OnMouseButton(e.id, e.down, e.pos.x, e.pos.y); break;
      case Injected::Kind::Key: OnKey(static_cast<Key>(e.id), e.down); break;
      case Injected::Kind::Pad: OnPadButton(static_cast<PadButton>(e.id), e.down); break;
    }
  }
  batch.clear();
  if (s_.injected.empty()) s_.injected.swap(batch);  // keep the capacity
}

void Input::InjectTouch(int fingerId, TouchPhase phase, Vec2 pos) {
  s_.injected.push_back({Injected::Kind::Touch, fingerId, phase, false, pos});
}
void Input::InjectMouseMove(Vec2 pos) {
  s_.injected.push_back({Injected::Kind::MouseMove, 0, TouchPhase::Moved, false, pos});
}
void Input::InjectMouseButton(int button, bool down, Vec2 pos) {
  s_.injected.push_back({Injected::Kind::MouseButton, button, TouchPhase::Began, down, pos});
}
void Input::InjectKey(Key key, bool down) {
  s_.injected.push_back({Injected::Kind::Key, static_cast<int>(key), TouchPhase::Began, down, {}});
}

void Input::InjectPadButton(PadButton button, bool down) {
  s_.injected.push_back({Injected::Kind::Pad, static_cast<int>(button), TouchPhase::Began, down, {}});
}

// A width or height of zero or less leaves the old value in place. The touches are rebuilt because
// the emulated hold sits at the screen centre, (360, 640) for 720 by 1280.
void Input::SetScreenSize(int width, int height) {
  if (width > 0) s_.width = width;
  if (height > 0) s_.height = height;
  RebuildTouches();
}

void Input::OnTouch(int fingerId, TouchPhase phase, float x, float y) {
  Vec2 pos{x, y};
  Finger* f = FindFinger(fingerId);
  switch (phase) {
    case TouchPhase::Began:
      // A second landing of a known finger restarts its record in place, which keeps its order in
      // the list and discards any pending end.
      if (f) {
        *f = Finger{fingerId, TouchPhase::Began, pos, {}};
      } else {
        s_.fingers.push_back(Finger{fingerId, TouchPhase::Began, pos, {}});
      }
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (!f || IsEnd(f->phase)) {
        // A move without a landing (events lost at focus change): treat it as the landing.
        if (f) *f = Finger{fingerId, TouchPhase::Began, pos, {}};
        else s_.fingers.push_back(Finger{fingerId, TouchPhase::Began, pos, {}});
        break;
      }
      // Deltas add up over the events of a frame: moves from x = 10 to 14 and then 20 give 10.
      // BeginFrame sets the sum back to zero.
      f->delta += pos - f->position;
      f->position = pos;
      // A finger that moves in the frame it landed keeps Began, or the game would miss the
      // landing.
      if (f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!f || IsEnd(f->phase)) break;
      f->delta += pos - f->position;
      f->position = pos;
      // A finger lifted in its landing frame still reads Began now; BeginFrame switches it to the
      // stored end phase, so both are seen.
      if (f->phase == TouchPhase::Began) {
        f->endPending = true;
        f->endPhase = phase;
      } else {
        f->phase = phase;
      }
      break;
  }
  RebuildTouches();
}

void Input::OnMouseMove(float x, float y) {
  Vec2 pos{x, y};
  s_.mouseDelta += pos - s_.mousePos;
  s_.mousePos = pos;
  RebuildTouches();
}

void Input::OnMouseButton(int button, bool down, float x, float y) {
  if (button < 0 || button >= static_cast<int>(s_.mouse.size())) return;
  // The position is updated before the press, so the emulated finger begins where the button went
  // down.
  OnMouseMove(x, y);
  PressButton(s_.mouse[static_cast<size_t>(button)], down);
  RebuildTouches();
}

void Input::OnKey(Key key, bool down) {
  if (key == Key::Unknown || key == Key::COUNT) return;
  PressButton(s_.keys[KeyIndex(key)], down);
  if (key == Key::Space) SetHoldSource(HOLD_SPACE, down);
  RebuildTouches();
}

void Input::OnPadButton(PadButton button, bool down) {
  if (!ValidPad(button)) return;
  PressButton(s_.pad[PadIndex(button)], down);
  if (HoldsLikeAFinger(button)) SetHoldSource(HoldBit(button), down);
  RebuildTouches();
}

// Presses the shared hold when the first source goes down and releases it when the last one goes
// up. Space down, A down, Space up, A up takes the sources through 1, 3, 2 and 0, which makes one
// press and one release.
void Input::SetHoldSource(unsigned bit, bool down) {
  unsigned before = s_.holdSources;
  s_.holdSources = down ? (before | bit) : (before & ~bit);
  if (before == 0 && s_.holdSources != 0) PressButton(s_.hold, true);
  else if (before != 0 && s_.holdSources == 0) PressButton(s_.hold, false);
}

// The UI test and the screen size survive, since they are setup and not player input. Injected
// events still waiting in the queue are dropped with the rest.
void Input::Reset() {
  PointerOverUI keep = std::move(s_.overUI);
  int w = s_.width, h = s_.height;
  s_ = State{};
  s_.overUI = std::move(keep);
  s_.width = w;
  s_.height = h;
}

void Input::RebuildTouches() {
  auto& out = s_.touches;
  out.clear();
  // A finger that has just ended stays in the list until the next BeginFrame, so emulation also
  // stays off for that frame.
  if (!s_.fingers.empty()) {
    for (const Finger& f : s_.fingers) out.push_back(Touch{f.fingerId, f.phase, f.position, f.delta});
    return;
  }
  // s_ has static storage, so the lambda reaches the touch list without a capture.
  auto emulate = [](const Button& b, int id, Vec2 pos, Vec2 delta) {
    // A button no longer held still passes while up is set, which gives the emulated finger its
    // one Ended frame.
    if (!b.held && !b.up) return;
    // Down is tested first, so a press reads Began even if the pointer moved or the release is
    // already pending.
    TouchPhase phase = b.down                    ? TouchPhase::Began
                       : !b.held                 ? TouchPhase::Ended
                       : delta.SqrLength() > 0.0f ? TouchPhase::Moved
                                                 : TouchPhase::Stationary;
    s_.touches.push_back(Touch{id, phase, pos, delta});
  };
  emulate(s_.mouse[0], 0, s_.mousePos, s_.mouseDelta);
  Vec2 centre{static_cast<float>(s_.width) * 0.5f, static_cast<float>(s_.height) * 0.5f};
  emulate(s_.hold, KEY_FINGER_ID, centre, {});
}

int Input::touchCount() { return static_cast<int>(s_.touches.size()); }

Touch Input::GetTouch(int i) {
  if (i < 0 || i >= touchCount()) return Touch{};
  return s_.touches[static_cast<size_t>(i)];
}

// Includes a finger whose phase is Ended or Canceled, until the next BeginFrame removes it.
bool Input::realTouchActive() { return !s_.fingers.empty(); }

bool Input::GetMouseButton(int button) {
  if (button < 0 || button >= static_cast<int>(s_.mouse.size())) return false;
  return s_.mouse[static_cast<size_t>(button)].held;
}
bool Input::GetMouseButtonDown(int button) {
  if (button < 0 || button >= static_cast<int>(s_.mouse.size())) return false;
  return s_.mouse[static_cast<size_t>(button)].down;
}
bool Input::GetMouseButtonUp(int button) {
  if (button < 0 || button >= static_cast<int>(s_.mouse.size())) return false;
  return s_.mouse[static_cast<size_t>(button)].up;
}
Vec2 Input::mousePosition() { return s_.mousePos; }

bool Input::GetKey(Key key) { return key != Key::Unknown && s_.keys[KeyIndex(key)].held; }
bool Input::GetKeyDown(Key key) { return key != Key::Unknown && s_.keys[KeyIndex(key)].down; }
bool Input::GetKeyUp(Key key) { return key != Key::Unknown && s_.keys[KeyIndex(key)].up; }
bool Input::backKeyDown() { return actionDown(Action::Back); }

bool Input::actionDown(Action action) {
  switch (action) {
    case Action::Back:
      return GetKeyDown(Key::Escape) || GetKeyDown(Key::AppBack) || GetPadButtonDown(PadButton::B);
    case Action::Pause: return GetKeyDown(Key::P) || GetPadButtonDown(PadButton::Start);
    case Action::ToggleSound: return GetKeyDown(Key::M);
    case Action::Fullscreen: return GetKeyDown(Key::F11);
  }
  return false;
}

bool Input::GetPadButton(PadButton button) { return ValidPad(button) && s_.pad[PadIndex(button)].held; }
bool Input::GetPadButtonDown(PadButton button) { return ValidPad(button) && s_.pad[PadIndex(button)].down; }

int Input::screenWidth() { return s_.width; }
int Input::screenHeight() { return s_.height; }

void Input::SetPointerOverUI(PointerOverUI test) { s_.overUI = std::move(test); }

bool Input::IsPointerOverUI() {
  // With no test installed the std::function is empty, and calling it would throw, so it is
  // checked first.
  return s_.overUI && s_.overUI(MOUSE_POINTER_ID, s_.mousePos);
}

bool Input::IsPointerOverUI(int fingerId) {
  if (!s_.overUI || fingerId == KEY_FINGER_ID) return false;
  if (fingerId == MOUSE_POINTER_ID) return IsPointerOverUI();
  // The position comes from this frame's touch list, so the emulated mouse finger is found here as
  // well while it is shown.
  for (const Touch& t : s_.touches)
    if (t.fingerId == fingerId) return s_.overUI(fingerId, t.position);
  return false;
}

}  // namespace eng
