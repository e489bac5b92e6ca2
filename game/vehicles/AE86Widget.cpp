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
#include "game/road/utils.h"
#include "game/track/CarInfo.h"
#include "game/track/Res.h"
#include "game/track/SegmentWidget.h"
#include "game/ui/race/GamePanel.h"
#include "game/vehicles/AngleFollow.h"
#include "game/vehicles/LineWidget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(AE86Widget);
ZORVAN_COMPONENT(CarCenterListener);

namespace {
constexpr float TWO_PI = 6.2831855f;
constexpr const char* BLINK_ROUTINE = "blink";
constexpr const char* FINISH_ROUTINE = "finish";

float Uniform(float a, float b) { return eng::Random::Range(a, b); }
int UniformInt(int a, int bExclusive) { return eng::Random::Range(int32_t(a), int32_t(bExclusive)); }

LoadWidget* LoadBehind(eng::Collider2D* k) {
  return k ? k->gameObject()->GetComponentInParent<LoadWidget>() : nullptr;
}
AE86Widget* CarBehind(eng::Collider2D* k) {
  return k ? k->gameObject()->GetComponentInParent<AE86Widget>() : nullptr;
}
bool Contains(const std::vector<LoadWidget*>& v, const LoadWidget* l) {
  return std::find(v.begin(), v.end(), l) != v.end();
}
int ProfileGuideStep() { return GameUser::Instance().guideStep; }
GamePanel* Hud() { return GamePanel::selfInstance; }
}  // namespace

void AE86Widget::Read(const eng::Fields& f) {
  f.Ref("carTran", carTran);
  f.Ref("crackGo", crackGo);
  f.Ref("shadowTran", shadowTran);
  f.RefList("trailTrans", trailTrans);
  f.Ref("selectGo", selectGo);
  f.Get("maxSpeed", maxSpeed);
  f.Get("mACC", mACC);
  f.Get("maxDriftSpeed", maxDriftSpeed);
  f.Get("mass", mass);
  f.Get("autoFollowPlayer", autoFollowPlayer);
}

// ---- set-up ---------------------------------------------------------------------------

