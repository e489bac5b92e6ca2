// The physics world's shapes: Box2D fixtures built from the colliders, kept in step with
// the objects they hang from (watch chains), and bodies swept to where their objects went.

#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {

// The smallest path a sub-step covers, so that a body of a thin shape (an edge on a body)
// does not ask for an unbounded number of sub-steps.
constexpr float MIN_SWEEP_STEP = 0.02f;
// Box2D welds polygon corners closer than half its linear slop; smaller boxes are skipped.
constexpr float MIN_BOX_SIDE = 2.0f * b2_linearSlop;
constexpr float MIN_RADIUS = 0.5f * b2_linearSlop;

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

/// The 2D part of an object's world placement, read once for many points.
struct Frame {
  Vec2 origin, ax, ay;  // world images of (0,0) and of the unit axes, minus the origin
  explicit Frame(const Transform& t) {
    origin = t.TransformPoint({0.0f, 0.0f});
    ax = t.TransformPoint({1.0f, 0.0f}) - origin;
    ay = t.TransformPoint({0.0f, 1.0f}) - origin;
  }
  Vec2 Apply(Vec2 p) const { return origin + ax * p.x + ay * p.y; }
};

/// From world coordinates into a body frame (position and rotation, no scale).
struct BodyFrame {
  Vec2 pos;
  float cs, sn;
  BodyFrame(Vec2 p, float deg) : pos(p) {
    float r = deg * Mathf::Deg2Rad;
    cs = std::cos(r);
    sn = std::sin(r);
  }
  b2Vec2 ToLocal(Vec2 w) const {
    Vec2 d = w - pos;
    return {cs * d.x + sn * d.y, -sn * d.x + cs * d.y};
  }
};

bool SameVec(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

}  // namespace

void PhysicsWorld::DestroyShape(int slot) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  if (r.probe) DropProbe(slot);
  if (r.fixture && r.b2) {
    TreeChanged();
    r.b2->DestroyFixture(r.fixture);  // EndContact for its contacts
  }
  r.fixture = nullptr;
  if (r.body >= 0) {
    BodyRec& b = bodies_[static_cast<size_t>(r.body)];
    b.colliders.erase(std::remove(b.colliders.begin(), b.colliders.end(), slot),
                      b.colliders.end());
    b.extentsDirty = true;
  } else if (r.b2) {
    TreeChanged();
    world_->DestroyBody(r.b2);
  }
  r.b2 = nullptr;
  r.body = -1;
  if (r.c) r.c->onBody_ = false;
  DropLinks(r);
}

bool PhysicsWorld::Park(int slot) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  if (resetting_ || r.body >= 0 || !r.b2 || !r.fixture || !r.c || r.c->parked_ >= 0) return false;
  int p;
  if (!freeParked_.empty()) {
    p = freeParked_.back();
    freeParked_.pop_back();
  } else {
    p = static_cast<int>(parked_.size());
    parked_.emplace_back();
  }
  TreeChanged();
  r.b2->SetEnabled(false);  // EndContact for its contacts, counted down as for a destroyed one
  r.fixture->GetUserData().pointer = 0;
  parked_[static_cast<size_t>(p)] = Parked{r.c, r.b2, r.fixture, r.worldScale, r.trigger};
  r.c->parked_ = p;
  r.b2 = nullptr;
  r.fixture = nullptr;
  DropLinks(r);
  return true;
}

bool PhysicsWorld::Unpark(int slot, const Vec2& pos, float deg) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  Collider2D* c = r.c;
  if (c->parked_ < 0) return false;
  Parked& p = parked_[static_cast<size_t>(c->parked_)];
  if (!SameVec(p.worldScale, r.worldScale) || p.trigger != r.trigger) {
    DropParked(c);
    return false;
  }
  r.b2 = p.b2;
  r.fixture = p.fixture;
  r.fixture->GetUserData().pointer = static_cast<uintptr_t>(slot) + 1;
  TreeChanged();
  r.b2->SetTransform(b2Vec2(pos.x, pos.y), deg * Mathf::Deg2Rad);
  r.b2->SetEnabled(true);  // back in the broad phase; its contacts start at the next step
  freeParked_.push_back(c->parked_);
  p = Parked{};
  c->parked_ = -1;
  return true;
}

