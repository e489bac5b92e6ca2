#include "game/scenery/SceneryWidget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/race/GameDrift.h"
#include "game/scenery/GroundTiles.h"
#include "game/track/SegmentWidget.h"

ZORVAN_COMPONENT(SceneryWidget);

using Kind = SceneryLayout::Kind;

namespace {

const char* NameOf(Kind kind) {
  static const char* const names[] = {"tree", "bush", "rock", "cone", "tyres", "cactus", "pine"};
  return kind >= 0 && kind < SceneryLayout::KIND_COUNT ? names[kind] : "item";
}

// Height over width of each picture (the rock is wider than tall).
float Aspect(Kind kind) { return kind == SceneryLayout::ROCK ? 0.8f : 1.0f; }

// Tall things over low ones where two items touch.
int Order(Kind kind) {
  switch (kind) {
    case SceneryLayout::TREE:
    case SceneryLayout::PINE: return 2;
    case SceneryLayout::BUSH:
    case SceneryLayout::CACTUS: return 1;
    default: return 0;
  }
}

}  // namespace

void SceneryWidget::Awake() {
  eng::Scene& scene = eng::Scene::Current();
  if (!gameObject()->Find("ground")) scene.CreateObject("ground", gameObject())->AddComponent<GroundTiles>();
  eng::GameObject* items = gameObject()->Find("items");
  itemRoot_ = items ? items : scene.CreateObject("items", gameObject());
  // Fill the pools once, when the race world wakes: a race then never creates an item. The
  // sizes cover the most of each kind ever on show at once in long ENDLESS races (a run of
  // sand or ice segments asks for many cacti or pines), with room to spare; a pool that still
  // runs dry grows rather than leave ground bare.
  dressings_.reserve(16);
  seen_.reserve(16);
  seenLays_.reserve(16);
  plan_.reserve(256);
  others_.reserve(16);
  occupied_.reserve(512);
  int total = 0;
  for (int n : POOL_SIZES) total += n;
  props_.reserve(static_cast<size_t>(total));
  for (int kind = 0; kind < SceneryLayout::KIND_COUNT; ++kind) {
    int n = POOL_SIZES[static_cast<size_t>(kind)];
    free_[static_cast<size_t>(kind)].reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) free_[static_cast<size_t>(kind)].push_back(MakeProp(static_cast<Kind>(kind)));
  }
}

void SceneryWidget::OnDisable() { ReleaseAll(); }

int SceneryWidget::itemsShown() const {
  int n = 0;
  for (const Dressing& d : dressings_)
    if (d.inUse) n += static_cast<int>(d.props.size());
  return n;
}

int SceneryWidget::ItemsOf(const SegmentWidget* segment) const {
  for (const Dressing& d : dressings_)
    if (d.inUse && d.segment == segment) return static_cast<int>(d.props.size());
  return -1;
}

std::vector<SceneryLayout::Item> SceneryWidget::ShownItems() const {
  std::vector<SceneryLayout::Item> out;
  for (const Dressing& d : dressings_)
    if (d.inUse)
      for (int i : d.props) out.push_back(props_[static_cast<size_t>(i)].item);
  return out;
}

void SceneryWidget::LateUpdate() {
  GameDrift* race = GameDrift::main;
  if (!race) {
    if (!seen_.empty()) ReleaseAll();
    return;
  }
  if (SegmentsChanged(race->mSegs)) Resync(race->mSegs);
}

bool SceneryWidget::SegmentsChanged(const std::vector<SegmentWidget*>& segs) const {
  if (segs.size() != seen_.size()) return true;
  for (size_t i = 0; i < segs.size(); ++i) {
    if (segs[i] != seen_[i]) return true;
    // A segment handed back and laid again elsewhere within one frame keeps its pointer, not
    // its lay count (read from the segment itself: its placement stays unread).
    if (segs[i]->layCount() != seenLays_[i]) return true;
  }
  return false;
}

