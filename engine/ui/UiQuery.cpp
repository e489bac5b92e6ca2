/*
 * Walks the object trees under the canvases to list elements, and answers searches for buttons and
 * revealing lists from that list. The list is rebuilt for each such search, so it reflects the
 * hierarchy at that moment; its pointers are not owned.
 */
#include "engine/ui/UiQuery.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"

namespace eng {

namespace {

void Walk(GameObject& g, std::vector<GameObject*>& out, bool isRoot) {
  if (!g.activeInHierarchy()) return;
  // A nested canvas ends the walk: canvases are roots of their own in ActiveElements, so going on
  // would list its elements twice.
  if (!isRoot && g.GetComponent<Canvas>()) return;
  if (!isRoot && g.GetComponent<RectTransform>()) out.push_back(&g);
  for (const auto& c : g.children()) Walk(*c, out, false);
}

template <class Fn>
void ForEachButton(Fn&& fn) {
  std::vector<GameObject*> all;
  UiQuery::ActiveElements(all);
  for (GameObject* g : all)
    if (Button* b = g->GetComponent<Button>()) fn(*b);
}

}  // namespace

void UiQuery::ActiveElements(std::vector<GameObject*>& out) {
  out.clear();
  for (Canvas* c : Canvas::All()) Walk(*c->gameObject(), out, true);
}

bool UiQuery::Visible(const GameObject& obj) {
  if (!obj.activeInHierarchy()) return false;
  RectTransform* rt = obj.GetComponent<RectTransform>();
  if (!rt || rt->canvasAlpha() <= 0.0f) return false;
  UiRect r = rt->canvasRect();
  Vec2 size = Canvas::Size();
  return r.w > 0.0f && r.h > 0.0f && r.x + r.w > 0.0f && r.y + r.h > 0.0f && r.x < size.x && r.y < size.y;
}

ScrollView* UiQuery::ScrollViewOf(const Button& button) {
  // A disabled scroll view is passed over, and the search goes on to an outer one.
  for (GameObject* g = button.gameObject()->parent(); g; g = g->parent())
    if (ScrollView* s = g->GetComponent<ScrollView>(); s && s->isActiveAndEnabled()) return s;
  return nullptr;
}

Button* UiQuery::FindButton(std::string_view handler, int index, bool* outOfView) {
  Button* found = nullptr;
  bool anyIndexed = false;
  int nth = 0;
  Button* nthMatch = nullptr;
  ForEachButton([&](Button& b) {
    if (found || b.handler != handler || !b.AcceptsPointer()) return;
    ScrollView* sv = ScrollViewOf(b);
    // A row scrolled out of its list counts; anything else must be on screen.
    if (!sv && !Visible(*b.gameObject())) return;
    if (b.index >= 0) anyIndexed = true;
    if (index < 0 || b.index == index) {
      found = &b;
      return;
    }
    // Counts candidates in hierarchy order for handlers whose buttons set no index: asking for 2
    // picks the third. One candidate with an index of its own rules this count out, and the search
    // then returns null unless an index matched.
    if (nth++ == index) nthMatch = &b;
  });
  if (!found && index >= 0 && !anyIndexed) found = nthMatch;
  if (outOfView) {
    ScrollView* sv = found ? ScrollViewOf(*found) : nullptr;
    *outOfView = sv && !sv->InView(*found->rectTransform());
  }
  return found;
}

void UiQuery::RevealingLists(std::vector<ScrollView*>& out) {
  out.clear();
  std::vector<GameObject*> all;
  ActiveElements(all);
  for (GameObject* g : all)
    if (ScrollView* s = g->GetComponent<ScrollView>(); s && s->isActiveAndEnabled() && s->onRevealIndex)
      out.push_back(s);
}

}  // namespace eng
