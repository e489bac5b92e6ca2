/*
 * Chooses which image a post shows from two flags, isActive and isHold. SwitchActive and
 * SwitchHold each set their own flag and check the other before showing the inactive image, so it
 * appears only when both are false, in whichever order they were cleared.
 */
#include "game/vehicles/TowingWidget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/resources/Fields.h"
#include "game/race/WidgetTweens.h"

ZORVAN_COMPONENT(TowingWidget);

namespace {
void Show(eng::GameObject* g, bool on) {
  if (g) g->SetActive(on);
}
bool Shown(eng::GameObject* g) { return g && g->activeSelf(); }
}  // namespace

void TowingWidget::Read(const eng::Fields& f) {
  f.Get("isClockwise", isClockwise);
  f.Ref("imgTop", imgTop);
  f.Ref("imgActive", imgActive);
  f.Ref("imgDeactive", imgDeactive);
}

void TowingWidget::OnEnable() {
  eng::Vec3 p = transform().localPosition();
  transform().SetLocalPosition({p.x, p.y, 0.0f});
  isHold = false;
  WidgetTweens::StopAll(gameObject());
  transform().SetLocalScale({1.0f, 1.0f, 1.0f});
  SwitchActive(true);
}

void TowingWidget::SwitchActive(bool newActive) {
  isActive = newActive;
  if (newActive) {
    Show(imgActive, true);
    Show(imgTop, false);
    Show(imgDeactive, false);
    return;
  }
  // A held post keeps its highlight; SwitchHold(false) brings the inactive image later.
  if (isHold) return;
  Show(imgActive, false);
  Show(imgTop, false);
  Show(imgDeactive, true);
}

void TowingWidget::SwitchHold(bool newHold) {
  isHold = newHold;
  if (newHold) {
    // Already highlighted, so a repeated hook does not pop it again.
    if (Shown(imgTop)) return;
    Show(imgTop, true);
    ScaleOut();
    return;
  }
  // A post let go while still active keeps its highlight until SwitchActive changes it.
  if (isActive) return;
  Show(imgActive, false);
  Show(imgTop, false);
  Show(imgDeactive, true);
}

void TowingWidget::ScaleOut() { WidgetTweens::Pop(gameObject()); }

void TowingWidget::Clear(bool isRemove) {
  gameObject()->SetActive(false);
  if (isRemove) eng::Scene::Current().Destroy(gameObject());
}
