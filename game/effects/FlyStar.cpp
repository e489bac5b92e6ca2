/*
 * Pays out a star reward as icons that fly to the top bar. CreateFlyStars splits the amount and
 * calls CreateFlyStar for each icon, which takes a pooled star or instantiates one and starts it
 * with ToAddStar. Update then waits out the delay, moves the star along its curve and at the end
 * calls Clear before crediting the bar. The stars share one pool and one sum of values under way.
 */
#include "game/effects/FlyStar.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Random.h"
#include "engine/resources/Resources.h"
#include "engine/time/Time.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/audio/AudioSystem.h"
#include "game/track/Res.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/TopPanel.h"

ZORVAN_COMPONENT(FlyStar);

namespace {
// Sum of cacheInt over the stars whose flying_ is set; change the two together.
int32_t g_inFlight = 0;
}  // namespace

eng::ObjectPool<FlyStar>& FlyStar::cacheFlyStars() {
  static eng::ObjectPool<FlyStar> pool;
  return pool;
}

int32_t FlyStar::InFlight() { return g_inFlight; }

// No step gives more icons than stars, so CreateFlyStars can give each icon at least 1.
int32_t FlyStar::IconCount(int32_t allGold) {
  if (allGold <= 0) return 0;
  if (allGold <= 10) return allGold;
  if (allGold <= 100) return 10;
  if (allGold <= 200) return 20;
  return 30;
}

void FlyStar::CreateFlyStars(eng::UiRect area, float maxDelayTim, int32_t allGold) {
  const int32_t k = IconCount(allGold);
  if (k <= 0) return;
  // For 37 stars, k is 10 and per is 3; nine icons carry 27 and the last carries the remaining 10.
  const int32_t per = allGold / k;
  int32_t left = allGold;
  for (int32_t i = 0; i < k; ++i) {
    float x = eng::Random::Range(area.x, area.x + area.w);
    float y = eng::Random::Range(area.y, area.y + area.h);
    float delay = eng::Random::Range(MIN_DELAY, maxDelayTim + MIN_DELAY);
    // The last icon carries the remainder, so the values add up to the reward exactly.
    FlyStar* star = CreateFlyStar({x, y}, delay, i == k - 1 ? left : per);
    if (star) star->ScaleBorn();
    left -= per;
  }
}

FlyStar* FlyStar::CreateFlyStar(eng::Vec2 bornPos, float delayTim, int32_t newCacheInt) {
  UIManager* ui = UIManager::selfInstance;
  TopPanel* bar = ui ? ui->topPanel : nullptr;
  if (!bar) return nullptr;
  FlyStar* star = nullptr;
  auto& cache = cacheFlyStars();
  // A star destroyed with its scene is dropped by the pool, so what is handed out lives.
  star = cache.Take();
  if (!star) {
    eng::GameObject* g = eng::Resources::Instantiate(STAR_PREFAB, bar->gameObject());
    star = g ? g->GetComponent<FlyStar>() : nullptr;
    if (!star) return nullptr;
  }
  eng::GameObject* g = star->gameObject();
  if (g->parent() != bar->gameObject()) g->SetParent(bar->gameObject(), false);
  g->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  g->transform().SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  // Set before ToAddStar, which reads this position as the start of the curve.
  if (auto* rt = g->GetComponent<eng::RectTransform>()) rt->anchoredPosition = bornPos;
  g->SetActive(true);
  star->ToAddStar(delayTim, newCacheInt);
  return star;
}

// Undoes the bar's canvas transform, then measures from the centre of its rect: with a local rect
// from 0 to 600 wide, local x 450 becomes 150.
eng::Vec2 FlyStar::CanvasToAnchored(eng::Vec2 canvasPoint) {
  TopPanel* bar = UIManager::selfInstance ? UIManager::selfInstance->topPanel : nullptr;
  auto* barRt = bar ? bar->GetComponent<eng::RectTransform>() : nullptr;
  if (!barRt) return canvasPoint - eng::Canvas::Size() * 0.5f;
  eng::Vec2 local = barRt->localToCanvas().Inverse().Apply(canvasPoint);
  eng::UiRect r = barRt->localRect();
  return local - eng::Vec2{r.x + r.w * 0.5f, r.y + r.h * 0.5f};
}

