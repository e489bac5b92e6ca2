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
#include <cmath>
#include <limits>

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

void Place(ShapeHull& h, const b2Vec2& p) {
  h.c[h.count++].v = p;
  h.extent = std::max({h.extent, std::fabs(p.x), std::fabs(p.y)});
}

}  // namespace

void HullOf(const b2Shape& s, int32 child, const b2Transform& xf, ShapeHull& h) {
  h.count = 0;
  h.extent = 0.0f;
  switch (s.GetType()) {
    case b2Shape::e_circle: {
      const auto& c = static_cast<const b2CircleShape&>(s);
      Place(h, b2Mul(xf, c.m_p));
      break;
    }
    case b2Shape::e_polygon: {
      const auto& p = static_cast<const b2PolygonShape&>(s);
      for (int32 i = 0; i < p.m_count; ++i) {
        Place(h, b2Mul(xf, p.m_vertices[i]));
        h.c[i].n = b2Mul(xf.q, p.m_normals[i]);
      }
      break;
    }
    default: {
      b2EdgeShape e;
      if (s.GetType() == b2Shape::e_chain) static_cast<const b2ChainShape&>(s).GetChildEdge(&e, child);
      else e = static_cast<const b2EdgeShape&>(s);
      Place(h, b2Mul(xf, e.m_vertex1));
      Place(h, b2Mul(xf, e.m_vertex2));
      b2Vec2 n = b2Cross(h.c[1].v - h.c[0].v, 1.0f);
      n.Normalize();
      h.c[0].n = n;
      break;
    }
  }
  h.radius = s.m_radius;
}

namespace {

/// The largest gap between the two cores along the normals of either (a segment counts
/// both sides of its line): more than zero, a lower bound of their distance; less than zero,
/// the cores overlap (those normals are every axis that can separate two such shapes).
/// Two points: their distance.
float Separation(const ShapeHull& a, const ShapeHull& b) {
  if (a.count == 1 && b.count == 1) return b2Distance(a.c[0].v, b.c[0].v);
  float best = -b2_maxFloat;
  auto along = [&best](const ShapeHull& from, const ShapeHull& to) {
    auto gap = [&to](const b2Vec2& n, const b2Vec2& at) {
      float g = b2_maxFloat;
      for (int j = 0; j < to.count; ++j) g = std::min(g, b2Dot(n, to.c[j].v - at));
      return g;
    };
    if (from.count == 2) {
      const ShapeHull::Corner& s = from.c[0];
      best = std::max({best, gap(s.n, s.v), gap(-s.n, s.v)});
    } else if (from.count > 2) {
      for (int i = 0; i < from.count; ++i) best = std::max(best, gap(from.c[i].n, from.c[i].v));
    }
  };
  along(a, b);
  along(b, a);
  return best;
}

/// The distance between two cores known to be apart. The nearest points of two convex
/// shapes that do not meet include a corner of one of them, so it is the least distance from
/// a corner of either to a side of the other (a segment has one side, a point none). In
/// double, so that its own rounding is nothing beside Box2D's.
double CoreDistance(const ShapeHull& a, const ShapeHull& b) {
  if (a.count == 1 && b.count == 1) return b2Distance(a.c[0].v, b.c[0].v);
  double best = std::numeric_limits<double>::infinity();
  auto cornersToSides = [&best](const ShapeHull& from, const ShapeHull& to) {
    const int sides = to.count == 2 ? 1 : to.count > 2 ? to.count : 0;
    for (int k = 0; k < sides; ++k) {
      const b2Vec2& s0 = to.c[k].v;
      const b2Vec2& s1 = to.c[k + 1 == to.count ? 0 : k + 1].v;
      const double ex = double(s1.x) - s0.x, ey = double(s1.y) - s0.y;
      const double len2 = ex * ex + ey * ey;
      for (int i = 0; i < from.count; ++i) {
        const double px = double(from.c[i].v.x) - s0.x, py = double(from.c[i].v.y) - s0.y;
        const double t = len2 > 0.0 ? std::clamp((px * ex + py * ey) / len2, 0.0, 1.0) : 0.0;
        const double dx = px - t * ex, dy = py - t * ey;
        best = std::min(best, dx * dx + dy * dy);
      }
    }
  };
  cornersToSides(a, b);
  cornersToSides(b, a);
  return std::sqrt(best);
}

enum class Verdict { Apart, Touching, Close };

/// Most candidates are plainly apart or plainly inside each other; the separation of the
/// cores says so for less than Box2D's overlap test costs, and where it cannot (cores apart
/// but nearer than their separation shows, or skins meeting) their true distance does. Only
/// a pair within a margin of touching (their skins, plus many times the rounding error of
/// either computation at these coordinates) is Close, left to that test, which decides as
/// Box2D's contact would.
Verdict Settle(const ShapeHull& ha, const ShapeHull& hb) {
  const float margin = 1e-4f + 1e-5f * std::max(ha.extent, hb.extent);
  const float skins = ha.radius + hb.radius;
  const float gap = Separation(ha, hb);
  if (gap > skins + margin) return Verdict::Apart;
  if (gap < -margin) return Verdict::Touching;
  if (gap > margin) {  // the cores are plainly apart
    const double d = CoreDistance(ha, hb);
    if (d > double(skins) + margin) return Verdict::Apart;
    if (d < double(skins) - margin) return Verdict::Touching;
  }
  return Verdict::Close;
}

/// Box2D's overlap test, with the shapes in the order its contact would name them.
bool Overlap(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b,
             int32 childB, const b2Transform& xfB) {
  if (NamingRank(b.GetType()) > NamingRank(a.GetType()))
    return b2TestOverlap(&b, childB, &a, childA, xfB, xfA);
  return b2TestOverlap(&a, childA, &b, childB, xfA, xfB);
}

// Box2D calls shapes touching a hair before their boxes meet (its overlap test allows
// 10 * b2_epsilon); boxes grown by this much never miss such a pair.
constexpr float BOX_MARGIN = b2_linearSlop;
// How far around its probes a body looks into the tree, and how many steps of its last
// move further ahead (up to a limit): a car moves about 0.2 a step, mostly straight on, so
// the list serves for about ten steps of driving.
constexpr float NEAR_REACH = 0.5f;
constexpr float NEAR_STEPS_AHEAD = 8.0f;
constexpr float NEAR_AHEAD_MAX = 3.0f;

}  // namespace

