// The physics world: colliders and bodies come and go, and one step in order (build new
// shapes, follow moved objects, sweep bodies, dispatch contacts). Shape building and
// following live in PhysicsWorldShapes.cpp, the contact pairs in PhysicsWorldContacts.cpp.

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

PhysicsWorld& PhysicsWorld::Get() {
  // Never destroyed: colliders of the scene leave it during static destruction.
  static PhysicsWorld* world = new PhysicsWorld();
  return *world;
}

PhysicsWorld::PhysicsWorld() { Reset(); }

void PhysicsWorld::Reset() {
  resetting_ = true;
  for (ColliderRec& r : colliders_)
    if (r.c) r.c->slot_ = -1;
  for (BodyRec& b : bodies_)
    if (b.rb) b.rb->slot_ = -1;
  for (Parked& p : parked_)
    if (p.c) p.c->parked_ = -1;
  parked_.clear();
  freeParked_.clear();
  world_ = std::make_unique<b2World>(b2Vec2(0.0f, 0.0f));
  steppedStamp_ = treeStamp_ - 1;  // a new world steps first
  world_->SetContactListener(this);
  world_->SetContactFilter(this);
  world_->SetAllowSleeping(false);
  world_->SetContinuousPhysics(false);
  world_->SetAutoClearForces(false);  // no forces are ever applied
  colliders_.clear();
  freeColliders_.clear();
  queuedColliders_.clear();
  bodies_.clear();
  freeBodies_.clear();
  queuedBodies_.clear();
  pairs_.clear();
  probes_.clear();
  links_.clear();
  // Room for the watch chains of a long race's road, live and dead until compacted, so
  // laying road does not grow the list mid-race.
  links_.reserve(LINKS_ROOM);
  spareLinks_.reserve(LINKS_ROOM);
  deadLinks_ = 0;
  watches_.clear();
  freeWatches_.clear();
  watchOf_.clear();
  lastSubSteps = 0;
  resetting_ = false;
}

size_t PhysicsWorld::contactCount() const {
  size_t n = 0;
  for (const Pair& p : pairs_)
    if (!p.dead && p.count > 0) ++n;
  return n;
}

// ---- registration ---------------------------------------------------------------------

void PhysicsWorld::AddCollider(Collider2D* c) {
  if (c->slot_ >= 0) return;
  int slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<int>(colliders_.size());
    colliders_.emplace_back();
  }
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  bool wasQueued = r.queued;  // a freed slot may still sit in the queue
  r = ColliderRec{};
  r.c = c;
  r.id = nextId_++;
  r.queued = true;
  c->slot_ = slot;
  if (!wasQueued) queuedColliders_.push_back(slot);
}

void PhysicsWorld::ColliderChanged(Collider2D* c) {
  if (c->parked_ >= 0) DropParked(c);  // its kept shape is out of date
  if (c->slot_ < 0) return;
  ColliderRec& r = colliders_[static_cast<size_t>(c->slot_)];
  if (r.queued) return;
  r.queued = true;
  queuedColliders_.push_back(c->slot_);
}

void PhysicsWorld::RemoveCollider(Collider2D* c, bool deliverExits) {
  const int slot = c->slot_;
  if (slot < 0) return;
  // Disabled (OnDisable delivers exits) it may keep its body; destroyed, it never does.
  if (!deliverExits || !Park(slot)) DestroyShape(slot);

  // End every pair it is part of; remember the ones the game had been told about. The
  // list's room is kept for the next removal; an exit handler that removes another collider
  // meanwhile gets a list of its own.
  std::vector<Ended> own;
  std::vector<Ended>& ended = removing_ == 0 ? endedScratch_ : own;
  ended.clear();
  if (colliders_[static_cast<size_t>(slot)].pairs > 0) {
    for (Pair& p : pairs_) {
      if (p.dead || (p.a != slot && p.b != slot)) continue;
      int other = p.a == slot ? p.b : p.a;
      if (p.inside) ended.push_back({other, colliders_[static_cast<size_t>(other)].c});
      KillPair(p);
    }
  }

  c->slot_ = -1;
  c->onBody_ = false;
  ColliderRec& r = colliders_[static_cast<size_t>(slot)];
  bool queued = r.queued;
  r = ColliderRec{};
  r.queued = queued;
  freeColliders_.push_back(slot);

  if (!deliverExits) return;
  // Exits go out now, while the leaving collider still exists. Each side only if its object
  // is still active: the leaving object's components have already had OnDisable.
  ++removing_;
  for (const Ended& e : ended) {
    Collider2D* o = e.otherCollider;
    bool otherLive = o && o->slot_ == e.other && o->gameObject()->activeInHierarchy();
    if (otherLive) Send(o, Event::Exit, c, SIZE_MAX);
    if (c->gameObject()->activeInHierarchy() && o && o->slot_ == e.other)
      Send(c, Event::Exit, o, SIZE_MAX);
  }
  --removing_;
}