void AE86Widget::Init86(const CarInfo* useInfo, LoadWidget* startLoad, bool isByControl) {
  mCarInfo = useInfo;
  mVelocity = mVelocity1 = mVelocity2 = 0.0f;
  StopTweens();

  isLife = false;
  collCars.clear();
  activeLink = false;
  lockTowing = nullptr;
  keepLoads.clear();
  if (startLoad) keepLoads.push_back(startLoad);
  curSegment = startLoad ? startLoad->gameObject()->GetComponentInParent<SegmentWidget>() : nullptr;

  lockTim = 0.0f;
  OutTowingNumber = 0;
  mRotZ = loadRotZ = targetRotZ = 90.0f;
  mHeadRot = 0.0f;
  mLevel = 0;
  mLevelACC = mACC;
  mLevelMaxSpeed = maxSpeed;
  mLevelMaxDriftSpeed = maxDriftSpeed;
  mAddSpeedRate = 1.0f;
  mSpeed = 0.0f;
  activeLock = false;
  towingIndex = 0;
  aiHold = false;
  aiHoldLen = 0.0f;
  crashCount = reviveCount = finishCount = 0;

  if (crackGo) crackGo->SetActive(false);
  transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
  if (carTran) carTran->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  SetBodyColor(eng::Color::White());
  PlaceBody();

  byControl = isByControl;
  if (selectGo) {
    if (auto* sr = selectGo->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::White();
    selectGo->SetActive(!byControl);
  }

  anchLoad = startLoad;
  anchPos = startLoad ? startLoad->GetAnchPoint(transform().position().xy())
                      : transform().position().xy();
  anchStartLen = anchPos.y;
  anchMvLen = 0.0f;
}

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
    if (mLevelMaxSpeed < leader->mLevelMaxSpeed) mLevelMaxSpeed += 0.25f * tim;
    if (mLevelMaxDriftSpeed < leader->mLevelMaxDriftSpeed) mLevelMaxDriftSpeed += 0.25f * tim;
  }

  eng::Vec2 myPos = transform().position().xy();
  eng::Vec2 fwd = utils::xAxleDTV(mRotZ);
  eng::Vec2 left{-fwd.y, fwd.x};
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

  eng::Vec3 n = activeLock ? DriftStep(tim) : FreeRunStep(tim);
  UpdatePosition(n);

  mAddSpeedRate = std::max(1.0f, mAddSpeedRate - 2.0f * tim);
  if (RaceSfx::Alive(speedUpSfxCtrl))
    RaceSfx::SetVolume(speedUpSfxCtrl, std::clamp(mAddSpeedRate - 1.0f, 0.0f, 1.0f));

  if (anchLoad) {
    eng::Vec2 p = anchLoad->GetAnchPoint(transform().position().xy());
    anchMvLen += eng::Vec2::Distance(anchPos, p);
    anchPos = p;
  }

  eng::Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, e.y, mRotZ + 90.0f});
  PlaceBody();
}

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
    float e = cur->transform().InverseTransformPoint(transform().position().xy()).x;
    snap = cur->offsetMv == 0.0f;
    if (std::fabs(e) > cur->offsetMv) loadRotZ += e * (snap ? 20.0f : 5.0f);
  }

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
  float delta = R > 0.0f ? ((mSpeed * tim) / (R * TWO_PI)) * 360.0f : 0.0f;
  bool cw = lockTowing && lockTowing->isClockwise;
  float theta2 = cw ? theta - delta : theta + delta;
  eng::Vec3 n = eng::Vec3(o, q.z) + utils::xAxleDTV3(theta2) * R;
  float moved = eng::Vec3::Distance(q, n);

  float g = utils::xAxleVTD(n.xy() - q.xy());
  loadRotZ = targetRotZ = g;
  mRotZ = AngleFollow(mRotZ, g, mVelocity, mass * 0.01f + 0.05f, 2000.0f, tim);

  float s = (R > 0.0f ? 180.0f / R : 70.0f) + lockTim * 15.0f;
  s = std::clamp(s, 15.0f, 70.0f);
  float slipTarget = cw ? -s : s;
  float T = mSpeed != 0.0f ? 1.0f / mSpeed + mass * 0.05f : std::numeric_limits<float>::infinity();
  mHeadRot = AngleFollow(mHeadRot, slipTarget, mVelocity1, T, mSpeed * 15.0f + 100.0f, tim);

  if (aiHold) {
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
  float f = byControl ? 1.0f + 0.025f * static_cast<float>(mLevel)
                      : 1.0f + 0.05f * static_cast<float>(mLevel);
  mLevelMaxSpeed = f * maxSpeed;
  mLevelACC = mACC * f;
  mLevelMaxDriftSpeed = maxDriftSpeed * f;
  if (byControl) return;
  speedUpSfxCtrl = RaceSfx::Play(Res::SFX_SPEED_UP);
  if (GamePanel* hud = Hud()) hud->UpdateSpeedLevel(mLevel + 1);
  if (GameDrift::main && GameDrift::main->gameDirector) {
    DirectorWidget* d = GameDrift::main->gameDirector;
    d->UpdateTheme(false, false);
    d->timeToSetTargetOrth = 2.0f;
    d->targetOrth = d->setTargetOrth * 1.2f;
  }
}

// ---- towing lock ---------------------------------------------------------------------

