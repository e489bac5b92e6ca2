/*
 * Gathers the road pieces and pickups under a segment once and keeps both lists, so laying a copy
 * again needs no new search. Each activation raises the lay count; GetOrderTowing then numbers the
 * posts, works out the lengths and shows the pickups. UpdateElements swaps the children themselves
 * and drops both lists, so pointers taken from them earlier must not be used afterwards. Clear
 * hides the segment, then either destroys it or passes it on for reuse.
 */
#include "game/track/SegmentWidget.h"

#include <algorithm>
#include <iostream>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "game/race/GameDrift.h"
#include "game/road/LoadWidget.h"
#include "game/track/Segments.h"
#include "game/vehicles/PropsWidget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(SegmentWidget);

namespace {
// The search resumes behind the inserted text, so a replacement that contains the searched word,
// as "loads_sand" contains "loads", is not matched again. `from` must not be empty.
void ReplaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
    s.replace(at, from.size(), to);
}
}  // namespace

void SegmentWidget::Read(const eng::Fields& f) {
  f.Get("bodyIndex", bodyIndex);
  f.Get("nextArrowType", nextArrowType);
  f.Get("segSize", segSize);
  f.Ref("lastPoint", lastPoint);
}

void SegmentWidget::OnEnable() {
  ++layCount_;
  // The exit marker is never shown; only its position is read.
  if (lastPoint) lastPoint->gameObject()->SetActive(false);
}

std::vector<TowingWidget*> SegmentWidget::GetOrderTowing(int32_t nowIndex) {
  std::vector<TowingWidget*> result;
  GetOrderTowing(nowIndex, result);
  return result;
}

const std::vector<LoadWidget*>& SegmentWidget::Loads() {
  if (!loadsGathered_) {
    gameObject()->GetComponentsInChildren<LoadWidget>(allRunTimeLoads, false);
    // Sibling index is the driving order, so moving a piece among its siblings after this sort has
    // no effect until the list is gathered again.
    std::stable_sort(allRunTimeLoads.begin(), allRunTimeLoads.end(), [](LoadWidget* a, LoadWidget* b) {
      return a->gameObject()->GetSiblingIndex() < b->gameObject()->GetSiblingIndex();
    });
    loadsGathered_ = true;
  }
  return allRunTimeLoads;
}

void SegmentWidget::GetOrderTowing(int32_t nowIndex, std::vector<TowingWidget*>& out) {
  const size_t first = out.size();
  Loads();
  segmentLen = 0.0f;
  // The object's name alone marks an end segment, so an end template must keep "_end" in it.
  // Without a PropsWidget below it, both lengths come out as 0.
  const bool isEnd = gameObject()->name().find("_end") != std::string::npos;
  float finishY = 0.0f;
  if (isEnd) {
    if (PropsWidget* finish = gameObject()->GetComponentInChildren<PropsWidget>(false))
      finishY = finish->transform().localPosition().y;
  }
  finishLen = finishY;
  for (LoadWidget* p : allRunTimeLoads) {
    if (p->mTowing) {
      // Numbering counts only the posts added by this call: with nowIndex 4 and 9 posts already in
      // `out`, the first label is 5 and the next 6. A piece without a post uses no number.
      if (p->labCheckPoint)
        p->labCheckPoint->SetText(std::to_string(nowIndex + 1 + static_cast<int32_t>(out.size() - first)));
      out.push_back(p->mTowing);
    }
    segmentLen += isEnd ? finishY : p->loadLen;
  }
  if (!propsGathered_) {
    gameObject()->GetComponentsInChildren<PropsWidget>(allProps, false);
    propsGathered_ = true;
  }
  for (PropsWidget* q : allProps) q->gameObject()->SetActive(true);
}

void SegmentWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  // Returning here keeps a destroyed segment from also being handed back for reuse.
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main)
    GameDrift::main->RecycleSegments(this);
  else
    Segments::RecycleSegment(this);
}

void SegmentWidget::UpdateElements(int32_t themeIndex) {
  std::vector<LoadWidget*> loads;
  gameObject()->GetComponentsInChildren<LoadWidget>(loads, false);
  for (LoadWidget* p : loads) {
    std::string path = p->prefabPath;
    if (p->mType == LoadWidget::NORMAL) {
      if (themeIndex == 1) {
        // The folder goes first: "loads/load_x" becomes "loads_sand/load_x", which holds "load_"
        // only in the file name, so the second call gives "loads_sand/load_sand_x".
        ReplaceAll(path, "loads", "loads_sand");
        ReplaceAll(path, "load_", "load_sand_");
      } else if (themeIndex == 2) {
        ReplaceAll(path, "loads", "loads_ice");
        ReplaceAll(path, "load_", "load_ice_");
      }
    }
    eng::GameObject* made = eng::Resources::Instantiate(path, p->gameObject()->parent());
    LoadWidget* fresh = made ? made->GetComponent<LoadWidget>() : nullptr;
    if (!fresh) {
      std::cerr << prefabPath << ": road piece '" << p->gameObject()->name() << "' keeps its look: no piece template at '"
                << path << "'\n";
      // An object made without a LoadWidget would otherwise stay behind as an extra child.
      if (made) eng::Scene::Current().DestroyImmediate(made);
      continue;
    }
    // Keep the driving order: the replacement takes the old piece's sibling position.
    int sibling = p->gameObject()->GetSiblingIndex();
    // The old piece is the source of the copied state, so it may be destroyed only after this.
    fresh->InitFromOther(p);
    fresh->gameObject()->SetSiblingIndex(sibling);
    eng::Scene::Current().DestroyImmediate(p->gameObject());
  }
  std::vector<PropsWidget*> props;
  gameObject()->GetComponentsInChildren<PropsWidget>(props, false);
  for (PropsWidget* q : props) {
    eng::GameObject* made = eng::Resources::Instantiate(q->prefabPath, q->gameObject()->parent());
    PropsWidget* fresh = made ? made->GetComponent<PropsWidget>() : nullptr;
    if (!fresh) {
      std::cerr << prefabPath << ": pickup '" << q->gameObject()->name() << "' keeps its look: no pickup template at '"
                << q->prefabPath << "'\n";
      if (made) eng::Scene::Current().DestroyImmediate(made);
      continue;
    }
    int sibling = q->gameObject()->GetSiblingIndex();
    fresh->InitFromOther(q);
    fresh->gameObject()->SetSiblingIndex(sibling);
    eng::Scene::Current().DestroyImmediate(q->gameObject());
  }
  // The lists refer to the pieces and pickups just replaced.
  allRunTimeLoads.clear();
  allProps.clear();
  // With the flags still set, the emptied lists would never be filled again.
  loadsGathered_ = false;
  propsGathered_ = false;
}
