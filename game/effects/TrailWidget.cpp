#include "game/effects/TrailWidget.h"

#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(TrailWidget);

namespace {
/// A live trail's fade clock and the two flags its frame needs, eight bytes: the frame's
/// countdown reads only these, and touches a trail itself only when it follows its car or
/// runs out.
struct Clock {
  float clearTim;
  uint32_t livePass : 30;  // the race driver's update pass in which the trail went live
  uint32_t hold : 1;       // beHold: the count grows
  uint32_t follow : 1;     // targetCar set: the trail keeps its place under the attachment point
};
constexpr uint32_t PASS_BITS = (1u << 30) - 1;

/// The live trails in the order they went live, with their clocks at the same index.
struct Fades {
  std::vector<TrailWidget*> trails;
  std::vector<Clock> clocks;
  int IndexOf(const TrailWidget* t) const {
    for (size_t i = 0; i < trails.size(); ++i)
      if (trails[i] == t) return static_cast<int>(i);
    return -1;
  }
};
// Room for more trails than a long race has live at once, so going live does not grow it.
constexpr size_t FADES_ROOM = 512;
// Never destroyed: trails torn down at exit still leave it safely.
Fades& TheFades() {
  static auto* fades = [] {
    auto* f = new Fades();
    f->trails.reserve(FADES_ROOM);
    f->clocks.reserve(FADES_ROOM);
    return f;
  }();
  return *fades;
}
}  // namespace

void TrailWidget::Read(const eng::Fields& f) {
  std::vector<float> a;
  f.Get("alphas", a);
  for (size_t i = 0; i < a.size() && i < alphas.size(); ++i) alphas[i] = a[i];
}

void TrailWidget::OnEnable() {
  mTrail = GetComponent<eng::TrailRenderer>();
  if (mTrail) {
    mTrail->Clear();
    mTrail->time = LIFETIME;
  }
  targetCar = nullptr;
  const uint32_t pass = GameDrift::main ? GameDrift::main->updatePass() : 0;
  Fades& fades = TheFades();
  fades.trails.push_back(this);
  fades.clocks.push_back({LIFETIME, pass & PASS_BITS, beHold ? 1u : 0u, 0u});
}

void TrailWidget::OnDisable() {
  targetCar = nullptr;
  Fades& fades = TheFades();
  const int i = fades.IndexOf(this);
  if (i < 0) return;
  // Erased, not swapped: the others keep the order they went live in.
  fades.trails.erase(fades.trails.begin() + i);
  fades.clocks.erase(fades.clocks.begin() + i);
}

float TrailWidget::clearTim() const {
  const Fades& fades = TheFades();
  const int i = fades.IndexOf(this);
  return i < 0 ? 0.0f : fades.clocks[static_cast<size_t>(i)].clearTim;
}

void TrailWidget::InitTrail(eng::Color color, float alphaScale) {
  if (!mTrail) return;
  eng::Gradient g = mTrail->colorGradient;
  for (int i = 0; i < g.colorKeyCount(); ++i) {
    eng::GradientColorKey k = g.colorKey(i);
    k.color = color;
    g.SetColorKey(i, k);
  }
  for (int i = 0; i < g.alphaKeyCount(); ++i) {
    eng::GradientAlphaKey k = g.alphaKey(i);
    k.alpha = (i < static_cast<int>(alphas.size()) ? alphas[static_cast<size_t>(i)] : 1.0f) * alphaScale;
    g.SetAlphaKey(i, k);
  }
  mTrail->colorGradient = g;
}

void TrailWidget::SwitchHold(AE86Widget* car, bool isHold) {
  targetCar = car;
  beHold = isHold;
  Fades& fades = TheFades();
  if (const int i = fades.IndexOf(this); i >= 0) {
    Clock& c = fades.clocks[static_cast<size_t>(i)];
    c.hold = isHold ? 1u : 0u;
    c.follow = car ? 1u : 0u;
  }
  if (isHold || !GameDrift::main) return;
  gameObject()->SetParent(GameDrift::main->gameObject(), true);
  // Let go on the road, the trail lies where it is until it goes back to the pool.
  if (!car && mTrail) mTrail->Pin();
}

void TrailWidget::AdvanceAll(float dt, uint32_t pass) {
  Fades& fades = TheFades();
  const uint32_t now = pass & PASS_BITS;
  for (size_t i = 0; i < fades.clocks.size();) {
    Clock& c = fades.clocks[i];
    if (c.livePass == now) {
      ++i;
      continue;
    }
    if (c.follow) {
      TrailWidget* t = fades.trails[i];
      t->transform().SetLocalPosition(t->targetLocalPos);
    }
    c.clearTim += c.hold ? dt : -dt;
    if (c.clearTim < 0.0f) {
      TrailWidget* t = fades.trails[i];
      t->Clear(false);  // leaves the lists: the next trail moves up to i
      if (i < fades.trails.size() && fades.trails[i] == t) ++i;
      continue;
    }
    ++i;
  }
}

void TrailWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->RecycleTrails(this);
}
