#include "game/effects/EffectWidget.h"

#include <cstdio>
#include <vector>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/resources/Fields.h"
#include "engine/resources/Resources.h"
#include "game/race/GameDrift.h"
#include "game/track/Res.h"

ZORVAN_COMPONENT(EffectWidget);

eng::ObjectPool<EffectWidget> EffectWidget::cacheNormalSmokes;
eng::ObjectPool<EffectWidget> EffectWidget::cacheSandSmokes;
eng::ObjectPool<EffectWidget> EffectWidget::cacheIceSmokes;

namespace {
// Smokes made ahead of need, never played yet: taken only when a kind's pool is empty.
eng::ObjectPool<EffectWidget> g_spares[EffectWidget::KIND_COUNT];

/// A released smoke's count, where it stands in the order of going live, and when its puffs
/// are sure to be gone.
struct Release {
  EffectWidget* smoke;
  eng::ParticleSystem* puffs;  // nullptr once put to sleep (or for a smoke without any)
  float countTim;
  float sleepAt;  // the count below which every puff out at the release has faded
  uint32_t livePass;
  uint32_t liveSeq;
};
uint32_t g_nextLiveSeq = 1;
// A released smoke lingers for seconds after its last puff fades; from then on its particle
// system has nothing to do, and would still be visited every frame. It is switched off then
// (and on again when the smoke is next used). Its puffs live at most the template's longest
// lifetime after the release; the margin covers the rounding of the two running sums.
constexpr float SLEEP_MARGIN = 0.1f;
// Room for more released smokes than a long race has at once, so a release does not grow it.
constexpr size_t RELEASED_ROOM = 256;
// The released smokes in the order they went live (the order the pools must get them back
// in: each smoke's particles follow a sequence of their own). Never destroyed: smokes torn
// down at exit still leave it safely.
std::vector<Release>& Released() {
  static auto* list = [] {
    auto* v = new std::vector<Release>();
    v->reserve(RELEASED_ROOM);
    return v;
  }();
  return *list;
}
Release* ReleaseOf(const EffectWidget* e) {
  for (Release& r : Released())
    if (r.smoke == e) return &r;
  return nullptr;
}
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
  auto* ps = go->GetComponent<eng::ParticleSystem>();
  // Switched off while it lingered: on again before the object wakes, so it goes live in the
  // same order as ever.
  if (ps && !ps->enabled()) ps->SetEnabled(true);
  go->SetActive(true);
  if (ps) ps->Play();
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

void EffectWidget::OnEnable() {
  goClear = false;
  livePass_ = GameDrift::main ? GameDrift::main->updatePass() : 0;
  liveSeq_ = g_nextLiveSeq++;
}

void EffectWidget::OnDisable() {
  std::vector<Release>& list = Released();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->smoke == this) {
      list.erase(it);
      break;
    }
  }
}

void EffectWidget::Clear(bool) {
  if (GameDrift::main) gameObject()->SetParent(GameDrift::main->gameObject(), true);
  // The puffs already out stay where they are and fade; no new ones follow the car.
  auto* ps = GetComponent<eng::ParticleSystem>();
  if (ps) ps->Stop(false);
  goClear = true;
  const float count = mType == ICE_SMOKE ? 2.0f : (mType == NORMAL_SMOKE || mType == SAND_SMOKE) ? 3.0f : 0.0f;
  // A smoke that is not live counts nothing until it wakes, and waking starts it afresh.
  if (!isActiveAndEnabled()) return;
  if (ps && !ps->isActiveAndEnabled()) ps = nullptr;
  const float sleepAt = ps ? count - ps->startLifetime.max - SLEEP_MARGIN : 0.0f;
  if (Release* r = ReleaseOf(this)) {
    r->countTim = count;
    r->sleepAt = sleepAt;
    if (ps) r->puffs = ps;
    return;
  }
  std::vector<Release>& list = Released();
  auto at = list.end();
  while (at != list.begin() && (at - 1)->liveSeq > liveSeq_) --at;
  list.insert(at, {this, ps, count, sleepAt, livePass_, liveSeq_});
}

float EffectWidget::countTim() const {
  const Release* r = ReleaseOf(this);
  return r ? r->countTim : 0.0f;
}

void EffectWidget::AdvanceReleased(float dt, uint32_t pass) {
  std::vector<Release>& list = Released();
  for (size_t i = 0; i < list.size();) {
    Release& r = list[i];
    EffectWidget* e = r.smoke;
    if (r.livePass == pass) {
      ++i;
      continue;
    }
    r.countTim -= dt;
    if (r.countTim > 0.0f) {
      // Its last puff has faded: nothing left for the particle system to step or draw.
      if (r.puffs && r.countTim <= r.sleepAt && !r.puffs->isPlaying()) {
        r.puffs->SetEnabled(false);
        r.puffs = nullptr;
      }
      ++i;
      continue;
    }
    e->goClear = false;
    e->gameObject()->SetActive(false);  // leaves the list: the next smoke moves up to i
    if (eng::ObjectPool<EffectWidget>* pool = PoolOf(e->mType)) pool->Append(e);
    if (i < list.size() && list[i].smoke == e) ++i;
  }
}