void PhysicsWorld::DropParked(Collider2D* c) {
  if (c->parked_ < 0) return;
  Parked& p = parked_[static_cast<size_t>(c->parked_)];
  if (p.b2) world_->DestroyBody(p.b2);
  freeParked_.push_back(c->parked_);
  p = Parked{};
  c->parked_ = -1;
}

uint32_t PhysicsWorld::AcquireWatch(const GameObject* obj) {
  uint32_t w;
  if (auto it = watchOf_.find(obj); it != watchOf_.end()) {
    w = it->second;
    if (watches_[w].refs > 0) {
      ++watches_[w].refs;
      WatchChanged(w);  // brings it up to date, remembering a change for this step
      return w;
    }
    // An object watched before keeps its slot, so colliders that come and go with pooled
    // objects never insert into the map again.
    const Transform& t = obj->transform();
    t.Observe();
    watches_[w] = Watch{obj, obj->parent(), t.localPosition(), t.localEulerAngles(),
                        t.localScale(), 1, step_, false};
    return w;
  }
  if (!freeWatches_.empty()) {
    w = freeWatches_.back();
    freeWatches_.pop_back();
  } else {
    w = static_cast<uint32_t>(watches_.size());
    watches_.emplace_back();
  }
  const Transform& t = obj->transform();
  t.Observe();
  watches_[w] = Watch{obj, obj->parent(), t.localPosition(), t.localEulerAngles(), t.localScale(),
                      1, step_, false};
  watchOf_[obj] = w;
  return w;
}

void PhysicsWorld::ReleaseWatch(uint32_t w) {
  Watch& watch = watches_[w];
  if (--watch.refs > 0) return;
  // The slot stays with its object (see AcquireWatch); an unwatched slot is never walked.
  watch.parent = nullptr;
}

bool PhysicsWorld::WatchChanged(uint32_t w) {
  Watch& watch = watches_[w];
  if (watch.stamp == step_) return watch.changed;
  watch.stamp = step_;
  const Transform& t = watch.obj->transform();
  const GameObject* parent = watch.obj->parent();
  Vec3 pos = t.localPosition(), euler = t.localEulerAngles(), scale = t.localScale();
  watch.changed = parent != watch.parent || !SameVec(pos, watch.pos) ||
                  !SameVec(euler, watch.euler) || !SameVec(scale, watch.scale);
  if (watch.changed) {
    watch.parent = parent;
    watch.pos = pos;
    watch.euler = euler;
    watch.scale = scale;
  }
  return watch.changed;
}

void PhysicsWorld::CaptureLinks(ColliderRec& r, const GameObject* stopAt) {
  DropLinks(r);
  uint32_t n = 0;
  for (const GameObject* g = r.c->gameObject(); g && g != stopAt; g = g->parent()) ++n;
  r.linkBegin = static_cast<uint32_t>(links_.size());
  r.linkCount = n;
  for (const GameObject* g = r.c->gameObject(); g && g != stopAt; g = g->parent())
    links_.push_back(AcquireWatch(g));
}

void PhysicsWorld::DropLinks(ColliderRec& r) {
  for (uint32_t i = 0; i < r.linkCount; ++i) ReleaseWatch(links_[r.linkBegin + i]);
  deadLinks_ += r.linkCount;
  r.linkCount = 0;
  if (deadLinks_ > 256 && deadLinks_ * 2 > links_.size()) CompactLinks();
}

void PhysicsWorld::CompactLinks() {
  // Packed into the spare list, which then trades places with the live one: both keep their
  // room, so compacting never asks the heap for more.
  std::vector<uint32_t>& packed = spareLinks_;
  packed.clear();
  packed.reserve(links_.capacity());
  for (ColliderRec& r : colliders_) {
    if (!r.c || r.linkCount == 0) continue;
    uint32_t begin = static_cast<uint32_t>(packed.size());
    packed.insert(packed.end(), links_.begin() + r.linkBegin,
                  links_.begin() + r.linkBegin + r.linkCount);
    r.linkBegin = begin;
  }
  links_.swap(packed);
  deadLinks_ = 0;
}

