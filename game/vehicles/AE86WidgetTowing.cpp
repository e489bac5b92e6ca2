// The car's towing lock: taking hold of the next post for a drift, letting go, and the
// computer-driven cars' check-in at their posts.

#include "game/vehicles/AE86Widget.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Random.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"
#include "game/camera/DirectorWidget.h"
#include "game/effects/EffectWidget.h"
#include "game/effects/TrailWidget.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/race/RaceSfx.h"
#include "game/race/WidgetTweens.h"
#include "game/road/LoadWidget.h"
#include "game/utils/utils.h"
#include "game/track/CarInfo.h"
#include "game/track/Res.h"
#include "game/track/SegmentWidget.h"
#include "game/vehicles/AE86WidgetShared.h"
#include "game/vehicles/AngleFollow.h"
#include "game/vehicles/LineWidget.h"
#include "game/vehicles/TowingWidget.h"

using namespace ae86;

// ---- towing lock ---------------------------------------------------------------------

bool AE86Widget::LockTowing() {
  // Refusing a second call keeps lockLen, the trails and the smoke of the running drift. Otherwise
  // hooking has two stages: the rope goes on as soon as there is a linked post, and the drift
  // starts only on that post's own road.
  if (activeLock) return false;
  GameDrift* race = GameDrift::main;
  lockTowing = nullptr;
  if (race && towingIndex >= 0 && towingIndex < static_cast<int>(race->mTowings.size()))
    lockTowing = race->mTowings[static_cast<size_t>(towingIndex)];
  if (!lockTowing || !activeLink) {
    activeLock = false;
    return false;
  }
  if (!mLine && race) mLine = race->NewLine(gameObject());

  RaceHud* hud = Hud();
  // GuideCheck stopped the clock for the prompt; hooking on starts it again.
  if (!byControl && hud && hud->GuideStep() == 1) {
    eng::Time::SetTimeScale(1.0f);
    hud->ClearHoldGuide();
  }
  eng::Color lineColor = mCarInfo ? mCarInfo->lineColor : eng::Color::White();
  if (mLine) {
    // Plays once per hook: calls repeated before the arc is reached find isInHold already set.
    if (!mLine->isInHold && !byControl) RaceSfx::Play(Res::SFX_LINK, true, 0.1f);
    mLine->SwitchHold(lockTowing, true, lineColor);
  }
  if (!byControl) lockTowing->SwitchHold(true);

  LoadWidget* cur = CurrentLoad();
  // The rope is on but its curve is not reached yet. Returning with activeLock still false keeps
  // the car in FreeRunStep, and a later call can start the drift.
  if (!cur || cur->mTowing != lockTowing) return true;

  lockTim = 0.0f;
  // DriftStep uses this distance as its fixed radius. The tweens stop before the lock is set, as
  // the slip tween from ClearLock would work against DriftStep's own slip.
  lockLen = eng::Vec2::Distance(transform().position().xy(), lockTowing->transform().position().xy());
  StopTweens();
  activeLock = true;

  float s = cur->mType == LoadWidget::SAND ? 0.64f : cur->mType == LoadWidget::ICE ? 0.32f : 1.0f;
  eng::Color trailColor = mCarInfo ? mCarInfo->trailColor : eng::Color::White();
  if (race) {
    for (eng::Transform* a : trailTrans) {
      if (!a) continue;
      TrailWidget* t = race->NewTrail(a->gameObject(), {0.0f, 0.0f, 0.02f}, trailColor, s);
      if (t) t->SwitchHold(this, true);
    }
  }
  if (carTran)
    effectSmoke = EffectWidget::CreateEffect(carTran->gameObject(), {0.0f, 0.8f, -0.5f},
                                             static_cast<int>(cur->mType));
  if (byControl) return true;

  int n = UniformInt(0, 2);
  driftSfxCtrl = RaceSfx::Play(RaceSfx::DriftName(mSpeed >= 10.5f, n));
  if (RaceSfx::Alive(driftSfxCtrl)) RaceSfx::LoopAfter(driftSfxCtrl, 0.12f);
  return true;
}

