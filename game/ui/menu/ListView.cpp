/*
 * Shows a list of any length through a small pool of row objects. Init builds the pool from one
 * template and hooks the scroll view; from then on each position change goes through
 * OnScrollValueChange, which asks ListWindow for the visible items and moves, names and fills the
 * rows. A row's object name is its memory of the item it shows, so blanking the names forces a
 * refill. ResetNum changes the count and the content size but moves no rows; a scroll or
 * RefreshView must follow.
 */
#include "game/ui/menu/ListView.h"

#include <charconv>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollView.h"
#include "game/ui/framework/BasePanel.h"

ZORVAN_COMPONENT(ListView);

void ListView::Read(const eng::Fields& f) {
  f.Get("childTemplate", childTemplate);
  if (f.Has("childTemplate") && childTemplate.empty()) f.Fail("childTemplate", "must name a row template");
}

void ListView::Awake() { sr = GetComponent<eng::ScrollView>(); }

// Horizontal needs the horizontal axis on and the vertical one off; with both, neither or no
// scroll view the list runs vertically.
bool ListView::vertical() const { return !sr || sr->vertical || !sr->horizontal; }

eng::RectTransform* ListView::content() const { return sr ? sr->content : nullptr; }

bool ListView::Init(int32_t startIndex, int32_t dataNum, OnItemShow show) {
  // A repeated Init must first drop the old rows and hooks, or a second pool would pile up in the
  // same content.
  Clear();
  sr = GetComponent<eng::ScrollView>();
  eng::RectTransform* view = GetComponent<eng::RectTransform>();
  if (!sr || !content() || !view) {
    std::fprintf(stderr, "ListView on \"%s\": needs a scroll view with a content and a rectangle\n",
                 gameObject()->name().c_str());
    return false;
  }
  sr->onValueChanged = [this](eng::Vec2 pos) { OnScrollValueChange(pos); };
  sr->onRevealIndex = [this](int buttonIndex) {
    // Without a mapping the button index is taken as the item index. An index outside the items
    // returns false before anything has scrolled.
    int32_t item = itemOfButton ? itemOfButton(buttonIndex) : buttonIndex;
    if (item < 0 || item >= maxNum) return false;
    RefreshView(item);
    return true;
  };
  onItemShow = std::move(show);

  eng::GameObject* first = eng::Resources::Instantiate(childTemplate, content()->gameObject());
  eng::RectTransform* firstRect = first ? first->GetComponent<eng::RectTransform>() : nullptr;
  if (!firstRect) {
    std::fprintf(stderr, "ListView on \"%s\": row template \"%s\": %s\n", gameObject()->name().c_str(),
                 childTemplate.c_str(),
                 first ? "its root has no rectangle" : eng::Resources::LastError().c_str());
    // The instance is not in childs yet, so a later Clear would not reach it.
    if (first) eng::Scene::Current().Destroy(first);
    return false;
  }
  const bool vert = vertical();
  // Sizes come from the first real row, which is why it is made before the pool size can be worked
  // out.
  eng::Vec2 rowSize = firstRect->size();
  childSize = vert ? rowSize.y : rowSize.x;
  eng::Vec2 viewRect = view->size();
  viewSize = vert ? viewRect.y : viewRect.x;

  childs.push_back(firstRect);
  const int pool = ListWindow{childSize, viewSize, 0}.PoolSize();
  for (int i = 1; i < pool; ++i) {
    eng::GameObject* row = eng::Resources::Instantiate(childTemplate, content()->gameObject());
    // A shorter pool still keeps its slots consistent, since the slot arithmetic uses the number
    // of rows actually made.
    if (!row) break;
    childs.push_back(row->GetComponent<eng::RectTransform>());
  }
  // Rows are made after their panel translated its labels; their captions ("IN USE",
  // "NEW CAR") are translated here once, the parts shown later included.
  for (eng::RectTransform* r : childs) BasePanel::LocalizeBelow(r->gameObject());
  // The names inherited from the template go, so no row can pass for already filled.
  for (eng::RectTransform* r : childs) r->gameObject()->SetName("");
  // The count must be set before scrolling: with maxNum still 0 the farthest offset is 0 and
  // startIndex would be ignored.
  ResetNum(dataNum);
  ScrollTo(window().OffsetFor(startIndex));
  return true;
}