bool PhysicsWorld::LinksChanged(const ColliderRec& r) {
  // From the collider's own object upwards, stopping at the first change: an ancestor is
  // only looked at while the object below it still has it as parent, so an object that
  // was re-parented away (and maybe destroyed since) is never read.
  for (uint32_t i = 0; i < r.linkCount; ++i)
    if (WatchChanged(links_[r.linkBegin + i])) return true;
  return false;
}

bool PhysicsWorld::MakeShape(int slot, const Vec2& framePos, float frameDeg, b2Body* body) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  Collider2D* c = r.c;
  const Frame world(c->transform());
  const BodyFrame local(framePos, frameDeg);
  const Vec2 off = c->offset();

  b2FixtureDef fd;
  fd.isSensor = true;
  fd.density = 0.0f;
  fd.userData.pointer = static_cast<uintptr_t>(slot) + 1;

  b2PolygonShape poly;
  b2CircleShape circle;
  b2ChainShape chain;
  switch (c->shape()) {
    case Collider2D::Shape::Box: {
      Vec2 h = static_cast<BoxCollider2D*>(c)->size() * 0.5f;
      b2Vec2 p[4] = {local.ToLocal(world.Apply(off + Vec2{-h.x, -h.y})),
                     local.ToLocal(world.Apply(off + Vec2{h.x, -h.y})),
                     local.ToLocal(world.Apply(off + Vec2{h.x, h.y})),
                     local.ToLocal(world.Apply(off + Vec2{-h.x, h.y}))};
      b2Vec2 u = p[1] - p[0], v = p[3] - p[0];
      if (!(u.Length() > MIN_BOX_SIDE && v.Length() > MIN_BOX_SIDE &&
            std::fabs(b2Cross(u, v)) > MIN_BOX_SIDE * MIN_BOX_SIDE))
        return false;  // squashed flat (a zero scale): nothing to touch
      poly.Set(p, 4);
      if (r.body >= 0) {  // on a body: a probe (see PhysicsWorldProbes.cpp)
        AddProbe(slot, poly);
        return true;
      }
      fd.shape = &poly;
      break;
    }
    case Collider2D::Shape::Circle: {
      Vec3 s = c->transform().lossyScale();
      float radius =
          static_cast<CircleCollider2D*>(c)->radius() * std::max(std::fabs(s.x), std::fabs(s.y));
      b2Vec2 centre = local.ToLocal(world.Apply(off));
      if (!(radius > MIN_RADIUS) || !centre.IsValid()) return false;
      circle.m_p = centre;
      circle.m_radius = radius;
      if (r.body >= 0) {
        AddProbe(slot, circle);
        return true;
      }
      fd.shape = &circle;
      break;
    }
    case Collider2D::Shape::Edge: {
      const auto& pts = static_cast<EdgeCollider2D*>(c)->points();
      scratch_.clear();
      for (Vec2 p : pts) {
        b2Vec2 q = local.ToLocal(world.Apply(p + off));
        if (!q.IsValid()) return false;
        // Box2D aborts on consecutive points within its linear slop (0.005).
        if (!scratch_.empty() &&
            b2DistanceSquared(q, scratch_.back()) <=
                EdgeCollider2D::MIN_POINT_DISTANCE * EdgeCollider2D::MIN_POINT_DISTANCE * 1.01f)
          continue;
        scratch_.push_back(q);
      }
      if (scratch_.size() < 2) return false;
      chain.CreateChain(scratch_.data(), static_cast<int32>(scratch_.size()), scratch_.front(),
                        scratch_.back());
      fd.shape = &chain;
      break;
    }
  }
  TreeChanged();
  r.fixture = body->CreateFixture(&fd);
  return true;
}