bool ShapesTouch(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b,
                 int32 childB, const b2Transform& xfB) {
  ShapeHull ha, hb;
  HullOf(a, childA, xfA, ha);
  HullOf(b, childB, xfB, hb);
  const Verdict v = Settle(ha, hb);
  if (v != Verdict::Close) return v == Verdict::Touching;
  return Overlap(a, childA, xfA, b, childB, xfB);
}

const b2Shape& PhysicsWorld::Probe::shape() const {
  return isCircle ? static_cast<const b2Shape&>(circle) : static_cast<const b2Shape&>(polygon);
}

void PhysicsWorld::AddProbe(int slot, const b2Shape& shape) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  r.probe = true;
  Probe p;
  p.body = r.b2;
  p.slot = slot;
  p.id = r.id;
  p.trigger = r.trigger;
  p.isCircle = shape.GetType() == b2Shape::e_circle;
  if (p.isCircle) {
    p.circle = static_cast<const b2CircleShape&>(shape);
    p.local.count = 1;
    p.local.c[0].v = p.circle.m_p;
  } else {
    p.polygon = static_cast<const b2PolygonShape&>(shape);
    p.local.count = p.polygon.m_count;
    for (int32 i = 0; i < p.polygon.m_count; ++i)
      p.local.c[i] = {p.polygon.m_vertices[i], p.polygon.m_normals[i]};
  }
  p.local.radius = shape.m_radius;
  probes_.push_back(p);
  // Pairs it was already part of (as a fixture before) are counted by the probes now.
  for (Pair& q : pairs_)
    if (!q.dead && (q.a == slot || q.b == slot)) q.probed = true;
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
  for (Pair& p : pairs_) {
    if (p.dead || (p.a != slot && p.b != slot)) continue;
    p.count = 0;
    p.probed = colliders_[static_cast<size_t>(p.a == slot ? p.b : p.a)].probe;
  }
}

void PhysicsWorld::ProbeTouches(int a, uint32_t idA, int b, uint32_t idB) {
  Pair& p = PairOf(a, idA, b, idB);
  ++p.count;
  p.touched = true;
}

void PhysicsWorld::FindNear(BodyRec& b, const b2AABB& box) {
  // Grown beyond the probes, most in the way the body last moved, so that the list serves
  // for a few steps. Any box serves for as long as it holds the probes' boxes.
  const b2Vec2 reach(NEAR_REACH, NEAR_REACH);
  b2Vec2 ahead = NEAR_STEPS_AHEAD * b.lastMove;
  if (const float len = ahead.Length(); len > NEAR_AHEAD_MAX) ahead *= NEAR_AHEAD_MAX / len;
  b.nearBox.lowerBound = box.lowerBound - reach + b2Min(ahead, b2Vec2_zero);
  b.nearBox.upperBound = box.upperBound + reach + b2Max(ahead, b2Vec2_zero);
  b.nearStamp = treeStamp_;
  b.nearBoxes.clear();
  b.near.clear();
  struct Query {
    PhysicsWorld* world;
    const b2BroadPhase* broadPhase;
    BodyRec* body;
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(broadPhase->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      if (f->GetBody() == body->b2) return true;  // shapes of one body never touch
      int slot = world->SlotOf(f);
      if (slot < 0) return true;
      const ColliderRec& r = world->colliders_[static_cast<size_t>(slot)];
      if (!r.c) return true;
      // A change of the piece's trigger flag rebuilds its fixture, which moves the tree's
      // stamp: the copy here stays true for as long as the list is used.
      body->nearBoxes.push_back(NearBox{proxy->aabb, r.trigger});
      body->near.emplace_back();
      Near& n = body->near.back();
      n.slot = slot;
      n.id = r.id;
      n.fixture = f;
      n.child = proxy->childIndex;
      HullOf(*f->GetShape(), n.child, f->GetBody()->GetTransform(), n.hull);
      return true;
    }
  };
  const b2BroadPhase& broadPhase = world_->GetContactManager().m_broadPhase;
  Query query{this, &broadPhase, &b};
  broadPhase.Query(&query, b.nearBox);
}

