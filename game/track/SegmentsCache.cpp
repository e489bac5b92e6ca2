// The segment cache and the laying of segments (the rest of Segments is in Segments.cpp).
#include <cstdint>
#include <iostream>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Resources.h"
#include "game/road/LoadWidget.h"
#include "game/track/SegmentWidget.h"
#include "game/track/Segments.h"

namespace {
// The container the cache was filled under, by id (never reused, unlike its address, which
// the block pool hands to the next object) and by life token: a new scene brings a new
// container, and a cache whose container was destroyed holds nothing usable.
uint64_t cachedUnderId = 0;
std::shared_ptr<const bool> cachedUnderAlive;

bool CacheLives() { return cachedUnderAlive && *cachedUnderAlive; }

// Known templates still without a copy, in catalogue order; the filler works through them.
std::vector<std::string> toCopy;
size_t nextToCopy = 0;

void ForgetCopiesToMake() {
  toCopy.clear();
  nextToCopy = 0;
}

// Empties a cache whose container went with its scene, so no stale copy is ever laid.
void ForgetDeadCache() {
  if (CacheLives()) return;
  Segments::allSingleSeg.clear();
  Segments::segCotain = nullptr;
  ForgetCopiesToMake();
  cachedUnderId = 0;
  cachedUnderAlive.reset();
}

std::string lastError;

void Report(const std::string& what) {
  std::cerr << what << "\n";
  if (lastError.empty()) lastError = what;
}

SegmentWidget* MakeCopy(const std::string& path) {
  // Joins the container asleep: it wakes when it is first laid.
  eng::GameObject* copy = eng::Resources::Instantiate(path, Segments::segCotain, false);
  // A segment's tree is large and its second copy rare (the same segment twice at once): the
  // loader lets go of it and takes it from the build's expanded trees again if ever needed.
  eng::Resources::ReleaseTemplate(path);
  if (!copy) {
    // The loader's message names the template file and the fault (with the JSON line and
    // column for a syntax error, the piece or pickup for a broken recipe).
    Report(eng::Resources::LastError().empty() ? path + ": the template cannot be made"
                                               : eng::Resources::LastError());
    return nullptr;
  }
  SegmentWidget* seg = copy->GetComponent<SegmentWidget>();
  if (!seg) {
    Report(path + ": the template has no SegmentWidget on its root");
    eng::Scene::Current().DestroyImmediate(copy);
    return nullptr;
  }
  seg->prefabPath = path;
  return seg;
}
}  // namespace

void Segments::initResource() {
  lastError.clear();
  ForgetDeadCache();
  segCotain = eng::Scene::Current().FindObject("segCotain", true);
  if (!segCotain) {
    Report("the scene has no \"segCotain\" object: segments cannot be cached");
    return;
  }
  if (segCotain->id() != cachedUnderId || !CacheLives()) {
    allSingleSeg.clear();
    ForgetCopiesToMake();
    cachedUnderId = segCotain->id();
    cachedUnderAlive = segCotain->LifeToken();
  }
  CacheSegs({segStart, segEnd, segLevelUp, segSwitch});
  CacheSegs(std::vector<std::string>(segHeads.begin(), segHeads.end()));
}

void Segments::CacheSegs(const std::vector<std::string>& segPaths) {
  ForgetDeadCache();
  if (!segCotain) return;
  for (const auto& p : segPaths) {
    std::string folder = p.substr(0, p.rfind('/') == std::string::npos ? 0 : p.rfind('/'));
    for (const auto& path : eng::Resources::ListTemplates(folder)) {
      if (allSingleSeg.count(path)) continue;
      // Every template is checked now, so a broken one stops start-up; its copy is made when
      // the track first needs it or by the filler, whichever comes first.
      if (!eng::Resources::PrepareTemplate(path)) {
        Report(eng::Resources::LastError().empty() ? path + ": the template cannot be made"
                                                   : eng::Resources::LastError());
        continue;
      }
      allSingleSeg[path];
      toCopy.push_back(path);
    }
  }
}