void PhysicsWorld::Build(int slot) {
  DestroyShape(slot);
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  Collider2D* c = r.c;
  r.trigger = c->isTrigger();
  GameObject* obj = c->gameObject();

  // The nearest body taking part, on the object or an ancestor.
  int bodySlot = -1;
  GameObject* bodyObj = nullptr;
  for (GameObject* g = obj; g && bodySlot < 0; g = g->parent()) {
    for (const auto& comp : g->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (rb && rb->slot_ >= 0 && bodies_[static_cast<size_t>(rb->slot_)].b2) {
        bodySlot = rb->slot_;
        bodyObj = g;
        break;
      }
    }
  }

  if (bodySlot >= 0) {
    DropParked(c);
    BodyRec& b = bodies_[static_cast<size_t>(bodySlot)];
    r.body = bodySlot;
    c->onBody_ = true;
    r.b2 = b.b2;
    b.colliders.push_back(slot);
    b.extentsDirty = true;
    CaptureLinks(r, bodyObj);
    const Transform& bt = bodyObj->transform();
    MakeShape(slot, bt.position().xy(), bt.rotationZ(), b.b2);
    return;
  }

  const Transform& t = obj->transform();
  Vec2 pos = t.position().xy();
  float deg = t.rotationZ();
  CaptureLinks(r, nullptr);
  r.worldScale = t.lossyScale();
  if (!Finite(pos) || !std::isfinite(deg)) {
    DropParked(c);
    return;
  }
  if (Unpark(slot, pos, deg)) return;
  b2BodyDef bd;
  bd.type = b2_staticBody;
  bd.position.Set(pos.x, pos.y);
  bd.angle = deg * Mathf::Deg2Rad;
  r.b2 = world_->CreateBody(&bd);
  MakeShape(slot, pos, deg, r.b2);
}

void PhysicsWorld::BuildQueued() {
  // Bodies first, so the colliders below them find them.
  for (int slot : queuedBodies_) {
    BodyRec& b = bodies_[static_cast<size_t>(slot)];
    b.queued = false;
    if (!b.rb || b.b2) continue;
    const Transform& t = b.rb->transform();
    Vec2 pos = t.position().xy();
    float deg = t.rotationZ();
    b2BodyDef bd;
    bd.type = b2_dynamicBody;
    bd.position.Set(Finite(pos) ? pos.x : 0.0f, Finite(pos) ? pos.y : 0.0f);
    bd.angle = std::isfinite(deg) ? deg * Mathf::Deg2Rad : 0.0f;
    bd.gravityScale = 0.0f;
    bd.fixedRotation = true;
    bd.allowSleep = false;
    bd.userData.pointer = static_cast<uintptr_t>(slot) + 1;
    b.b2 = world_->CreateBody(&bd);
    b.scale = t.lossyScale();
  }
  queuedBodies_.clear();
  for (size_t i = 0; i < queuedColliders_.size(); ++i) {
    int slot = queuedColliders_[i];
    ColliderRec& r = colliders_[static_cast<size_t>(slot)];
    r.queued = false;
    if (r.c) Build(slot);
  }
  queuedColliders_.clear();
}

void PhysicsWorld::SyncColliders() {
  // Bodies that were scaled rebuild all their shapes.
  for (BodyRec& b : bodies_) {
    if (!b.rb || !b.b2) continue;
    Vec3 s = b.placement->lossyScale();
    if (SameVec(s, b.scale)) continue;
    b.scale = s;
    std::vector<int> list = b.colliders;
    for (int cs : list) Build(cs);
  }
  // A collider's shape depends only on the objects of its watch chain, and every watched
  // object notes its own changes; so only the colliders below a watched object that changed
  // need a look. In a race that is nothing most frames: the cars are bodies and move by
  // MoveBodies, the road stays put.
  Transform::TakeChanged(changed_);
  for (GameObject* g : changed_) {
    auto watched = watchOf_.find(g);
    if (watched == watchOf_.end() || watches_[watched->second].refs == 0)
      continue;  // nothing of ours depends on it
    nearChanged_.clear();
    g->GetComponentsInChildren<Collider2D>(nearChanged_, false);
    for (Collider2D* c : nearChanged_) {
      if (c->slot_ < 0) continue;
      ColliderRec& r = colliders_[static_cast<size_t>(c->slot_)];
      if (r.syncMark == step_) continue;
      r.syncMark = step_;
      SyncCollider(c->slot_);
    }
  }
}

void PhysicsWorld::SyncCollider(int slot) {
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  if (!r.c || !LinksChanged(r)) return;
  if (r.body >= 0 || !r.fixture) {
    Build(slot);
    return;
  }
  // A fixed collider moved: move its own static body, unless its shape changed size.
  const Transform& t = r.c->transform();
  Vec3 s = t.lossyScale();
  Vec2 pos = t.position().xy();
  float deg = t.rotationZ();
  if (!SameVec(s, r.worldScale) || !Finite(pos) || !std::isfinite(deg)) {
    Build(slot);
    return;
  }
  TreeChanged();
  r.b2->SetTransform(b2Vec2(pos.x, pos.y), deg * Mathf::Deg2Rad);
  CaptureLinks(r, nullptr);
}

