/*
 * Moves race objects together with their physics bodies, puts their step on one of the driver's
 * two update lists, and forwards child trigger contacts to an owning Widget. The list calls go
 * through GameDrift::main and do nothing while there is no driver.
 */
#include "game/race/Widget.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Fields.h"
#include "game/race/GameDrift.h"

ZORVAN_COMPONENT(WidgetCollisionListener);
ZORVAN_COMPONENT(BkgWidget);
ZORVAN_COMPONENT(SegmentBuilder);

void Widget::UpdatePosition(eng::Vec3 newPos, bool teleport) {
  transform().SetPosition(newPos);
  for (eng::Rigidbody2D* body : rigidebodys) {
    if (!body) continue;
    // Read after the root has moved, so a child body keeps its offset: with the root at x 10 and
    // an unrotated, unscaled child 1 to the right, the body goes to 11.
    eng::Vec2 p = body->gameObject()->transform().position().xy();
    if (teleport)
      body->Teleport(p);
    else
      body->SetPosition(p);
  }
}

void Widget::CopyTran(eng::Transform& l, const eng::Transform& r) {
  l.SetLocalPosition(r.localPosition());
  l.SetLocalEulerAngles(r.localEulerAngles());
  l.SetLocalScale(r.localScale());
}

void Widget::GatherRigidbodies() {
  rigidebodys.clear();
  gameObject()->GetComponentsInChildren<eng::Rigidbody2D>(rigidebodys, false);
}

// The list does not reject duplicates: registering twice steps the object twice per walk and needs
// two removals.
void Widget::RegisterUpdate(UpdateList list) {
  GameDrift* d = GameDrift::main;
  if (!d) return;
  (list == UpdateList::Scaled ? d->onInvokeScaleUpdate : d->onInvokeUnscaleUpdate)
      .Add(SelfUpdate());
}

// Takes off one entry, and must name the list used when registering, since the other list is not
// searched.
void Widget::UnregisterUpdate(UpdateList list) {
  GameDrift* d = GameDrift::main;
  if (!d) return;
  (list == UpdateList::Scaled ? d->onInvokeScaleUpdate : d->onInvokeUnscaleUpdate)
      .Remove(SelfUpdate());
}

void WidgetCollisionListener::OnTriggerEnter2D(eng::Collider2D* other) {
  if (listenerClass) listenerClass->OnTriggerEnter2D(other);
}
void WidgetCollisionListener::OnTriggerStay2D(eng::Collider2D* other) {
  if (listenerClass) listenerClass->OnTriggerStay2D(other);
}
void WidgetCollisionListener::OnTriggerExit2D(eng::Collider2D* other) {
  if (listenerClass) listenerClass->OnTriggerExit2D(other);
}
void WidgetCollisionListener::Read(const eng::Fields& f) { f.Ref("listenerClass", listenerClass); }

void SegmentBuilder::Read(const eng::Fields& f) { f.Get("selectIndex", selectIndex); }
