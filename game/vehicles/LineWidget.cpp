/*
 * Draws the rope between a car and the post it holds. SwitchHold stores the post and shows the two
 * sprites; while a post is stored, InvokeUpdate moves, stretches and turns them to span the gap.
 * Letting go or being disabled drops the post, which ends that work.
 */
#include "game/vehicles/LineWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"
#include "game/utils/utils.h"
#include "game/vehicles/AE86Widget.h"
#include "game/vehicles/TowingWidget.h"

ZORVAN_COMPONENT(LineWidget);

void LineWidget::Read(const eng::Fields& f) {
  f.Ref("spLine", spLine);
  f.Ref("spShadow", spShadow);
}

void LineWidget::OnEnable() {
  car = nullptr;
  RegisterUpdate(UpdateList::Scaled);
}

void LineWidget::OnDisable() {
  car = nullptr;
  holdTowing = nullptr;
  UnregisterUpdate(UpdateList::Scaled);
}

void LineWidget::SwitchHold(TowingWidget* towing, bool isHold, eng::Color color) {
  isInHold = isHold;
  auto show = [this](bool on) {
    if (spLine) spLine->gameObject()->SetActive(on);
    if (spShadow) spShadow->gameObject()->SetActive(on);
  };
  if (!isHold) {
    holdTowing = nullptr;
    show(false);
    return;
  }
  // A rope already on a post keeps that post and its colour until it is let go, so LockTowing can
  // call this repeatedly.
  if (holdTowing) return;
  holdTowing = towing;
  show(true);
  eng::GameObject* p = gameObject()->parent();
  car = p ? p->GetComponentInParent<AE86Widget>() : nullptr;
  bool player = car && !car->byControl;
  if (spLine) spLine->color = player ? color : eng::Color{0.5f, 0.5f, 0.5f, 1.0f};
  if (spShadow) spShadow->color = {0.0f, 0.0f, 0.0f, color.a * 0.328125f};
}

void LineWidget::InvokeUpdate(float tim) {
  (void)tim;
  if (!holdTowing) return;
  eng::Transform& t = transform();
  eng::Vec2 s = t.position().xy();
  if (car && car->carTran) {
    eng::Transform* body = car->carTran;
    // Undoes the body's own offset in body space, so the rope's start swings with the slip angle.
    eng::Vec3 lp = body->localPosition();
    s = body->TransformPoint({-lp.x, -lp.y});
  }
  float z = t.position().z;
  // Moved first, because the length and angle below are measured from here to the post.
  t.SetPosition({s.x, s.y, z});
  eng::Vec3 d = holdTowing->transform().position() - t.position();
  float h = utils::xAxleVTD(d.xy());
  eng::Vec2 size{d.Length(), 0.2f};
  if (spLine) spLine->size = size;
  if (spShadow) spShadow->size = size;
  t.SetEulerAngles({0.0f, 0.0f, h});
  if (spShadow) {
    eng::Vec3 rp = t.position();
    // Set in world space after the turn, so the shadow drops straight down rather than across the
    // rope.
    spShadow->transform().SetPosition({rp.x, rp.y - 0.15f, rp.z + 0.01f});
    spShadow->transform().SetEulerAngles(t.eulerAngles());
  }
}

void LineWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) {
    eng::Scene::Current().Destroy(gameObject());
    return;
  }
  if (GameDrift::main) GameDrift::main->RecycleLine(this);
}