void ListView::ResetNum(int32_t num) {
  maxNum = num < 0 ? 0 : num;
  totalSize = static_cast<float>(maxNum) * childSize;
  if (eng::RectTransform* c = content()) (vertical() ? c->sizeDelta.y : c->sizeDelta.x) = totalSize;
}

void ListView::ScrollTo(float offset) {
  eng::RectTransform* c = content();
  if (!c) return;
  // Later items lie below or to the right, so the content moves up (positive y) or left (negative
  // x) to reveal them.
  if (vertical()) c->anchoredPosition.y = offset;
  else c->anchoredPosition.x = -offset;
  // Called directly, so the rows are in place on return, even if the offset did not change.
  OnScrollValueChange(sr->normalizedPosition());
}

void ListView::RefreshView(int32_t index) {
  // An empty name equals no item number, so each visible row is filled again although it stays on
  // its item.
  for (eng::RectTransform* r : childs) r->gameObject()->SetName("");
  if (index != -1) {
    ScrollTo(window().OffsetFor(index));
    return;
  }
  if (sr) OnScrollValueChange(sr->normalizedPosition());
}

void ListView::OnScrollValueChange(eng::Vec2 pos) {
  if (childs.empty()) return;
  const bool vert = vertical();
  const ListWindow w = window();
  const ListWindow::Range range = w.Visible(w.ScrolledFor(vert ? pos.y : pos.x, vert));
  const int pool = static_cast<int>(childs.size());
  // Rows not claimed by a visible item are parked; a claimed row keeps its object name and so
  // its contents while it stays on the same item.
  for (int slot = 0; slot < pool; ++slot) {
    int32_t item = -1;
    // Item i belongs to slot i % pool. With 6 rows and items 4 to 8 visible, slots 4, 5, 0, 1 and
    // 2 are claimed and slot 3 is parked; one item further, slot 3 takes item 9, slot 4 is parked
    // and the other four rows keep their contents.
    for (int32_t i = range.first; i <= range.last; ++i)
      if (i % pool == slot) {
        item = i;
        break;
      }
    eng::RectTransform* r = childs[static_cast<size_t>(slot)];
    eng::GameObject* row = r->gameObject();
    if (item < 0) {
      (vert ? r->anchoredPosition.y : r->anchoredPosition.x) = PARKED;
      if (row->activeSelf()) row->SetActive(false);
      continue;
    }
    if (vert) r->anchoredPosition.y = -static_cast<float>(item) * childSize;
    else r->anchoredPosition.x = static_cast<float>(item) * childSize;
    if (!row->activeSelf()) row->SetActive(true);
    char digits[16];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, item);
    std::string_view name(digits, static_cast<size_t>(end - digits));
    if (ec == std::errc{} && row->name() != name) {
      // The name is set before the callback, so code that reads the index back from the row
      // already finds the new item.
      row->SetName(std::string(name));
      ++fills_;
      if (onItemShow) onItemShow(row, item);
    }
  }
}

void ListView::Clear() {
  maxNum = 0;
  if (sr) {
    // Both hooks capture this list, so they are cut before the rows they work on are destroyed.
    sr->onValueChanged = nullptr;
    sr->onRevealIndex = nullptr;
  }
  for (eng::RectTransform* r : childs)
    if (r) eng::Scene::Current().Destroy(r->gameObject());
  childs.clear();
}

void ListView::OnDestroy() {
  // The rows go with the list's own object; only the scroll view's hooks must not outlive us.
  if (sr) {
    sr->onValueChanged = nullptr;
    sr->onRevealIndex = nullptr;
  }
  childs.clear();
}
