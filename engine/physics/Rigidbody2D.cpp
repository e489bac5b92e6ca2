/*
 * Reads and writes the pose straight through the object's transform and keeps no copy of it here.
 * The physics world is called on enable, disable, teleport and destruction.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

ZORVAN_COMPONENT(Rigidbody2D);

Rigidbody2D::~Rigidbody2D() {
  // A body that holds no record has slot_ at -1 and skips the call.
  if (slot_ >= 0) PhysicsWorld::Get().RemoveBody(this);
}

Vec2 Rigidbody2D::position() const { return transform().position().xy(); }

float Rigidbody2D::rotation() const { return transform().rotationZ(); }

void Rigidbody2D::SetPosition(Vec2 worldPos) {
  Transform& t = transform();
  t.SetPosition({worldPos.x, worldPos.y, t.position().z});
}

void Rigidbody2D::SetRotation(float degrees) {
  Transform& t = transform();
  Vec3 e = t.eulerAngles();
  t.SetEulerAngles({e.x, e.y, degrees});
}

void Rigidbody2D::Teleport(Vec2 worldPos) {
  // The transform is set first, so the world is told once the new placement is in force.
  SetPosition(worldPos);
  PhysicsWorld::Get().TeleportBody(this);
}

void Rigidbody2D::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody2D::OnDisable() { PhysicsWorld::Get().RemoveBody(this); }

}  // namespace eng