void AE86Widget::ClearLock(bool forClean) {
  // A silent clean-up (deactivation, revive) skips the tutorial and the perfect count.
  if (!byControl && !forClean) {
    RaceHud* hud = Hud();
    if (hud && hud->GuideStep() >= 1) {
      eng::Time::SetTimeScale(1.0f);
      hud->FinishGuide();
    } else if (OutTowingNumber > 0 && !keepLoads.empty() && ProfileGuideStep() > 1) {
      // Letting go within 0.65 of the road's anchor point counts as perfect. Zeroing
      // OutTowingNumber afterwards keeps the same passage from being counted again.
      eng::Vec2 me = transform().position().xy();
      eng::Vec2 p = CurrentLoad()->GetAnchPoint(me);
      bool perfect = eng::Vec2::Distance(me, p) < 0.65f;
      if (hud) hud->PerfectAdd(perfect);
      OutTowingNumber = 0;
    }
  }
  if (effectSmoke) {
    effectSmoke->Clear(false);
    effectSmoke = nullptr;
  }
  if (RaceSfx::Alive(driftSfxCtrl)) RaceSfx::Release(driftSfxCtrl);
  driftSfxCtrl.reset();
  // Needs lockTowing, so the pointer is cleared only further down.
  if (lockTowing && !byControl) lockTowing->SwitchHold(false);
  eng::Color lineColor = mCarInfo ? mCarInfo->lineColor : eng::Color::White();
  if (mLine) mLine->SwitchHold(nullptr, false, lineColor);
  for (eng::Transform* a : trailTrans) {
    if (!a) continue;
    // Only trails hanging under the attachment point right now; released ones have moved
    // under the race driver already.
    for (const auto& child : a->gameObject()->children()) {
      if (auto* t = child->GetComponent<TrailWidget>(); t && child->activeSelf()) {
        t->SwitchHold(nullptr, false);
        break;
      }
    }
  }
  lockTowing = nullptr;
  activeLock = false;
  lockTim = 0.0f;
  // A clean-up leaves the slip where it is and starts no tween.
  if (forClean) return;

  StopTweens();
  LoadWidget* cur = CurrentLoad();
  LoadWidget::LoadType type = cur ? cur->mType : LoadWidget::NORMAL;
  // The slip swings back to 0 over a time that depends on the road type, and meanwhile still bends
  // the heading in FreeRunStep. On a plain road a slip of 40 at mass 1 takes 1.35 to 1.55 s; from
  // 50 up, heavier cars settle sooner instead of later.
  float a = std::fabs(mHeadRot);
  float time;
  WidgetTweens::Ease ease = WidgetTweens::Ease::OutElastic;
  if (type == LoadWidget::SAND) {
    time = Uniform(0.5f, 1.5f) + std::fabs(mHeadRot / 30.0f) + 2.0f / mass;
  } else if (type == LoadWidget::ICE) {
    time = Uniform(2.0f, 4.0f) + std::fabs(mHeadRot / 30.0f) + 2.0f / mass;
  } else if (a < 50.0f) {
    time = Uniform(0.1f, 0.3f) + std::fabs(mHeadRot / 40.0f) + mass * 0.25f;
    ease = WidgetTweens::Ease::OutBack;
  } else {
    time = Uniform(0.5f, 1.0f) + std::fabs(mHeadRot / 30.0f) + 2.0f / mass;
  }
  WidgetTweens::Value(gameObject(), mHeadRot, 0.0f, time, ease,
                      [this](float v) { OnHeadRotUpdate(v); });
}

void AE86Widget::AiCheckIn() {
  LoadWidget* l = CurrentLoad();
  if (!l || l->isStraight) return;
  // A hold still running has to end first, as LockTowing refuses while activeLock is set.
  if (aiHold) ClearLock(false);
  aiHold = true;
  lockTowing = l->mTowing;
  if (!lockTowing) return;
  float r = eng::Vec2::Distance(transform().position().xy(), lockTowing->transform().position().xy());
  float q = l->radiusLen > 0.0f ? r / l->radiusLen : 0.0f;
  float m = l->mType == LoadWidget::ICE ? 5.0f : -5.0f;
  float u = Uniform(m, 30.0f);
  // Only a car outside the arc's radius varies its hold, by -5 to 30 degrees divided by its mass,
  // or 5 to 30 on ice.
  float extra = q > 1.0f ? (1.0f / mass) * u : 0.0f;
  // Turns degrees into arc length at the car's own distance: 4 from the post on a 90 degree bend
  // gives about 6.28. DriftStep counts it down.
  aiHoldLen = (r * TWO_PI * (static_cast<float>(l->bendDegree) + extra)) / 360.0f;
  LockTowing();
}
