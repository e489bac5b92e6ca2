// The physics world's contact pairs: Box2D's begin and end counted per pair of colliders
// during the step, then Enter, Stay and Exit dispatched to the game after it.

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

uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (static_cast<uint64_t>(a) << 32) | b;
}

}  // namespace

int PhysicsWorld::SlotOf(b2Fixture* f) const {
  uintptr_t p = f->GetUserData().pointer;
  return p ? static_cast<int>(p - 1) : -1;
}

PhysicsWorld::Pair* PhysicsWorld::FindPair(int a, int b) {
  uint64_t key =
      PairKey(colliders_[static_cast<size_t>(a)].id, colliders_[static_cast<size_t>(b)].id);
  // A short walk: a race has a few dozen live pairs, and unlike a node map it never
  // allocates once the pair list has grown.
  for (Pair& p : pairs_)
    if (p.key == key && !p.dead) return &p;
  return nullptr;
}

void PhysicsWorld::BeginContact(b2Contact* contact) {
  if (resetting_) return;
  int a = SlotOf(contact->GetFixtureA()), b = SlotOf(contact->GetFixtureB());
  if (a < 0 || b < 0 || !colliders_[static_cast<size_t>(a)].c ||
      !colliders_[static_cast<size_t>(b)].c)
    return;
  Pair& p = PairOf(a, b);
  ++p.count;
  p.touched = true;
}

PhysicsWorld::Pair& PhysicsWorld::PairOf(int a, int b) {
  return PairOf(a, colliders_[static_cast<size_t>(a)].id, b, colliders_[static_cast<size_t>(b)].id);
}

PhysicsWorld::Pair& PhysicsWorld::PairOf(int a, uint32_t idA, int b, uint32_t idB) {
  // The side registered first is told first, whatever order Box2D names the fixtures in.
  if (idA > idB) {
    std::swap(a, b);
    std::swap(idA, idB);
  }
  const uint64_t key = PairKey(idA, idB);
  // A short walk: a race has a few dozen live pairs, and unlike a node map it never
  // allocates once the pair list has grown.
  for (Pair& p : pairs_)
    if (p.key == key && !p.dead) return p;
  ColliderRec& ra = colliders_[static_cast<size_t>(a)];
  ColliderRec& rb = colliders_[static_cast<size_t>(b)];
  pairs_.push_back(Pair{a, b, ra.c, rb.c, key});
  pairs_.back().probed = ra.probe || rb.probe;
  ++ra.pairs;
  ++rb.pairs;
  return pairs_.back();
}

void PhysicsWorld::EndContact(b2Contact* contact) {
  if (resetting_) return;
  int a = SlotOf(contact->GetFixtureA()), b = SlotOf(contact->GetFixtureB());
  if (a < 0 || b < 0) return;
  if (Pair* p = FindPair(a, b); p && p->count > 0) --p->count;
}

bool PhysicsWorld::ShouldCollide(b2Fixture* fa, b2Fixture* fb) {
  int a = SlotOf(fa), b = SlotOf(fb);
  if (a < 0 || b < 0) return false;
  return colliders_[static_cast<size_t>(a)].trigger || colliders_[static_cast<size_t>(b)].trigger;
}

void PhysicsWorld::KillPair(Pair& p) {
  if (p.dead) return;
  p.dead = true;
  --colliders_[static_cast<size_t>(p.a)].pairs;
  --colliders_[static_cast<size_t>(p.b)].pairs;
}

void PhysicsWorld::Send(Collider2D* self, Event e, Collider2D* other, size_t pairIndex) {
  GameObject* obj = self->gameObject();
  // The collider itself hears nothing, so an object with no other component (a gate or an
  // edge of the road) has no one to tell, and its list is not even read.
  if (obj->components().size() == 1) return;
  // By index, re-reading the size: a handler may add components.
  for (size_t i = 0; i < obj->components().size(); ++i) {
    if (pairIndex != SIZE_MAX && pairs_[pairIndex].dead) return;  // a handler ended it
    Component* comp = obj->components()[i].get();
    if (comp == self) continue;
    switch (e) {
      case Event::Enter: comp->OnTriggerEnter2D(other); break;
      case Event::Stay: comp->OnTriggerStay2D(other); break;
      case Event::Exit: comp->OnTriggerExit2D(other); break;
    }
  }
}

void PhysicsWorld::Deliver(size_t pairIndex, Event e) {
  for (int side = 0; side < 2; ++side) {
    const Pair& p = pairs_[pairIndex];
    if (p.dead) return;
    Collider2D* self = side == 0 ? p.ca : p.cb;
    Collider2D* other = side == 0 ? p.cb : p.ca;
    if (!self->gameObject()->activeInHierarchy()) continue;
    Send(self, e, other, pairIndex);
  }
}

void PhysicsWorld::Dispatch() {
  // Pairs are only made during the Box2D step, so the list does not grow while handlers run;
  // handlers may end pairs (deactivating objects), which marks them dead.
  const size_t n = pairs_.size();
  for (size_t i = 0; i < n; ++i) {
    Pair& p = pairs_[i];
    if (p.dead) continue;
    bool now = p.count > 0;
    bool touched = p.touched;
    p.touched = false;
    if (p.inside) {
      if (now) {
        Deliver(i, Event::Stay);
      } else {
        p.inside = false;
        Deliver(i, Event::Exit);
      }
    } else if (now) {
      p.inside = true;
      Deliver(i, Event::Enter);
    } else if (touched) {
      // In and out within one step (swept through): Enter, then Exit. Marked inside while
      // the Enter runs, so a handler that ends the pair still sends the Exit.
      p.inside = true;
      Deliver(i, Event::Enter);
      if (!pairs_[i].dead) {
        pairs_[i].inside = false;
        Deliver(i, Event::Exit);
      }
    }
  }
  Compact();
}

void PhysicsWorld::Compact() {
  size_t w = 0;
  for (size_t r = 0; r < pairs_.size(); ++r) {
    Pair& p = pairs_[r];
    if (!p.dead && !p.inside && p.count == 0 && !p.touched) KillPair(p);
    if (p.dead) continue;
    if (w != r) pairs_[w] = p;
    ++w;
  }
  pairs_.resize(w);
}

}  // namespace eng
