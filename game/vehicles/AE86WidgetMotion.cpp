// The car's per-frame motion: speed, free running, drifting round the post, body placement
// and the speed level.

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

// ---- per-frame motion ----------------------------------------------------------------

void AE86Widget::InvokeUpdate(float tim) {
  GameDrift* race = GameDrift::main;
  if (!isLife || !race || race->status != GameDrift::RUN) {
    if (RaceSfx::Alive(driftSfxCtrl)) RaceSfx::Pause(driftSfxCtrl);
    if (RaceSfx::Alive(speedUpSfxCtrl)) RaceSfx::Pause(speedUpSfxCtrl);
    return;
  }
  bool audible = eng::Time::timeScale() >= 0.99f;
  for (const SfxHandle* hp : {&driftSfxCtrl, &speedUpSfxCtrl}) {
    const SfxHandle& h = *hp;
    if (!RaceSfx::Alive(h)) continue;
    if (audible)
      RaceSfx::Resume(h);
    else
      RaceSfx::Pause(h);
  }

  AE86Widget* player = race->mAE86;
  if (byControl && race->gameMode == GameDrift::ENDLESS && player && player != this) {
    if (curSegment && !curSegment->gameObject()->activeInHierarchy()) {
      AfterBlink();
      return;
    }
    float H = race->gameDirector ? race->gameDirector->halfCamSize.y : 0.0f;
    SegmentWidget* newest = race->mSegs.empty() ? nullptr : race->mSegs.back();
    // Positive when this car has covered more road than the player. Too far ahead on the newest
    // segment, its speed is set from the player's: with the player at 10, 8 becomes 5 and 4
    // becomes 10. Far behind, only the boost grows, capped at 2.
    float ahead = anchMvLen - player->anchMvLen;
    if (curSegment && curSegment == newest) {
      if (ahead > 1.5f * H)
        mSpeed = mSpeed > 0.5f * player->mSpeed ? 0.5f * player->mSpeed : player->mSpeed;
    } else if (curSegment && ahead < -2.0f * H) {
      if (mSpeed < 1.2f * player->mSpeed)
        mAddSpeedRate = std::min(2.0f, mAddSpeedRate + 0.2f);
      else
        mAddSpeedRate = std::min(2.0f, 2.0f * mAddSpeedRate);
    }
  }

  if (race->gameMode == GameDrift::LEVEL && (!byControl || autoFollowPlayer) &&
      !race->allAE86s.empty()) {
    AE86Widget* leader = race->allAE86s.front();
    // The caps climb by 0.25 per second until they reach the first car's. The first car, compared
    // with itself, keeps its own.
    if (mLevelMaxSpeed < leader->mLevelMaxSpeed) mLevelMaxSpeed += 0.25f * tim;
    if (mLevelMaxDriftSpeed < leader->mLevelMaxDriftSpeed) mLevelMaxDriftSpeed += 0.25f * tim;
  }

  eng::Vec2 myPos = transform().position().xy();
  eng::Vec2 fwd = utils::xAxleDTV(mRotZ);
  eng::Vec2 left{-fwd.y, fwd.x};
  // The index stays put after an erase, since the next car slides into the freed place. Only the
  // first living car found ahead counts: this one drops to about half its speed and turns away
  // from its side.
  for (size_t i = 0; i < collCars.size();) {
    AE86Widget* c = collCars[i];
    if (!c->isLife) {
      collCars.erase(collCars.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    eng::Vec2 d = c->transform().position().xy() - myPos;
    if (eng::Vec2::Dot(d, fwd) > 0.0f) {
      mSpeed = c->mSpeed / Uniform(2.0f, 2.2f);
      float r = Uniform(0.5f, 2.5f);
      mRotZ += eng::Vec2::Dot(d, left) > 0.0f ? -r : r;
      break;
    }
    ++i;
  }

  // Both steps return the new position without applying it. UpdatePosition must run before the
  // progress and body placement below, which read the moved transform.
  eng::Vec3 n = activeLock ? DriftStep(tim) : FreeRunStep(tim);
  UpdatePosition(n);

  // The boost fades by 2 per second down to 1, so a boost of 2 lasts half a second, and the
  // speed-up sound fades with it.
  mAddSpeedRate = std::max(1.0f, mAddSpeedRate - 2.0f * tim);
  if (RaceSfx::Alive(speedUpSfxCtrl))
    RaceSfx::SetVolume(speedUpSfxCtrl, std::clamp(mAddSpeedRate - 1.0f, 0.0f, 1.0f));

  if (anchLoad) {
    eng::Vec2 p = anchLoad->GetAnchPoint(transform().position().xy());
    // Progress adds the shift of the anchor point on the road, not the path driven. A distance is
    // never negative, so anchMvLen cannot shrink here.
    anchMvLen += eng::Vec2::Distance(anchPos, p);
    anchPos = p;
  }

  eng::Vec3 e = transform().eulerAngles();
  // mRotZ is measured from the x axis; the extra 90 degrees make the car's local -y axis point the
  // way it travels.
  transform().SetEulerAngles({e.x, e.y, mRotZ + 90.0f});
  PlaceBody();
  if (guideLoad && !byControl) GuideCheck();
}

bool AE86Widget::GoodHookMoment(const LoadWidget* arc) const {
  GameDrift* race = GameDrift::main;
  if (!arc || arc->isStraight || !arc->mTowing || !race || CurrentLoad() != arc) return false;
  if (towingIndex < 0 || towingIndex >= static_cast<int>(race->mTowings.size())) return false;
  if (!activeLink || race->mTowings[static_cast<size_t>(towingIndex)] != arc->mTowing) return false;
  // The drift keeps the distance to the post it starts with. A car inside the centre circle
  // runs on a little (its distance grows) before hooking; one outside hooks at once.
  eng::Vec2 post = arc->mTowing->transform().position().xy();
  eng::Vec2 me = transform().position().xy();
  float dist = eng::Vec2::Distance(me, post);
  // The angle, seen from the post, between the arc's own position and the car. The wait is a
  // quarter of the bend up to 12 degrees: 10 for a 40 degree bend, 12 for a 90 degree one.
  float along = std::fabs(eng::Mathf::DeltaAngle(utils::xAxleVTD(arc->transform().position().xy() - post),
                                                 utils::xAxleVTD(me - post)));
  float waitUpTo = std::min(12.0f, static_cast<float>(arc->bendDegree) * 0.25f);
  return dist >= arc->radiusLen - 0.05f || along >= waitUpTo;
}

void AE86Widget::GuideCheck() {
  // Hooked without a prompt, or left the arc: this curve needs no prompt.
  if (activeLock || CurrentLoad() != guideLoad) {
    guideLoad = nullptr;
    return;
  }
  if (!GoodHookMoment(guideLoad)) return;
  GameDrift* race = GameDrift::main;
  if (race && race->gameDirector) {
    DirectorWidget* d = race->gameDirector;
    eng::Vec2 cam = d->transform().position().xy();
    eng::Vec2 post = guideLoad->mTowing->transform().position().xy();
    // With the post near or past the edge of the view, guideLoad stays set and the test repeats
    // next frame. Once the post is well inside, guideLoad is cleared so the clock is stopped only
    // once.
    if (std::fabs(post.x - cam.x) > 0.9f * d->halfCamSize.x ||
        std::fabs(post.y - cam.y) > 0.9f * d->halfCamSize.y)
      return;
  }
  guideLoad = nullptr;
  eng::Time::SetTimeScale(0.0f);
  if (RaceHud* hud = Hud()) hud->ActiveGuide(1);
}

// The boost scales both acceleration and cap: a cap of 10 at boost 1.5 holds the car near 15.
// Speed swings around that value by about one step, as nothing clamps it.
void AE86Widget::CarSpeedStep(float tim, float cap) {
  float a = mAddSpeedRate * (mLevelACC * tim);
  if (mSpeed > cap * mAddSpeedRate)
    mSpeed -= a;
  else
    mSpeed += a;
}

eng::Vec3 AE86Widget::FreeRunStep(float tim) {
  CarSpeedStep(tim, mLevelMaxSpeed);

  bool snap = false;
  LoadWidget* cur = CurrentLoad();
  if (cur && cur->isStraight) {
    loadRotZ = cur->transform().rotationZ() + 90.0f;
    // e is the offset along the road's x axis, and adding it to the angle turns the car back to
    // the middle. An offset of 0.5 corrects by 2.5 degrees, or by 10 when offsetMv is 0. Off a
    // straight, loadRotZ keeps its value.
    float e = cur->transform().InverseTransformPoint(transform().position().xy()).x;
    snap = cur->offsetMv == 0.0f;
    if (std::fabs(e) > cur->offsetMv) loadRotZ += e * (snap ? 20.0f : 5.0f);
  }

  // Slip left over from a drift bends the heading: 30 degrees pull it by 10 on a plain road, by
  // less on sand, and to the other side on ice.
  float b;
  if (cur && cur->mType == LoadWidget::SAND)
    b = loadRotZ + mHeadRot / Uniform(4.0f, 6.0f);
  else if (cur && cur->mType == LoadWidget::ICE)
    b = loadRotZ - mHeadRot / Uniform(4.0f, 6.0f);
  else
    b = loadRotZ + mHeadRot / 3.0f;
  targetRotZ = b;

  float T, M;
  if (snap) {
    T = 0.1f;
    M = 1000.0f;
  } else {
    T = mSpeed != 0.0f ? 1.0f / mSpeed + mass * 0.05f : std::numeric_limits<float>::infinity();
    M = mSpeed * 15.0f + 80.0f;
  }
  mRotZ = AngleFollow(mRotZ, b, mVelocity2, T, M, tim);

  eng::Vec3 q = transform().position();
  eng::Vec3 dir = utils::xAxleDTV3(mRotZ);
  return q + dir * (mSpeed * tim);
}

eng::Vec3 AE86Widget::DriftStep(float tim) {
  lockTim += tim;
  CarSpeedStep(tim, mLevelMaxDriftSpeed);

  eng::Vec3 q = transform().position();
  eng::Vec2 o = lockTowing ? lockTowing->transform().position().xy() : q.xy();
  float R = lockLen;
  float theta = utils::xAxleVTD(q.xy() - o);
  // The car stays on a circle of radius lockLen round the post. The distance driven becomes a
  // share of the circumference in degrees: 0.2 on a radius of 2 turns it by about 5.7.
  float delta = R > 0.0f ? ((mSpeed * tim) / (R * TWO_PI)) * 360.0f : 0.0f;
  bool cw = lockTowing && lockTowing->isClockwise;
  float theta2 = cw ? theta - delta : theta + delta;
  eng::Vec3 n = eng::Vec3(o, q.z) + utils::xAxleDTV3(theta2) * R;
  float moved = eng::Vec3::Distance(q, n);

  // The heading follows the chord just covered. Storing it in loadRotZ too lets a released car run
  // on along it.
  float g = utils::xAxleVTD(n.xy() - q.xy());
  loadRotZ = targetRotZ = g;
  mRotZ = AngleFollow(mRotZ, g, mVelocity, mass * 0.01f + 0.05f, 2000.0f, tim);

  // Tighter circles and longer holds slide more: a radius of 6 starts at 30 degrees and gains 15
  // per second until 70.
  float s = (R > 0.0f ? 180.0f / R : 70.0f) + lockTim * 15.0f;
  s = std::clamp(s, 15.0f, 70.0f);
  float slipTarget = cw ? -s : s;
  float T = mSpeed != 0.0f ? 1.0f / mSpeed + mass * 0.05f : std::numeric_limits<float>::infinity();
  mHeadRot = AngleFollow(mHeadRot, slipTarget, mVelocity1, T, mSpeed * 15.0f + 100.0f, tim);

  if (aiHold) {
    // Uses up the length set by AiCheckIn. When it runs out the lock ends, but the position
    // already computed still applies this frame.
    aiHoldLen -= moved;
    if (aiHoldLen <= 0.0f) {
      aiHold = false;
      ClearLock(false);
    }
  }
  return n;
}

void AE86Widget::PlaceBody() {
  if (carTran) {
    eng::Vec3 e = carTran->localEulerAngles();
    carTran->SetLocalEulerAngles({e.x, e.y, mHeadRot});
  }
  if (shadowTran && carTran) {
    eng::Vec3 bp = carTran->position();
    shadowTran->SetPosition({bp.x, bp.y - 0.15f, bp.z + 0.01f});
    eng::Vec3 e = carTran->localEulerAngles();
    shadowTran->SetLocalEulerAngles({e.x, e.y, mHeadRot});
  }
}

void AE86Widget::UpdateSpeedLevel() {
  mLevel = std::min(10, mLevel + 1);
  // The factor is applied to the base values, so levels do not compound: level 10 gives the player
  // 1.5 times the base and computer-driven cars 1.25.
  float f = byControl ? 1.0f + 0.025f * static_cast<float>(mLevel)
                      : 1.0f + 0.05f * static_cast<float>(mLevel);
  mLevelMaxSpeed = f * maxSpeed;
  mLevelACC = mACC * f;
  mLevelMaxDriftSpeed = maxDriftSpeed * f;
  if (byControl) return;
  speedUpSfxCtrl = RaceSfx::Play(Res::SFX_SPEED_UP);
  if (RaceHud* hud = Hud()) hud->UpdateSpeedLevel(mLevel + 1);
  if (GameDrift::main && GameDrift::main->gameDirector) {
    DirectorWidget* d = GameDrift::main->gameDirector;
    d->UpdateTheme(false, false);
    d->timeToSetTargetOrth = 2.0f;
    d->targetOrth = d->setTargetOrth * 1.2f;
  }
}
