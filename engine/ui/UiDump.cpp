/*
 * Builds the JSON list of active interface elements and writes it to a file. Build takes the
 * elements from UiQuery and adds to each entry the fields of the Button, Label and Image it finds
 * enabled on the object, so one entry may carry several kinds. A panel naming function installed
 * through panelOf has to be in place before Build runs to have an effect.
 */
#include "engine/ui/UiDump.h"

#include <cstdio>
#include <fstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"

namespace eng {

namespace {
std::string CanvasChildName(GameObject& g) {
  // Climbs until the parent carries a Canvas, so the result names the top-level object under the
  // nearest canvas; with no canvas above, it is empty.
  GameObject* at = &g;
  while (at->parent() && !at->parent()->GetComponent<Canvas>()) at = at->parent();
  return at->parent() ? at->name() : std::string();
}
}  // namespace

std::function<std::string(GameObject&)>& UiDump::panelOf() {
  static std::function<std::string(GameObject&)> fn;
  return fn;
}

nlohmann::json UiDump::Build() {
  nlohmann::json list = nlohmann::json::array();
  std::vector<GameObject*> all;
  UiQuery::ActiveElements(all);
  const float canvasH = Canvas::Size().y;
  for (GameObject* g : all) {
    // Not null here: ActiveElements lists only objects that have a RectTransform.
    RectTransform* rt = g->GetComponent<RectTransform>();
    UiRect r = rt->canvasRect();
    nlohmann::json e;
    e["name"] = g->name();
    std::string panel = panelOf() ? panelOf()(*g) : std::string();
    e["panel"] = panel.empty() ? CanvasChildName(*g) : panel;
    // The rectangle's top edge is counted from the canvas top: y 100 and height 50 on a 1600 high
    // canvas give 1450.
    e["rect"] = {r.x, canvasH - (r.y + r.h), r.w, r.h};
    e["visible"] = UiQuery::Visible(*g);
    if (Button* b = g->GetComponent<Button>(); b && b->enabled()) {
      e["handler"] = b->handler;
      if (b->index >= 0) e["index"] = b->index;
      e["interactable"] = b->AcceptsPointer();
      // A row of a scrolling list may lie partly or wholly beyond the list's viewport: it is
      // clipped there and a finger scrolls it into view.
      if (ScrollView* sv = UiQuery::ScrollViewOf(*b)) e["in_view"] = sv->InView(*b->rectTransform());
    }
    if (Label* l = g->GetComponent<Label>(); l && l->enabled()) {
      Vec2 size = l->drawnSize();
      e["text"] = l->text();
      e["text_width"] = size.x;
      e["text_height"] = size.y;
      e["font_size"] = l->drawnFontSize();
    }
    if (Image* im = g->GetComponent<Image>(); im && im->enabled()) {
      if (!im->sprite().empty()) e["sprite"] = im->sprite().path();
      if (im->type == UiImageType::Filled) e["fill"] = im->fillAmount;
    }
    list.push_back(std::move(e));
  }
  return list;
}

bool UiDump::Write(const std::string& file) {
  std::string text = Build().dump(1) + "\n";
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) {
    std::fprintf(stderr, "zorvan: --dump-ui %s could not be written\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace eng
