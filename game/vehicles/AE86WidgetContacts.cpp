// The car's contacts: road pieces, edges, other cars and the centre trigger.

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

namespace {
LoadWidget* LoadBehind(eng::Collider2D* k) {
  return k ? k->gameObject()->GetComponentInParent<LoadWidget>() : nullptr;
}
AE86Widget* CarBehind(eng::Collider2D* k) {
  return k ? k->gameObject()->GetComponentInParent<AE86Widget>() : nullptr;
}
bool Contains(const std::vector<LoadWidget*>& v, const LoadWidget* l) {
  return std::find(v.begin(), v.end(), l) != v.end();
}
}  // namespace

using namespace ae86;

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
      PlaceMarker(l->carBeLow);
      if (byControl) {
        AiCheckIn();
        return;
      }
      // The hold prompt waits until holding now would hook well and the post is in view.
      if (!l->isStraight && ProfileGuideStep() < 2) guideLoad = l;
    } else if (name == "checkOut") {
      if (!l->isStraight && race && towingIndex >= 0 &&
          towingIndex < static_cast<int>(race->mTowings.size()) &&
          l->mTowing == race->mTowings[static_cast<size_t>(towingIndex)]) {
        if (!byControl) {
          l->mTowing->SwitchActive(false);
          RaceHud* hud = Hud();
          if (hud && hud->GuideStep() == 1) {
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
  // Told every step for every piece a car touches. Cars move with bodies and the road is
  // fixed, so the body flag tells them apart; of the road only an edge matters while
  // touching, and its name says so before the road piece above it is looked up.
  if (other->movesWithBody()) {
    TouchCar(other);
    return;
  }
  if (other->gameObject()->name() != "edge") return;
  if (LoadWidget* l = LoadBehind(other)) EdgeCheck(l);
  else TouchCar(other);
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
    // A wreck in the finish slow motion ends the run as a crash; the slow motion's own end
    // must not report a finish later.
    StopRoutine(FINISH_ROUTINE);
    if (GameDrift::main) GameDrift::main->GameFinish(false);
  }
  BlinkToOver();
}

// ---- centre trigger ------------------------------------------------------------------

void CarCenterListener::Read(const eng::Fields& f) { f.Ref("ae86Widget", ae86Widget); }

void CarCenterListener::OnTriggerEnter2D(eng::Collider2D* other) {
  if (!ae86Widget) ae86Widget = gameObject()->GetComponentInParent<AE86Widget>();
  if (!ae86Widget) return;
  if (LoadWidget* l = LoadBehind(other); l && other->gameObject()->name() == "checkIn")
    ae86Widget->anchLoad = l;
}