void PhysicsWorld::PlaceProbe(const Probe& p, const b2Transform& xf, ShapeHull& h) {
  // Corner for corner as HullOf places the probe's shape.
  h.count = 0;
  h.extent = 0.0f;
  h.radius = p.local.radius;
  for (int i = 0; i < p.local.count; ++i) {
    Place(h, b2Mul(xf, p.local.c[i].v));
    if (!p.isCircle) h.c[i].n = b2Mul(xf.q, p.local.c[i].n);
  }
}

void PhysicsWorld::BoxProbe(Probe& p) const {
  // What the shape's own ComputeAABB gives where its body is now, grown by the margin.
  const b2Transform& xf = p.body->GetTransform();
  b2Vec2 lower(b2_maxFloat, b2_maxFloat), upper(-b2_maxFloat, -b2_maxFloat);
  for (int i = 0; i < p.local.count; ++i) {
    b2Vec2 v = b2Mul(xf, p.local.c[i].v);
    lower = b2Min(lower, v);
    upper = b2Max(upper, v);
  }
  const b2Vec2 skin(p.local.radius, p.local.radius), margin(BOX_MARGIN, BOX_MARGIN);
  p.box.lowerBound = lower - skin;
  p.box.upperBound = upper + skin;
  p.box.lowerBound -= margin;
  p.box.upperBound += margin;
}

void PhysicsWorld::TestProbes() {
  if (probes_.empty()) return;
  // Every probe pair is counted afresh: the pieces touching now.
  for (Pair& p : pairs_)
    if (p.probed && !p.dead) p.count = 0;

  // Each probe's box where it is now. Its placed shape is worked out where it is tested, from
  // its own few corners, rather than kept: that is less to read in a cold frame than a copy.
  for (Probe& p : probes_) BoxProbe(p);

  // Against the tree: each body's probes look through what the tree holds near the body.
  ShapeHull hull;
  for (BodyRec& b : bodies_) {
    if (!b.rb || !b.b2) continue;
    bool any = false;
    b2AABB all{b2Vec2_zero, b2Vec2_zero};  // set by the first probe of the body
    for (const Probe& p : probes_) {
      if (p.body != b.b2) continue;
      if (any) all.Combine(p.box);
      else all = p.box;
      any = true;
    }
    if (!any) continue;
    if (b.nearStamp != treeStamp_ || !b.nearBox.Contains(all)) FindNear(b, all);
    const b2Transform& xf = b.b2->GetTransform();
    for (const Probe& p : probes_) {
      if (p.body != b.b2) continue;
      bool placed = false;
      for (size_t i = 0; i < b.nearBoxes.size(); ++i) {
        const NearBox& nb = b.nearBoxes[i];
        if (!(p.trigger || nb.trigger) || !b2TestOverlap(p.box, nb.box)) continue;
        if (!placed) PlaceProbe(p, xf, hull);
        placed = true;
        const Near& n = b.near[i];
        Verdict v = Settle(hull, n.hull);
        if (v == Verdict::Close)
          v = Overlap(p.shape(), 0, xf, *n.fixture->GetShape(), n.child,
                      n.fixture->GetBody()->GetTransform())
                  ? Verdict::Touching
                  : Verdict::Apart;
        if (v == Verdict::Touching) ProbeTouches(p.slot, p.id, n.slot, n.id);
      }
    }
  }

  // Against each other.
  ShapeHull other;
  for (size_t i = 0; i < probes_.size(); ++i) {
    const Probe& p = probes_[i];
    for (size_t j = i + 1; j < probes_.size(); ++j) {
      const Probe& q = probes_[j];
      if (q.body == p.body || !(p.trigger || q.trigger) || !b2TestOverlap(p.box, q.box)) continue;
      const b2Transform& xfP = p.body->GetTransform();
      const b2Transform& xfQ = q.body->GetTransform();
      PlaceProbe(p, xfP, hull);
      PlaceProbe(q, xfQ, other);
      Verdict v = Settle(hull, other);
      if (v == Verdict::Close)
        v = Overlap(p.shape(), 0, xfP, q.shape(), 0, xfQ) ? Verdict::Touching : Verdict::Apart;
      if (v == Verdict::Touching) ProbeTouches(p.slot, p.id, q.slot, q.id);
    }
  }
}

}  // namespace eng