bool Segments::CacheOneMore() {
  ForgetDeadCache();
  while (segCotain && nextToCopy < toCopy.size()) {
    const std::string& path = toCopy[nextToCopy++];
    auto it = allSingleSeg.find(path);
    if (it == allSingleSeg.end() || !it->second.empty()) continue;  // laid meanwhile
    if (SegmentWidget* seg = MakeCopy(path)) it->second.push_back(seg);
    else allSingleSeg.erase(it);  // reported; the track skips it
    return true;
  }
  ForgetCopiesToMake();
  return false;
}

void Segments::CacheAll() {
  while (CacheOneMore()) {
  }
}

std::vector<SegmentWidget*> Segments::LoadSegs(SegmentWidget* preSeg, const std::vector<std::string>& paths) {
  std::vector<SegmentWidget*> result;
  LoadSegs(preSeg, std::vector<std::string_view>(paths.begin(), paths.end()), result);
  return result;
}

void Segments::LoadSegs(SegmentWidget* preSeg, const std::vector<std::string_view>& paths,
                        std::vector<SegmentWidget*>& result) {
  ForgetDeadCache();
  eng::Vec3 start{0, 0, 0};
  int a = TouchBase::Up;
  if (preSeg) {
    a = ((preSeg->nextArrowType + preSeg->arrowType - 2) % 4 + 4) % 4 + 1;
    if (preSeg->lastPoint) start = preSeg->lastPoint->position();
  }
  SegmentWidget* before = preSeg;
  for (std::string_view path : paths) {
    auto it = allSingleSeg.find(path);
    if (it == allSingleSeg.end()) {
      std::cerr << path << ": not a cached segment; the track skips it\n";
      continue;
    }
    SegmentWidget* seg = nullptr;
    for (SegmentWidget* c : it->second)
      if (!c->gameObject()->activeSelf()) {
        seg = c;
        break;
      }
    if (!seg) {
      seg = MakeCopy(std::string(path));
      if (!seg) {
        if (it->second.empty()) allSingleSeg.erase(it);  // reported; no copy can be made
        continue;
      }
      it->second.push_back(seg);
    }
    seg->arrowType = static_cast<TouchBase::ArrowType>(a);
    seg->transform().SetPosition(start);
    seg->transform().SetLocalEulerAngles({0, 0, 90.0f - 90.0f * static_cast<float>(a)});
    seg->UpdatePosition(start);
    seg->gameObject()->SetActive(true);
    JoinSurfaces(before, *seg);
    before = seg;
    result.push_back(seg);
    a = ((seg->nextArrowType + seg->arrowType - 2) % 4 + 4) % 4 + 1;
    if (seg->lastPoint) start = seg->lastPoint->position();
  }
}

void Segments::JoinSurfaces(SegmentWidget* before, SegmentWidget& seg) {
  // Segments are laid in any order: a change of surface at the join gets its spill here (a
  // reused copy may have shown one for its last neighbour).
  const std::vector<LoadWidget*>& loads = seg.Loads();
  if (loads.empty()) return;
  LoadWidget* first = loads.front();
  LoadWidget* last = nullptr;
  if (before && !before->Loads().empty()) last = before->Loads().back();
  first->ShowEntrySpill(last ? last->mType : first->mType);
}

const std::string& Segments::LastError() { return lastError; }

std::vector<SegmentWidget*> Segments::RandomSeg(SegmentWidget* preSeg) {
  std::vector<SegmentWidget*> laid;
  RandomSeg(preSeg, laid);
  return laid;
}

void Segments::RandomSeg(SegmentWidget* preSeg, std::vector<SegmentWidget*>& out) {
  // Kept from step to step: streaming the track allocates nothing once it is warm.
  static std::vector<std::string_view> paths;
  NextSegPaths(paths);
  LoadSegs(preSeg, paths, out);
}

void Segments::RecycleSegment(SegmentWidget* segWidget) {
  if (segWidget) RecyclePath(segWidget->bodyIndex, segWidget->prefabPath);
}