void PhysicsWorld::UpdateExtents(BodyRec& b) {
  b.extentsDirty = false;
  b2AABB box;
  bool any = false;
  b2Transform identity;
  identity.SetIdentity();
  for (int cs : b.colliders) {
    const ColliderRec& r = colliders_[static_cast<size_t>(cs)];
    const Probe* probe = r.probe ? ProbeOf(cs) : nullptr;
    if (!probe && !r.fixture) continue;
    const b2Shape* shape = probe ? &probe->shape() : r.fixture->GetShape();
    for (int32 child = 0; child < shape->GetChildCount(); ++child) {
      b2AABB a;
      shape->ComputeAABB(&a, identity, child);
      if (any) box.Combine(a);
      else box = a;
      any = true;
    }
  }
  b.hasShapes = any;
  if (!any) return;
  b2Vec2 ext = box.upperBound - box.lowerBound;
  b.minExtent = std::min(ext.x, ext.y);
  b.reach = std::max({box.lowerBound.Length(), box.upperBound.Length(),
                      b2Vec2(box.lowerBound.x, box.upperBound.y).Length(),
                      b2Vec2(box.upperBound.x, box.lowerBound.y).Length()});
}

void PhysicsWorld::MoveBodies() {
  moves_.clear();
  int steps = 1;
  bool movesFixtures = false;
  for (BodyRec& b : bodies_) {
    if (!b.rb || !b.b2) continue;
    const Transform& t = *b.placement;
    Vec2 pos = t.position().xy();
    float deg = t.rotationZ();
    if (!Finite(pos) || !std::isfinite(deg)) continue;
    b2Vec2 from = b.b2->GetPosition();
    float fromDeg = b.b2->GetAngle() * Mathf::Rad2Deg;
    b2Vec2 to(pos.x, pos.y);
    float turn = Mathf::DeltaAngle(fromDeg, deg);
    bool teleport = b.teleport;
    b.teleport = false;
    b.lastMove = to - from;
    if (from == to && turn == 0.0f) continue;
    if (b.extentsDirty) UpdateExtents(b);
    float travel = (to - from).Length();
    // Fixtures left on a body (edges) move in the tree with it.
    if (b.b2->GetFixtureList()) {
      TreeChanged();
      movesFixtures = true;
    }
    if (teleport || travel > teleportDistance || !b.hasShapes) {
      b.b2->SetTransform(to, deg * Mathf::Deg2Rad);
      continue;
    }
    float sweep = travel + std::fabs(turn) * Mathf::Deg2Rad * b.reach;
    float limit = std::max(b.minExtent, MIN_SWEEP_STEP);
    int need = static_cast<int>(std::ceil(sweep / limit));
    steps = std::clamp(need, steps, Physics::MAX_SUB_STEPS);
    moves_.push_back({b.b2, from, to, fromDeg, turn});
  }

  lastSubSteps = steps;
  for (int k = 1; k <= steps; ++k) {
    float f = static_cast<float>(k) / static_cast<float>(steps);
    for (const Move& m : moves_) {
      b2Vec2 p = m.from + f * (m.to - m.from);
      m.body->SetTransform(p, (m.fromDeg + m.turnDeg * f) * Mathf::Deg2Rad);
    }
    if (movesFixtures) TreeChanged();
    // A zero time step: Box2D finds the pairs of the pieces added or moved in its tree,
    // updates its contacts and skips the solver. With no contact and nothing added, moved
    // or enabled since its last step (every such change moves the tree's stamp) it would do
    // nothing at all, and is not asked: in a race that is most frames, as the cars carry no
    // fixtures.
    if (treeStamp_ != steppedStamp_ || world_->GetContactCount() > 0) {
      world_->Step(0.0f, 1, 1);
      steppedStamp_ = treeStamp_;
    }
    TestProbes();
  }
}

}  // namespace eng
