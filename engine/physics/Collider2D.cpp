/*
 * Ties a collider to the physics world: enabling registers it, disabling removes it, and a setter
 * that changes a value queues a rebuild. The world writes slot_ and parked_, which index its own
 * records.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Fields.h"

namespace eng {

Collider2D::~Collider2D() {
  // Normally gone already (OnDisable runs before destruction); never call back from here.
  if (slot_ >= 0) PhysicsWorld::Get().RemoveCollider(this, false);
  // Checked apart from slot_: a disabled collider has slot_ -1 yet may still have a kept body
  // whose record points here.
  if (parked_ >= 0) PhysicsWorld::Get().DropParked(this);
}

void Collider2D::SetIsTrigger(bool value) {
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider2D::SetOffset(Vec2 value) {
  if (offset_ == value) return;
  offset_ = value;
  ShapeChanged();
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
  for (GameObject* g = gameObject(); g; g = g->parent())
    for (const auto& comp : g->components())
      if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get()); rb && rb->isActiveAndEnabled())
        return rb;
  return nullptr;
}

void Collider2D::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

// Passing true delivers the exits at once and lets the world keep the body for reuse.
void Collider2D::OnDisable() { PhysicsWorld::Get().RemoveCollider(this, true); }

void Collider2D::ShapeChanged() { PhysicsWorld::Get().ColliderChanged(this); }

void Collider2D::Read(const Fields& fields) {
  bool trigger = isTrigger_;
  fields.Get("isTrigger", trigger);
  SetIsTrigger(trigger);
  Vec2 off = offset_;
  fields.Get("offset", off);
  SetOffset(off);
}

}  // namespace eng