void FlyStar::ToAddStar(float delayTim, int32_t newCacheInt) {
  // A star restarted in mid-flight takes its old value off the sum before cacheInt is overwritten.
  if (flying_) g_inFlight -= cacheInt;
  cacheInt = newCacheInt;
  bezierTime = 0.0f;
  delay = delayTim;
  flying_ = true;
  g_inFlight += cacheInt;
  auto* rt = GetComponent<eng::RectTransform>();
  const eng::Vec2 p = rt ? rt->anchoredPosition : eng::Vec2{};
  const eng::Vec3 p0{p.x, p.y, transform().localPosition().z};
  const eng::Vec2 wh = UIManager::selfInstance ? UIManager::selfInstance->canSize : eng::Canvas::Size();
  const float w = wh.x, h = wh.y;
  float x1 = eng::Random::Range(-0.6f * w, 0.5f * w);
  float y1 = eng::Random::Range(-0.5f * h, 0.3f * h);
  float x2 = eng::Random::Range(-0.5f * w, 0.5f * w);
  float y2 = eng::Random::Range(-0.5f * h, 0.3f * h);
  // The end is the bar's star wherever the layout anchors it.
  eng::Vec2 end{};
  TopPanel* bar = UIManager::selfInstance ? UIManager::selfInstance->topPanel : nullptr;
  if (bar && bar->topStar) {
    eng::UiRect s = bar->topStar->canvasRect();
    end = CanvasToAnchored({s.x + s.w * 0.5f, s.y + s.h * 0.5f});
  }
  // Without a bar star the end stays at (0, 0), the bar's centre. All four points share one z, so
  // the flight stays flat.
  bezier = Bezier(p0, {x1, y1, p0.z}, {x2, y2, p0.z}, {end.x, end.y, p0.z});
}

void FlyStar::ScaleBorn() {
  eng::Tweens::Stop(gameObject());
  transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  eng::Tweens::ScaleTo(gameObject(), {1.0f, 1.0f, 1.0f}, SCALE_BORN_TIME, {.ease = eng::EaseType::InSine});
}

void FlyStar::Update() {
  if (!flying_) return;
  const float dt = eng::Time::deltaTime();
  delay -= dt;
  if (delay > 0.0f) return;
  // The curve parameter is seconds of game time, so a flight lasts one second after the delay.
  bezierTime += dt;
  // Past its end the curve would overshoot the bar's star; a long frame lands on it.
  eng::Vec3 at = bezier.GetPointAtTime(std::min(bezierTime, 1.0f));
  if (auto* rt = GetComponent<eng::RectTransform>()) rt->anchoredPosition = {at.x, at.y};
  transform().SetSiblingIndex(0);
  if (bezierTime >= 1.0f) {
    AudioSystem::PlayOneShotEffect(Res::SFX_GOLD_IN, true, 0.1f);
    // Copied first, because Clear gives the star back to the pool. Clearing before AddStars also
    // takes the value out of InFlight before the counter grows.
    const int32_t value = cacheInt;
    Clear();
    if (UIManager::selfInstance && UIManager::selfInstance->topPanel)
      UIManager::selfInstance->topPanel->AddStars(value);
  }
}

void FlyStar::Clear() {
  if (flying_) g_inFlight -= cacheInt;
  flying_ = false;
  gameObject()->SetActive(false);
  cacheFlyStars().Give(this);
}

void FlyStar::OnDestroy() {
  // A star destroyed in flight leaves the sum without paying the bar; a pooled one changes
  // nothing.
  if (flying_) g_inFlight -= cacheInt;
  flying_ = false;
}
