#include "game/effects/TrailWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/TrailRenderer.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(TrailWidget);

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
  clearTim = LIFETIME;
  targetCar = nullptr;
}

void TrailWidget::OnDisable() {
  clearTim = 0.0f;
  targetCar = nullptr;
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
  if (isHold) return;
  if (GameDrift::main) gameObject()->SetParent(GameDrift::main->gameObject(), true);
}

void TrailWidget::Update() {
  float dt = eng::Time::deltaTime();
  if (targetCar) transform().SetLocalPosition(targetLocalPos);
  clearTim += beHold ? dt : -dt;
  if (clearTim < 0.0f) Clear(false);
}

void TrailWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->RecycleTrails(this);
}
