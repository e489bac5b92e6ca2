// The physics world's probes: circles on bodies, tested after each Box2D step against the
// broad phase's tree and against each other, instead of being fixtures that Box2D re-inserts
// into its tree every time their body moves.
//
// A probe touches exactly what its fixture would have touched. Box2D keeps a contact for
// every pair of fixtures whose fattened boxes overlap, and calls a sensor contact touching
// when b2TestOverlap says so; a shape the probe touches always lies inside those boxes, so
// querying the tree with the probe's own box finds every such shape, and the same test on
// the same shapes and placements (in the order Box2D's contact would name them) decides.

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

b2CircleShape ProbeShape(const b2Vec2& centre, float radius) {
  b2CircleShape circle;
  circle.m_p = centre;
  circle.m_radius = radius;
  return circle;
}

}  // namespace

void PhysicsWorld::DropProbe(int slot) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  r.probe = false;
  probes_.erase(std::remove(probes_.begin(), probes_.end(), slot), probes_.end());
  // Its pieces stop touching, as a destroyed fixture's contacts end.
  for (Pair& p : pairs_)
    if (!p.dead && (p.a == slot || p.b == slot)) p.count = 0;
}

void PhysicsWorld::ProbeTouches(int a, int b) {
  Pair& p = PairOf(a, b);
  ++p.count;
  p.touched = true;
}

void PhysicsWorld::TestProbes() {
  if (probes_.empty()) return;
  // Every probe pair is counted afresh: the pieces touching now.
  for (Pair& p : pairs_) {
    if (p.dead) continue;
    if (colliders_[static_cast<size_t>(p.a)].probe || colliders_[static_cast<size_t>(p.b)].probe)
      p.count = 0;
  }

  struct Query {
    PhysicsWorld* world;
    const b2BroadPhase* broadPhase;
    int slot;
    const b2Body* body;
    const b2CircleShape* circle;
    const b2Transform* xf;
    bool trigger;

    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      const b2Body* otherBody = f->GetBody();
      if (otherBody == body) return true;  // shapes of one body never touch
      int other = world->SlotOf(f);
      if (other < 0) return true;
      const ColliderRec& o = world->colliders_[static_cast<size_t>(other)];
      if (!o.c || !(trigger || o.trigger)) return true;
      // Box2D's contact names the circle second against every other kind of shape.
      const b2Shape* shape = f->GetShape();
      bool touching =
          shape->GetType() == b2Shape::e_circle
              ? b2TestOverlap(circle, 0, shape, proxy->childIndex, *xf, otherBody->GetTransform())
              : b2TestOverlap(shape, proxy->childIndex, circle, 0, otherBody->GetTransform(), *xf);
      if (touching) world->ProbeTouches(slot, other);
      return true;
    }
  };

  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  for (size_t i = 0; i < probes_.size(); ++i) {
    const int slot = probes_[i];
    const ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    const b2CircleShape circle = ProbeShape(r.probeCentre, r.probeRadius);
    const b2Transform& xf = r.b2->GetTransform();
    b2AABB box;
    circle.ComputeAABB(&box, xf, 0);
    Query query{this, &broadPhase, slot, r.b2, &circle, &xf, r.trigger};
    broadPhase.Query(&query, box);

    for (size_t j = i + 1; j < probes_.size(); ++j) {
      const int otherSlot = probes_[j];
      const ColliderRec& o = colliders_[static_cast<size_t>(otherSlot)];
      if (o.b2 == r.b2 || !(r.trigger || o.trigger)) continue;
      const b2CircleShape otherCircle = ProbeShape(o.probeCentre, o.probeRadius);
      if (b2TestOverlap(&circle, 0, &otherCircle, 0, xf, o.b2->GetTransform()))
        ProbeTouches(slot, otherSlot);
    }
  }
}

}  // namespace eng
