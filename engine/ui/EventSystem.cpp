/*
 * Turns the frame's touches into calls on handlers, using a fixed table of pointer slots. Update
 * matches a touch to its slot and passes it through Press, Move and Release in turn. Press finds
 * the top graphic, climbs from it to a handler for clicks and one for drags, and keeps both in the
 * slot for the later steps. Life tokens kept beside them tell later frames whether the handlers'
 * objects still exist. The same slots answer Input's question about pointers over the interface,
 * through the callback set in OnEnable.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace eng {

ZORVAN_COMPONENT(EventSystem);

namespace {

EventSystem* g_current = nullptr;

// Reverse drawing order: later siblings lie on top, children on top of their parent.
Graphic* HitTree(GameObject& g, Vec2 p, float alpha, bool isRoot) {
  if (!g.activeInHierarchy()) return nullptr;
  // HitTest starts a walk of its own at each canvas in Canvas::All(), so a nested canvas ends this
  // one.
  if (!isRoot && g.GetComponent<Canvas>()) return nullptr;
  RectTransform* rt = g.GetComponent<RectTransform>();
  // Alpha multiplies down the tree: 0.5 under 0.5 is 0.25 and can still be hit, while a zero
  // anywhere shuts out the whole branch.
  if (rt) alpha *= rt->alpha;
  if (alpha <= 0.0f) return nullptr;
  // Clipped children cannot be hit outside their viewport.
  if (auto* sv = g.GetComponent<ScrollView>(); sv && sv->enabled() && sv->clip && rt && !rt->Contains(p))
    return nullptr;
  const auto& kids = g.children();
  // The test reads i before lowering it, so three children are visited as 2, 1, 0 and an empty
  // list never wraps the unsigned index.
  for (size_t i = kids.size(); i-- > 0;)
    if (Graphic* hit = HitTree(*kids[i], p, alpha, false)) return hit;
  // An object without a rectangle can still pass hits to its children, but cannot be hit itself.
  if (!rt) return nullptr;
  for (const auto& c : g.components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled() && gr->raycastTarget && rt->Contains(p))
      return gr;
  return nullptr;
}

// A handler that refuses pointers is passed over, so the press can reach one further up. The
// canvas object is still searched before the climb stops there.
PointerHandler* FindUp(GameObject* g, bool drag) {
  for (; g; g = g->parent()) {
    for (const auto& c : g->components()) {
      auto* h = dynamic_cast<PointerHandler*>(c.get());
      if (h && h->AcceptsPointer() && (!drag || h->WantsDrag())) return h;
    }
    if (g->GetComponent<Canvas>()) break;
  }
  return nullptr;
}

// A handler that is not a Component gets a null token, which Alive reads as dead.
std::shared_ptr<const bool> TokenOf(PointerHandler* h) {
  auto* c = dynamic_cast<Component*>(h);
  return c ? c->gameObject()->LifeToken() : nullptr;
}

bool Alive(const std::shared_ptr<const bool>& token) { return token && *token; }

}  // namespace

EventSystem* EventSystem::current() { return g_current; }

Graphic* EventSystem::HitTest(Vec2 canvasPoint) {
  const auto& canvases = Canvas::All();
  for (size_t i = canvases.size(); i-- > 0;)
    if (Graphic* hit = HitTree(*canvases[i]->gameObject(), canvasPoint, 1.0f, true)) return hit;
  return nullptr;
}

bool EventSystem::IsOverUI(Vec2 canvasPoint) { return HitTest(canvasPoint) != nullptr; }

PointerHandler* EventSystem::HandlerFor(GameObject* hit) { return FindUp(hit, false); }
PointerHandler* EventSystem::DragHandlerFor(GameObject* hit) { return FindUp(hit, true); }

void EventSystem::OnEnable() {
  g_current = this;
  Input::SetPointerOverUI([this](int fingerId, Vec2 screenPos) { return PointerOver(fingerId, screenPos); });
}

void EventSystem::OnDisable() {
  // A newer system may have taken over; its registration must survive this one's shutdown. When
  // this one is still current, the callback has to go, since it captures this.
  if (g_current == this) {
    g_current = nullptr;
    Input::SetPointerOverUI(nullptr);
  }
  for (Pointer& p : pointers_) p = Pointer{};
  livePointers_ = 0;
}

// A slot that ended this frame still matches, so the frame of the lift gets the same answer as the
// press. Update sorts such slots out by testing live.
EventSystem::Pointer* EventSystem::Find(int fingerId) {
  for (Pointer& p : pointers_)
    if ((p.live || p.endedFrame == Time::frameCount()) && p.fingerId == fingerId) return &p;
  return nullptr;
}

// A slot that ended this frame is not reused until the next one, which keeps its overUI answer
// readable. With no slot free the result is null and Update drops the press.
EventSystem::Pointer* EventSystem::Claim(int fingerId) {
  for (Pointer& p : pointers_)
    if (!p.live && p.endedFrame != Time::frameCount()) {
      p = Pointer{};
      p.fingerId = fingerId;
      p.live = true;
      ++livePointers_;
      return &p;
    }
  return nullptr;
}

bool EventSystem::PointerOver(int fingerId, Vec2 screenPos) {
  // A press keeps the answer it began with; the hovering mouse asks about where it is.
  if (fingerId != Input::MOUSE_POINTER_ID)
    if (Pointer* p = Find(fingerId)) return p->overUI;
  return IsOverUI(Canvas::ScreenToCanvas(screenPos));
}

void EventSystem::Press(Pointer& p, Vec2 pos) {
  Graphic* hit = HitTest(pos);
  GameObject* obj = hit ? hit->gameObject() : nullptr;
  p.overUI = hit != nullptr;
  p.pressPos = p.lastPos = pos;
  p.pressed = obj ? HandlerFor(obj) : nullptr;
  p.dragTarget = obj ? DragHandlerFor(obj) : nullptr;
  // Move and Release read these tokens to learn whether the handlers' objects outlived the frames
  // in between.
  p.pressedAlive = TokenOf(p.pressed);
  p.dragAlive = TokenOf(p.dragTarget);
  if (p.pressed) p.pressed->OnPointerDown({p.fingerId, pos, pos, {}});
  // A scroll view under a button hears the press too, so a touch stops its inertia.
  if (p.dragTarget && p.dragTarget != p.pressed) p.dragTarget->OnPointerDown({p.fingerId, pos, pos, {}});
}

void EventSystem::Move(Pointer& p, Vec2 pos) {
  PointerEvent e{p.fingerId, pos, p.pressPos, pos - p.lastPos};
  p.lastPos = pos;
  if (!Alive(p.dragAlive)) p.dragTarget = nullptr;
  if (!p.dragTarget) return;
  if (!p.dragging) {
    // Distance is taken from the press, not the last move, so slow drift adds up: with a threshold
    // of 12, steps of 5 along one axis start the drag at 15.
    if (Vec2::Distance(pos, p.pressPos) < dragThreshold) return;
    // The press turns into a drag: the pressed button lets go without a click.
    if (p.pressed && p.pressed != p.dragTarget && Alive(p.pressedAlive)) p.pressed->OnPointerUp(e);
    // With no pressed handler left, Release sends no click after a drag.
    p.pressed = nullptr;
    p.dragging = true;
    p.dragTarget->OnBeginDrag(e);
  }
  p.dragTarget->OnDrag(e);
}

void EventSystem::Release(Pointer& p, Vec2 pos, bool canceled) {
  PointerEvent e{p.fingerId, pos, p.pressPos, pos - p.lastPos};
  if (p.dragging && p.dragTarget && Alive(p.dragAlive)) p.dragTarget->OnEndDrag(e);
  if (p.pressed && Alive(p.pressedAlive)) {
    PointerHandler* h = p.pressed;
    h->OnPointerUp(e);
    // OnPointerUp may have made the handler refuse pointers, so it is asked again before a click.
    if (!canceled && h->AcceptsPointer()) {
      Graphic* hit = HitTest(pos);
      // The graphic may differ from the one pressed, as long as the climb from it ends at the same
      // handler.
      if (hit && HandlerFor(hit->gameObject()) == h) h->OnPointerClick(e);
    }
  }
  if (p.live) --livePointers_;
  p.live = false;
  p.endedFrame = Time::frameCount();
  p.pressed = p.dragTarget = nullptr;
  p.dragging = false;
}

void EventSystem::Update() {
  const int n = Input::touchCount();
  // Most frames no finger is down or lifting: the pointers (a dozen lines) stay unread.
  if (n == 0 && livePointers_ == 0) return;
  for (Pointer& p : pointers_) p.seen = false;
  for (int i = 0; i < n; ++i) {
    Touch t = Input::GetTouch(i);
    Vec2 pos = Canvas::ScreenToCanvas(t.position);
    Pointer* p = Find(t.fingerId);
    // A slot that already ended this frame must not be moved or released again.
    if (p && !p->live) p = nullptr;
    switch (t.phase) {
      case TouchPhase::Began:
        // A finger that begins again while its slot is live has its old press cancelled first, so
        // that handler is not left waiting.
        if (p) Release(*p, pos, true);
        if ((p = Claim(t.fingerId))) Press(*p, pos);
        break;
      case TouchPhase::Moved:
      case TouchPhase::Stationary:
        if (p) Move(*p, pos);
        break;
      case TouchPhase::Ended:
      case TouchPhase::Canceled:
        if (p) Release(*p, pos, t.phase == TouchPhase::Canceled);
        break;
    }
    if (p) p->seen = true;
  }
  // A touch that vanished without an end (focus lost drops every finger) is cancelled.
  for (Pointer& p : pointers_)
    if (p.live && !p.seen) Release(p, p.lastPos, true);
}

}  // namespace eng