bool AE86Widget::LockTowing() {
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

  GamePanel* hud = Hud();
  if (!byControl && hud && hud->guideStep == 1) {
    eng::Time::SetTimeScale(1.0f);
    if (hud->guideGo) hud->guideGo->SetActive(false);
  }
  eng::Color lineColor = mCarInfo ? mCarInfo->lineColor : eng::Color::White();
  if (mLine) {
    if (!mLine->isInHold && !byControl) RaceSfx::Play(Res::SFX_LINK, true, 0.1f);
    mLine->SwitchHold(lockTowing, true, lineColor);
  }
  if (!byControl) lockTowing->SwitchHold(true);

  LoadWidget* cur = CurrentLoad();
  if (!cur || cur->mTowing != lockTowing) return true;

  lockTim = 0.0f;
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
    GamePanel* hud = Hud();
    if (hud && hud->guideStep >= 1) {
      eng::Time::SetTimeScale(1.0f);
      hud->FinishGuide();
    } else if (OutTowingNumber > 0 && !keepLoads.empty() && ProfileGuideStep() > 1) {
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
  if (forClean) return;

  StopTweens();
  LoadWidget* cur = CurrentLoad();
  LoadWidget::LoadType type = cur ? cur->mType : LoadWidget::NORMAL;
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
  if (aiHold) ClearLock(false);
  aiHold = true;
  lockTowing = l->mTowing;
  if (!lockTowing) return;
  float r = eng::Vec2::Distance(transform().position().xy(), lockTowing->transform().position().xy());
  float q = l->radiusLen > 0.0f ? r / l->radiusLen : 0.0f;
  float m = l->mType == LoadWidget::ICE ? 5.0f : -5.0f;
  float u = Uniform(m, 30.0f);
  float extra = q > 1.0f ? (1.0f / mass) * u : 0.0f;
  aiHoldLen = (r * TWO_PI * (static_cast<float>(l->bendDegree) + extra)) / 360.0f;
  LockTowing();
}

// ---- contacts ------------------------------------------------------------------------

void AE86Widget::OnTriggerEnter2D(eng::Collider2D* other) {
  GameDrift* race = GameDrift::main;
  if (LoadWidget* l = LoadBehind(other)) {
    curSegment = other->gameObject()->GetComponentInParent<SegmentWidget>();
    const std::string& name = other->gameObject()->name();
    if (name == "checkIn") {
      activeLink = l->openTowing || !l->isStraight;
      bool passed = std::find(l->passCars.begin(), l->passCars.end(), this) != l->passCars.end();
      if (!Contains(keepLoads, l) && !passed) {
        l->passCars.push_back(this);
        keepLoads.push_back(l);
      }
      eng::Vec3 p = transform().position();
      UpdatePosition({p.x, p.y, l->carBeLow ? 0.2f : 0.0f});
      if (byControl) {
        AiCheckIn();
        return;
      }
      if (!l->isStraight && ProfileGuideStep() < 2) {
        eng::Time::SetTimeScale(0.0f);
        if (GamePanel* hud = Hud()) hud->ActiveGuide(1);
      }
    } else if (name == "checkOut") {
      if (!l->isStraight && race && towingIndex >= 0 &&
          towingIndex < static_cast<int>(race->mTowings.size()) &&
          l->mTowing == race->mTowings[static_cast<size_t>(towingIndex)]) {
        if (!byControl) {
          l->mTowing->SwitchActive(false);
          GamePanel* hud = Hud();
          if (hud && hud->guideStep == 1) {
            eng::Time::SetTimeScale(0.0f);
            hud->ActiveGuide(2);
          }
        }
        ++towingIndex;
        OutTowingNumber = 1;
      }
    } else if (name == "edge") {
      EdgeCheck(l);
    }
    return;
  }
  TouchCar(other);
}

void AE86Widget::OnTriggerStay2D(eng::Collider2D* other) {
  if (LoadWidget* l = LoadBehind(other)) {
    if (other->gameObject()->name() == "edge") EdgeCheck(l);
    return;
  }
  TouchCar(other);
}

void AE86Widget::OnTriggerExit2D(eng::Collider2D* other) {
  if (LoadWidget* l = LoadBehind(other)) {
    const std::string& name = other->gameObject()->name();
    if (name == "checkPoint" && !byControl && GameDrift::main) GameDrift::main->PointCheck(l);
    if (name == "checkOut") {
      auto it = std::find(keepLoads.begin(), keepLoads.end(), l);
      if (it != keepLoads.end()) keepLoads.erase(it);
    }
    return;
  }
  if (AE86Widget* c = CarBehind(other)) {
    auto it = std::find(collCars.begin(), collCars.end(), c);
    if (it != collCars.end()) collCars.erase(it);
  }
}

void AE86Widget::TouchCar(eng::Collider2D* other) {
  AE86Widget* c = CarBehind(other);
  if (!c || c == this) return;
  if (c->transform().localPosition().z != transform().localPosition().z) return;
  if (std::find(collCars.begin(), collCars.end(), c) == collCars.end()) collCars.push_back(c);
}

void AE86Widget::EdgeCheck(LoadWidget* load) {
  if (!isLife || !Contains(keepLoads, load)) return;
  isLife = false;
  ++crashCount;
  if (!byControl) {
    RaceSfx::Play(Res::SFX_IMPACT);
    if (GameDrift::main) GameDrift::main->GameFinish(false);
  }
  BlinkToOver();
}

// ---- crash, revive, finish -------------------------------------------------------------

void AE86Widget::BlinkToOver() {
  StopTweens();
  if (crackGo) crackGo->SetActive(true);
  SetBodyColor({0.3f, 0.3f, 0.3f, 1.0f});
  StartRoutine(BLINK_ROUTINE, BlinkRoutine());
}

eng::Routine AE86Widget::BlinkRoutine() {
  co_await eng::WaitRealSeconds(1.5f);
  AfterBlink();
}

void AE86Widget::AfterBlink() {
  if (!byControl) return;
  if (curSegment && curSegment->gameObject()->activeInHierarchy() && !keepLoads.empty()) {
    ReviveSelf();
    LockTowing();
    return;
  }
  isLife = false;
  Clear(false);
}

void AE86Widget::ReviveSelf() {
  StopTweens();
  ClearLock(true);
  if (keepLoads.empty()) return;
  keepLoads.erase(keepLoads.begin(), keepLoads.end() - 1);
  LoadWidget* l = keepLoads.front();
  GameDrift* race = GameDrift::main;
  if (!l->isStraight && race && towingIndex >= 0 &&
      towingIndex < static_cast<int>(race->mTowings.size()) &&
      l->mTowing != race->mTowings[static_cast<size_t>(towingIndex)])
    activeLink = false;

  if (crackGo) crackGo->SetActive(false);
  SetBodyColor(eng::Color::White());
  if (selectGo)
    if (auto* sr = selectGo->GetComponent<eng::SpriteRenderer>()) sr->color = eng::Color::White();

  UpdatePosition({anchPos.x, anchPos.y, l->carBeLow ? 0.2f : 0.0f}, true);
  mHeadRot = 0.0f;
  if (carTran) carTran->SetLocalEulerAngles({0.0f, 0.0f, 0.0f});
  PlaceBody();
  mRotZ = loadRotZ = targetRotZ = l->GetAnchRot(anchPos);
  ++reviveCount;
  eng::Vec3 e = transform().eulerAngles();
  transform().SetEulerAngles({e.x, e.y, mRotZ + 90.0f});
  isLife = true;
}

void AE86Widget::EndToStop() {
  ++finishCount;
  if (byControl) return;
  if (GamePanel* hud = Hud(); hud && hud->celebrateGo) hud->celebrateGo->SetActive(true);
  RaceSfx::Play(RaceSfx::PassName(UniformInt(0, 3)));
  StartRoutine(FINISH_ROUTINE, FinishRoutine());
}

eng::Routine AE86Widget::FinishRoutine() {
  if (GameDrift::main && GameDrift::main->gameDirector) {
    DirectorWidget* d = GameDrift::main->gameDirector;
    d->timeToSetTargetOrth = 2.0f;
    d->targetOrth = d->setTargetOrth * 0.5f;
  }
  eng::Time::SetTimeScale(0.02f);
  co_await eng::WaitRealSeconds(1.5f);
  eng::Time::SetTimeScale(1.0f);
  if (GameDrift::main) GameDrift::main->GameFinish(true);
}

void AE86Widget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->RecycAE86(this);
}

