// The physics world's probes: boxes and circles on bodies, tested after each Box2D step
// against the broad phase's tree and against each other, instead of being fixtures that Box2D
// takes out of its tree and puts back every time their body moves.
//
// A probe touches exactly what its fixture would have touched. Box2D keeps a contact for
// every pair of fixtures whose fattened boxes overlap, and calls a sensor contact touching
// when b2TestOverlap says so; a shape the probe touches always lies inside those boxes, so
// querying the tree with the probe's own box finds every such shape, and the same test on
// the same shapes and placements, with the shapes in the order Box2D's contact names them,
// decides.

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/physics/PhysicsWorld.h"

namespace eng {

namespace {

// Box2D's contact for two kinds of shape names them in a fixed order: a chain or an edge
// before a polygon or a circle, a polygon before a circle. (Two of a kind go in either order;
// the overlap test gives the same answer both ways.)
int NamingRank(b2Shape::Type t) {
  switch (t) {
    case b2Shape::e_circle: return 0;
    case b2Shape::e_polygon: return 1;
    default: return 2;  // edges and chains
  }
}

bool Touching(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b,
              int32 childB, const b2Transform& xfB) {
  if (NamingRank(b.GetType()) > NamingRank(a.GetType()))
    return b2TestOverlap(&b, childB, &a, childA, xfB, xfA);
  return b2TestOverlap(&a, childA, &b, childB, xfA, xfB);
}

// Box2D calls shapes touching a hair before their boxes meet (its overlap test allows
// 10 * b2_epsilon); boxes grown by this much never miss such a pair.
constexpr float BOX_MARGIN = b2_linearSlop;

}  // namespace

const b2Shape& PhysicsWorld::Probe::shape() const {
  return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
}

void PhysicsWorld::AddProbe(int slot, const b2Shape& shape) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  r.probe = true;
  Probe p;
  p.slot = slot;
  p.isCircle = shape.GetType() == b2Shape::e_circle;
  if (p.isCircle) p.circle = static_cast<const b2CircleShape&>(shape);
  else p.polygon = static_cast<const b2PolygonShape&>(shape);
  probes_.push_back(p);
}

const PhysicsWorld::Probe* PhysicsWorld::ProbeOf(int slot) const {
  for (const Probe& p : probes_)
    if (p.slot == slot) return &p;
  return nullptr;
}

void PhysicsWorld::DropProbe(int slot) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  r.probe = false;
  probes_.erase(std::remove_if(probes_.begin(), probes_.end(),
                               [slot](const Probe& p) { return p.slot == slot; }),
                probes_.end());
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
    const b2Shape* shape;
    const b2Transform* xf;
    b2AABB box;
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
      if (!b2TestOverlap(box, proxy->aabb)) return true;  // the tree keeps a fattened box
      if (Touching(*shape, 0, *xf, *f->GetShape(), proxy->childIndex, otherBody->GetTransform()))
        world->ProbeTouches(slot, other);
      return true;
    }
  };

  // Each probe's box where it is now, grown by the margin.
  const b2Vec2 margin(BOX_MARGIN, BOX_MARGIN);
  for (Probe& p : probes_) {
    p.shape().ComputeAABB(&p.box, colliders_[static_cast<size_t>(p.slot)].b2->GetTransform(), 0);
    p.box.lowerBound -= margin;
    p.box.upperBound += margin;
  }

  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  for (size_t i = 0; i < probes_.size(); ++i) {
    const Probe& p = probes_[i];
    const ColliderRec& r = colliders_[static_cast<size_t>(p.slot)];
    const b2Shape& shape = p.shape();
    const b2Transform& xf = r.b2->GetTransform();
    Query query{this, &broadPhase, p.slot, r.b2, &shape, &xf, p.box, r.trigger};
    broadPhase.Query(&query, p.box);

    for (size_t j = i + 1; j < probes_.size(); ++j) {
      const Probe& q = probes_[j];
      const ColliderRec& o = colliders_[static_cast<size_t>(q.slot)];
      if (o.b2 == r.b2 || !(r.trigger || o.trigger) || !b2TestOverlap(p.box, q.box)) continue;
      if (Touching(shape, 0, xf, q.shape(), 0, o.b2->GetTransform())) ProbeTouches(p.slot, q.slot);
    }
  }
}

}  // namespace eng
