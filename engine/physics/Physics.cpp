/*
 * Forwards the public physics calls to the one PhysicsWorld, keeping Box2D out of the public
 * header.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/PhysicsWorld.h"

namespace eng {

// A zero, negative or NaN dt steps nothing and sets lastSubSteps to 0.
void Physics::Step(float scaledDt) { PhysicsWorld::Get().Step(scaledDt); }
void Physics::Reset() { PhysicsWorld::Get().Reset(); }
void Physics::SetTeleportDistance(float distance) {
  PhysicsWorld::Get().teleportDistance = distance;
}
float Physics::teleportDistance() { return PhysicsWorld::Get().teleportDistance; }
int Physics::lastSubSteps() { return PhysicsWorld::Get().lastSubSteps; }
size_t Physics::colliderCount() { return PhysicsWorld::Get().colliderCount(); }
size_t Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }
// Walks the pair list on each call.
size_t Physics::contactCount() { return PhysicsWorld::Get().contactCount(); }

}  // namespace eng