void SceneryWidget::Resync(const std::vector<SegmentWidget*>& segs) {
  seen_.assign(segs.begin(), segs.end());
  seenLays_.clear();
  for (SegmentWidget* s : segs) seenLays_.push_back(s->layCount());

  // Segments handed back (or moved) give their items back first.
  for (Dressing& d : dressings_) {
    if (!d.inUse) continue;
    auto it = std::find(segs.begin(), segs.end(), d.segment);
    bool stays = it != segs.end() && d.segment->gameObject()->activeInHierarchy() &&
                 d.segment->transform().position() == d.position &&
                 d.segment->transform().rotationZ() == d.rotation;
    if (!stays) Undress(d);
  }
  // Then the new ones are dressed, in the order they were laid.
  for (SegmentWidget* s : segs) {
    if (!s || !s->gameObject()->activeInHierarchy()) continue;
    bool dressed = std::any_of(dressings_.begin(), dressings_.end(),
                               [s](const Dressing& d) { return d.inUse && d.segment == s; });
    if (dressed) continue;
    auto slot = std::find_if(dressings_.begin(), dressings_.end(), [](const Dressing& d) { return !d.inUse; });
    if (slot == dressings_.end()) {
      dressings_.emplace_back();
      slot = dressings_.end() - 1;
      slot->props.reserve(128);
      slot->road.Reserve(24, 96);
    }
    slot->segment = s;
    slot->position = s->transform().position();
    slot->rotation = s->transform().rotationZ();
    slot->inUse = true;
    Dress(*slot);
  }
}

void SceneryWidget::Dress(Dressing& d) {
  d.road.Build(*d.segment);
  d.props.clear();
  if (d.road.empty()) return;
  const float reach = SceneryLayout::BAND + 1.0f;
  eng::Vec2 lo = d.road.lo() - eng::Vec2{reach, reach}, hi = d.road.hi() + eng::Vec2{reach, reach};

  // The new road takes back ground that older segments had dressed, but only the items it lays
  // over or crowds and those inside its bends, where its post stands and its rope sweeps (a
  // road is laid ahead of the view, so they go before anyone sees them); an item merely
  // standing nearer to the new road than to its own stays where it is.
  others_.clear();
  occupied_.clear();
  for (Dressing& o : dressings_) {
    if (!o.inUse || &o == &d) continue;
    others_.push_back(&o.road);
    for (size_t k = 0; k < o.props.size();) {
      const Prop& p = props_[static_cast<size_t>(o.props[k])];
      eng::Vec2 at = p.item.pos;
      bool near = at.x > lo.x && at.x < hi.x && at.y > lo.y && at.y < hi.y;
      const float clear = p.item.radius + SceneryLayout::MARGIN;
      bool lost = near && (d.road.Distance(at, clear) < clear || d.road.InsideBend(at, 0.0f));
      if (lost) {
        ReleaseProp(o.props[k]);
        o.props[k] = o.props.back();
        o.props.pop_back();
        continue;
      }
      if (near) occupied_.push_back({at, p.item.radius});
      ++k;
    }
  }

  SceneryLayout::Frame frame{d.segment->transform().position().xy(), d.segment->transform().right(),
                             d.segment->transform().up()};
  plan_.clear();
  SceneryLayout::Plan(d.road, frame, SceneryLayout::SeedOf(d.segment->prefabPath), others_, occupied_, plan_);
  for (const SceneryLayout::Item& item : plan_) {
    int index = TakeProp(item.kind);
    Prop& p = props_[static_cast<size_t>(index)];
    p.item = item;
    p.sprite->size = {item.size, item.size * Aspect(item.kind)};
    p.sprite->color = {item.shade, item.shade, item.shade, 1.0f};
    p.go->transform().SetPosition({item.pos, ITEM_Z});
    p.go->SetActive(true);
    d.props.push_back(index);
  }
}

void SceneryWidget::Undress(Dressing& d) {
  for (int i : d.props) ReleaseProp(i);
  d.props.clear();
  d.road.Clear();
  d.segment = nullptr;
  d.inUse = false;
}

int SceneryWidget::TakeProp(Kind kind) {
  auto& pool = free_[static_cast<size_t>(kind)];
  if (!pool.empty()) {
    int index = pool.back();
    pool.pop_back();
    return index;
  }
  return MakeProp(kind);
}

int SceneryWidget::MakeProp(Kind kind) {
  Prop p;
  p.go = eng::Scene::Current().CreateObject(NameOf(kind), itemRoot_ ? itemRoot_ : gameObject());
  p.go->SetActive(false);
  p.sprite = p.go->AddComponent<eng::SpriteRenderer>();
  p.sprite->SetSprite(SceneryLayout::SpritePath(kind));
  p.sprite->sortingOrder = Order(kind);
  p.item.kind = kind;
  props_.push_back(p);
  return static_cast<int>(props_.size()) - 1;
}

void SceneryWidget::ReleaseProp(int index) {
  Prop& p = props_[static_cast<size_t>(index)];
  p.go->SetActive(false);
  free_[static_cast<size_t>(p.item.kind)].push_back(index);
}

void SceneryWidget::ReleaseAll() {
  for (Dressing& d : dressings_)
    if (d.inUse) Undress(d);
  seen_.clear();
  seenLays_.clear();
}