void AE86Widget::OnEnable() {
  GatherRigidbodies();
  RegisterUpdate(UpdateList::Scaled);
  StopTweens();
  StopRoutine(FINISH_ROUTINE);
  StopRoutine(BLINK_ROUTINE);
}

void AE86Widget::OnDisable() {
  ClearLock(true);
  collCars.clear();
  keepLoads.clear();
  anchLoad = nullptr;
  if (RaceSfx::Alive(speedUpSfxCtrl)) RaceSfx::Release(speedUpSfxCtrl);
  if (RaceSfx::Alive(driftSfxCtrl)) RaceSfx::Release(driftSfxCtrl);
  speedUpSfxCtrl.reset();
  driftSfxCtrl.reset();
  UnregisterUpdate(UpdateList::Scaled);
}

void AE86Widget::SetBodyColor(eng::Color c) {
  if (!carTran) return;
  if (auto* sr = carTran->gameObject()->GetComponent<eng::SpriteRenderer>()) sr->color = c;
}

void AE86Widget::StopTweens() { WidgetTweens::StopAll(gameObject()); }

// ---- centre trigger ------------------------------------------------------------------

void CarCenterListener::Read(const eng::Fields& f) { f.Ref("ae86Widget", ae86Widget); }

void CarCenterListener::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!ae86Widget) ae86Widget = gameObject()->GetComponentInParent<AE86Widget>();
  if (!ae86Widget) return;
  if (LoadWidget* l = LoadBehind(other); l && other->gameObject()->name() == "checkIn")
    ae86Widget->anchLoad = l;
}
