#include "game/effects/EffectWidget.h"

#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "game/race/GameDrift.h"
#include "game/track/Res.h"

ZORVAN_COMPONENT(EffectWidget);

eng::ObjectPool<EffectWidget> EffectWidget::cacheNormalSmokes;
eng::ObjectPool<EffectWidget> EffectWidget::cacheSandSmokes;
eng::ObjectPool<EffectWidget> EffectWidget::cacheIceSmokes;

namespace {
// Smokes made ahead of need, never played yet: taken only when a kind's pool is empty.
eng::ObjectPool<EffectWidget> g_spares[EffectWidget::KIND_COUNT];
}  // namespace

namespace {
eng::ObjectPool<EffectWidget>* PoolOf(int type) {
  switch (type) {
    case EffectWidget::NORMAL_SMOKE: return &EffectWidget::cacheNormalSmokes;
    case EffectWidget::SAND_SMOKE: return &EffectWidget::cacheSandSmokes;
    case EffectWidget::ICE_SMOKE: return &EffectWidget::cacheIceSmokes;
    default: return nullptr;
  }
}
const char* TemplateOf(int type) {
  switch (type) {
    case EffectWidget::NORMAL_SMOKE: return Res::GAME_EFFECT_NORMAL_SMOKE;
    case EffectWidget::SAND_SMOKE: return Res::GAME_EFFECT_SAND_SMOKE;
    case EffectWidget::ICE_SMOKE: return Res::GAME_EFFECT_ICE_SMOKE;
    default: return nullptr;
  }
}
}  // namespace

void EffectWidget::Read(const eng::Fields& f) { f.Get("mType", mType); }

EffectWidget* EffectWidget::CreateEffect(eng::GameObject* parent, eng::Vec3 bornPos, int newType) {
  eng::ObjectPool<EffectWidget>* pool = PoolOf(newType);
  if (!pool) return nullptr;
  EffectWidget* e = pool->Take();
  if (!e) e = g_spares[newType].Take();
  if (!e) {
    eng::GameObject* go = eng::Resources::Instantiate(TemplateOf(newType), parent);
    e = go ? go->GetComponent<EffectWidget>() : nullptr;
    if (!e) return nullptr;
  }
  eng::GameObject* go = e->gameObject();
  go->SetParent(parent, false);
  go->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  go->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  go->transform().SetLocalPosition(bornPos);
  go->SetActive(true);
  if (auto* ps = go->GetComponent<eng::ParticleSystem>()) ps->Play();
  return e;
}

int EffectWidget::MakeSpares(eng::GameObject* holder) {
  int failed = 0;
  eng::ParticleSystem::SeedsOnWake seedsOnWake;
  for (int type = 0; type < KIND_COUNT; ++type) {
    for (int i = 0; i < SPARES_PER_KIND; ++i) {
      eng::GameObject* go = eng::Resources::Instantiate(TemplateOf(type), holder);
      EffectWidget* e = go ? go->GetComponent<EffectWidget>() : nullptr;
      if (!e) {
        std::fprintf(stderr, "race: smoke \"%s\" cannot be made: %s\n", TemplateOf(type),
                     go ? "it has no EffectWidget" : eng::Resources::LastError().c_str());
        if (go) eng::Scene::Current().Destroy(go);
        failed += SPARES_PER_KIND - i;
        break;
      }
      go->SetActive(false);
      g_spares[type].Append(e);
    }
  }
  return failed;
}

size_t EffectWidget::SparesLeft(int type) {
  return type >= 0 && type < KIND_COUNT ? g_spares[type].size() : 0;
}

void EffectWidget::OnEnable() { goClear = false; }

void EffectWidget::Clear(bool) {
  if (GameDrift::main) gameObject()->SetParent(GameDrift::main->gameObject(), true);
  // The puffs already out stay where they are and fade; no new ones follow the car.
  if (auto* ps = GetComponent<eng::ParticleSystem>()) ps->Stop(false);
  goClear = true;
  countTim = mType == ICE_SMOKE ? 2.0f : (mType == NORMAL_SMOKE || mType == SAND_SMOKE) ? 3.0f : 0.0f;
}

void EffectWidget::Update() {
  if (!goClear) return;
  countTim -= eng::Time::deltaTime();
  if (countTim > 0.0f) return;
  goClear = false;
  gameObject()->SetActive(false);
  if (eng::ObjectPool<EffectWidget>* pool = PoolOf(mType)) pool->Append(this);
}
