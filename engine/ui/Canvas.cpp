/*
 * Keeps the active canvases in a sorted list and draws each one's object tree from its own UiDraw
 * layer. OnEnable adds the canvas to both and OnDisable removes it from both, with layer_ at -1
 * while none is registered. Draw walks the tree through DrawTree, which passes tint, alpha and
 * clipping down from parent to child.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/resources/Fields.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace eng {

ZORVAN_COMPONENT(Canvas);

namespace {

std::vector<Canvas*>& Live() {
  static std::vector<Canvas*> live;
  return live;
}

Color Mul(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// The tint is passed by value, so a change reaches this object's graphics and its descendants but
// not its siblings. Alphas multiply: 0.5 inside 0.5 draws at 0.25, and zero skips the whole
// subtree.
void DrawTree(GameObject& g, Color tint, bool isRoot) {
  if (!g.activeInHierarchy()) return;
  // A nested canvas draws in its own layer.
  if (!isRoot && g.GetComponent<Canvas>()) return;
  RectTransform* rt = nullptr;
  ScrollView* scroll = nullptr;
  // Gathered before anything is drawn, so the order of components on the object does not matter to
  // its graphics.
  for (const auto& c : g.components()) {
    if (auto* r = dynamic_cast<RectTransform*>(c.get())) rt = r;
    else if (auto* b = dynamic_cast<Button*>(c.get()); b && b->enabled()) tint = Mul(tint, b->currentTint());
    else if (auto* s = dynamic_cast<ScrollView*>(c.get()); s && s->enabled() && s->clip) scroll = s;
  }
  if (rt) tint.a *= rt->alpha;
  if (tint.a <= 0.0f) return;
  for (const auto& c : g.components())
    if (auto* gr = dynamic_cast<Graphic*>(c.get()); gr && gr->enabled()) gr->Draw(tint);
  // Pushed after the object's own graphics, so only the children are clipped. The pop tests the
  // same condition to keep the two paired.
  if (scroll && rt) UiDraw::PushClip(rt->canvasRect());
  for (const auto& child : g.children()) DrawTree(*child, tint, false);
  if (scroll && rt) UiDraw::PopClip();
}

}  // namespace

Vec2 Canvas::Size() { return UiDraw::canvasSize(); }
float Canvas::Scale() { return UiDraw::scale(); }
Vec2 Canvas::ScreenToCanvas(Vec2 screen) { return UiDraw::ScreenToCanvas(screen); }
Vec2 Canvas::CanvasToScreen(Vec2 canvas) { return UiDraw::CanvasToScreen(canvas); }

const std::vector<Canvas*>& Canvas::All() { return Live(); }

Canvas* Canvas::main() { return Live().empty() ? nullptr : Live().front(); }

RectTransform* Canvas::rectTransform() const { return gameObject()->GetComponent<RectTransform>(); }

void Canvas::Draw() { DrawTree(*gameObject(), Color::White(), true); }

void Canvas::Awake() {
  // The canvas's rectangle is the whole canvas; give it one so its children can anchor to it.
  if (!rectTransform()) {
    auto* rt = gameObject()->AddComponent<RectTransform>();
    rt->anchorMin = {0.0f, 0.0f};
    rt->anchorMax = {1.0f, 1.0f};
    rt->sizeDelta = {0.0f, 0.0f};
    rt->pivot = {0.0f, 0.0f};
  }
}

void Canvas::OnEnable() {
  auto& live = Live();
  if (std::find(live.begin(), live.end(), this) == live.end()) {
    // Inserts after canvases of equal order: a new 5 among 0, 5, 8 lands between 5 and 8.
    auto at = std::upper_bound(live.begin(), live.end(), sortOrder,
                               [](int order, const Canvas* c) { return order < c->sortOrder; });
    live.insert(at, this);
  }
  if (layer_ < 0) layer_ = UiDraw::AddLayer(sortOrder, [this] { Draw(); });
}

void Canvas::OnDisable() {
  auto& live = Live();
  live.erase(std::remove(live.begin(), live.end(), this), live.end());
  if (layer_ >= 0) UiDraw::RemoveLayer(layer_);
  layer_ = -1;
}

void Canvas::Read(const Fields& f) { f.Get("sortOrder", sortOrder); }

}  // namespace eng