void PhysicsWorld::AddBody(Rigidbody2D* rb) {
  if (rb->slot_ >= 0) return;
  int slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
  }
  BodyRec& b = bodies_[static_cast<size_t>(slot)];
  bool wasQueued = b.queued;
  ClearBody(b);
  b.rb = rb;
  b.placement = &rb->transform();
  b.queued = true;
  rb->slot_ = slot;
  if (!wasQueued) queuedBodies_.push_back(slot);
  // Colliders already in the world below it now move with it instead.
  std::vector<Collider2D*> below;
  rb->gameObject()->GetComponentsInChildren<Collider2D>(below, false);
  for (Collider2D* c : below) ColliderChanged(c);
}

void PhysicsWorld::RemoveBody(Rigidbody2D* rb) {
  const int slot = rb->slot_;
  if (slot < 0) return;
  BodyRec& b = bodies_[static_cast<size_t>(slot)];
  // Its colliders lose their fixtures with the body; those that stay active are rebuilt at
  // the next step, fixed in the world or on an outer body.
  for (int cs : b.colliders) {
    ColliderRec& r = colliders_[static_cast<size_t>(cs)];
    if (r.probe) DropProbe(cs);
    r.fixture = nullptr;
    r.b2 = nullptr;
    r.body = -1;
    if (r.c) {
      r.c->onBody_ = false;
      ColliderChanged(r.c);
    }
  }
  b2Body* body = b.b2;
  bool queued = b.queued;
  ClearBody(b);
  b.queued = queued;
  rb->slot_ = -1;
  freeBodies_.push_back(slot);
  if (body) {
    if (body->GetFixtureList()) TreeChanged();
    world_->DestroyBody(body);  // ends its contacts (EndContact, counted down)
  }
}

void PhysicsWorld::ClearBody(BodyRec& b) {
  // The lists of what was near keep their room: a body comes and goes with its car.
  std::vector<NearBox> boxes = std::move(b.nearBoxes);
  std::vector<Near> near = std::move(b.near);
  boxes.clear();
  near.clear();
  b = BodyRec{};
  b.nearBoxes = std::move(boxes);
  b.near = std::move(near);
}

void PhysicsWorld::TeleportBody(Rigidbody2D* rb) {
  if (rb->slot_ >= 0) bodies_[static_cast<size_t>(rb->slot_)].teleport = true;
}

void PhysicsWorld::Step(float dt) {
  if (!(dt > 0.0f)) {
    lastSubSteps = 0;
    return;
  }
  ++step_;
  const size_t settled = pairs_.size();  // pairs begin only during MoveBodies
  BuildQueued();
  SyncColliders();
  MoveBodies();
  // Pairs that began in this step are told in the order their colliders joined the world,
  // not in the order Box2D found them: that follows the layout of its tree, which any shape
  // added or moved anywhere changes, and the game's handlers (and the random draws some of
  // them make) would then run in another order.
  std::sort(pairs_.begin() + static_cast<std::ptrdiff_t>(settled), pairs_.end(),
            [](const Pair& x, const Pair& y) { return x.key < y.key; });
  Dispatch();
}

}  // namespace eng
