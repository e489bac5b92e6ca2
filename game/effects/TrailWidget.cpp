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
/// A live trail's fade clock and the two flags its frame needs.
struct Fade {
  TrailWidget* trail;
  float clearTim;
  uint32_t livePass;  // the race driver's update pass in which the trail went live
  bool hold;          // beHold: the count grows
  bool follow;        // targetCar set: the trail keeps its place under the attachment point
};
// Room for more trails than a long race has live at once, so going live does not grow it.
constexpr size_t FADES_ROOM = 512;
// The live trails in the order they went live. Never destroyed: trails torn down at exit
// still leave it safely.
std::vector<Fade>& Fades() {
  static auto* fades = [] {
    auto* v = new std::vector<Fade>();
    v->reserve(FADES_ROOM);
    return v;
  }();
  return *fades;
}
Fade* FadeOf(const TrailWidget* t) {
  for (Fade& f : Fades())
    if (f.trail == t) return &f;
  return nullptr;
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
  Fades().push_back({this, LIFETIME, pass, beHold, false});
}

void TrailWidget::OnDisable() {
  targetCar = nullptr;
  std::vector<Fade>& fades = Fades();
  for (auto it = fades.begin(); it != fades.end(); ++it) {
    if (it->trail == this) {
      fades.erase(it);  // keeps the others in the order they went live
      break;
    }
  }
}

float TrailWidget::clearTim() const {
  const Fade* f = FadeOf(this);
  return f ? f->clearTim : 0.0f;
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
  if (Fade* f = FadeOf(this)) {
    f->hold = isHold;
    f->follow = car != nullptr;
  }
  if (isHold || !GameDrift::main) return;
  gameObject()->SetParent(GameDrift::main->gameObject(), true);
  // Let go on the road, the trail lies where it is until it goes back to the pool.
  if (!car && mTrail) mTrail->Pin();
}

void TrailWidget::AdvanceAll(float dt, uint32_t pass) {
  std::vector<Fade>& fades = Fades();
  for (size_t i = 0; i < fades.size();) {
    Fade& f = fades[i];
    TrailWidget* t = f.trail;
    if (f.livePass == pass) {
      ++i;
      continue;
    }
    if (f.follow) t->transform().SetLocalPosition(t->targetLocalPos);
    f.clearTim += f.hold ? dt : -dt;
    if (f.clearTim < 0.0f) {
      t->Clear(false);  // leaves the list: the next trail moves up to i
      if (i < fades.size() && fades[i].trail == t) ++i;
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
