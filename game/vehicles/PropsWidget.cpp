/*
 * Applies a track pickup's effect to the cars that touch it. PropsListener hands each contact up
 * to OnPropsTrigger, which finds the car, skips it if alreadyDoneList holds it, and acts by mType.
 * OnEnable empties that list and restores image and scale, so a pickup can be used again after
 * Clear or ScaleOut.
 */
#include "game/vehicles/PropsWidget.h"

#include <algorithm>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/resources/Fields.h"
#include "game/persistence/GameUser.h"
#include "game/race/RaceSfx.h"
#include "game/race/StarFlight.h"
#include "game/race/WidgetTweens.h"
#include "game/track/Res.h"
#include "game/vehicles/AE86Widget.h"

ZORVAN_COMPONENT(PropsWidget);
ZORVAN_COMPONENT(PropsListener);

void PropsWidget::Read(const eng::Fields& f) {
  f.Get("prefabPath", prefabPath);
  f.Ref("imgGo", imgGo);
  f.Ref("effectGo", effectGo);
  f.Get("mType", mType);
}

void PropsWidget::OnEnable() {
  if (effectGo) effectGo->SetActive(false);
  if (imgGo) imgGo->SetActive(true);
  // Stopped before the scale is reset below, or a ScaleOut still running would go on shrinking the
  // pickup.
  WidgetTweens::StopAll(gameObject());
  alreadyDoneList.clear();
  // Room for every car of a race, so taking a pickup allocates nothing.
  alreadyDoneList.reserve(8);
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void PropsWidget::OnPropsTrigger(eng::Collider2D* other) {
  AE86Widget* c = other ? other->gameObject()->GetComponentInParent<AE86Widget>() : nullptr;
  if (!c) return;
  if (std::find(alreadyDoneList.begin(), alreadyDoneList.end(), c) != alreadyDoneList.end()) return;
  switch (mType) {
    case SPEEDUP:
      alreadyDoneList.push_back(c);
      c->DoubleSpeed();
      break;
    case STAR:
      // Leaves before the car is listed or the image hidden, so the star stays there for the
      // player.
      if (c->byControl) return;
      alreadyDoneList.push_back(c);
      Clear(false);
      // Written by the next save of the profile (the race's end), not here: a save per star
      // would write the whole profile mid-drift.
      GameUser::Instance().AddStars(1);
      RaceSfx::Play(Res::SFX_GOLD, true, 0.1f);
      if (StarFlight* flight = StarFlight::listener()) flight->FlyPickedStar(transform().position());
      break;
    case LEVELUP:
      alreadyDoneList.push_back(c);
      c->UpdateSpeedLevel();
      c->DoubleSpeed();
      if (!c->byControl && effectGo) effectGo->SetActive(true);
      break;
    case FINISH:
      alreadyDoneList.push_back(c);
      c->EndToStop();
      break;
  }
}

void PropsWidget::Clear(bool isRemove) {
  // Only the image goes; the object stays active. A further contact by the player is stopped by
  // alreadyDoneList, not by this.
  if (imgGo) imgGo->SetActive(false);
  if (isRemove) eng::Scene::Current().Destroy(gameObject());
}

void PropsWidget::ScaleOut() {
  WidgetTweens::StopAll(gameObject());
  // Shrinking starts from full size even if an earlier tween was cut off halfway.
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  WidgetTweens::ScaleTo(gameObject(), 0.0f, 0.12f, 0.0f, WidgetTweens::Ease::InSine);
}

void PropsWidget::InitFromOther(PropsWidget* pre) {
  if (!pre) return;
  gameObject()->SetParent(pre->gameObject()->parent(), false);
  gameObject()->SetName(pre->gameObject()->name());
  CopyTran(transform(), pre->transform());
}

void PropsListener::OnTriggerEnter2D(eng::Collider2D* other) {
  // A contact with no PropsWidget above this object is ignored.
  if (auto* p = gameObject()->GetComponentInParent<PropsWidget>()) p->OnPropsTrigger(other);
}
