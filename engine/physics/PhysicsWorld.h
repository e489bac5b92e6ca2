#pragma once
// Private to engine/physics: the Box2D world behind Physics, Collider2D and Rigidbody2D.
// Game code never includes this header.
//
// Every fixture is a sensor on a dynamic body (a Rigidbody2D) or on a static body of its own
// (a collider fixed in the world): Box2D then reports sensor overlaps and nothing pushes
// anything. Sleeping is off, because SetTransform does not wake a body and a sleeping body
// reports nothing. Contacts only change counters during the Box2D step (the world is locked
// then); the game hears of them in Dispatch, after the step.
//
// Each pair of colliders keeps the number of its touching Box2D contacts (one per chain
// segment): BeginContact counts up, EndContact counts down, including the ends Box2D reports
// when a fixture or body is destroyed. After the step a pair with a count is touching; that
// is what a walk over GetContactList() keeping IsTouching() would find, without the walk.
// Dispatch compares it with what the game was last told (Enter, Stay, Exit).
//
// A box or a circle on a body is a probe, not a Box2D fixture: after each Box2D step the world
// tests it itself against the broad phase's tree (the shapes fixed in the world, and edges on
// bodies) and against the other probes, with Box2D's own overlap test on the same shapes and
// placements, so it touches exactly what its fixture would. A car's box and centre circle as
// fixtures would be taken out of the tree and put back in every frame (a car moves further
// than the tree's margin), and queried for new pairs; as probes they cost one query each of a
// tree that only changes when road is laid.
//
// A collider fixed in the world that is disabled keeps its Box2D body, disabled (out of the
// broad phase, no contacts): pooled road pieces are disabled and laid again all race long,
// and building a chain shape takes memory from the heap twice. Laid again with the same
// scale and shape, it takes the body back and only moves it; any change of its shape, a body
// above it, or its destruction drops the kept body.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/Physics.h"

namespace eng {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// A shape's core in world coordinates (a point, a segment or a convex polygon with its
/// outward normals) and the skin Box2D puts around it; what probes compare. The counts come
/// first and each corner sits beside its normal, so a segment's hull lies in one cache line.
struct ShapeHull {
  struct Corner {
    b2Vec2 v;  // the corner
    b2Vec2 n;  // the outward normal of the side from it to the next corner
  };
  int count = 0;
  float radius = 0.0f;
  float extent = 0.0f;  // the largest coordinate, which bounds the rounding error
  Corner c[b2_maxPolygonVertices];
};
/// The hull of a shape (of one piece of a chain) placed at xf.
void HullOf(const b2Shape& s, int32 child, const b2Transform& xf, ShapeHull& h);
/// Whether Box2D's sensor contact between the two shapes (pieces of chains) so placed would be
/// touching, decided as probes decide it.
bool ShapesTouch(const b2Shape& a, int32 childA, const b2Transform& xfA, const b2Shape& b,
                 int32 childB, const b2Transform& xfB);

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
 public:
  static PhysicsWorld& Get();

  void AddCollider(Collider2D* c);
  /// Ends its contacts now; with `deliverExits` the colliders it touched hear of it.
  void RemoveCollider(Collider2D* c, bool deliverExits);
  /// Destroys the body a disabled collider kept.
  void DropParked(Collider2D* c);
  void ColliderChanged(Collider2D* c);
  void AddBody(Rigidbody2D* rb);
  void RemoveBody(Rigidbody2D* rb);
  void TeleportBody(Rigidbody2D* rb);

  void Step(float dt);
  void Reset();

  float teleportDistance = Physics::DEFAULT_TELEPORT_DISTANCE;
  int lastSubSteps = 0;
  size_t colliderCount() const { return colliders_.size() - freeColliders_.size(); }
  size_t bodyCount() const { return bodies_.size() - freeBodies_.size(); }
  size_t contactCount() const;

  // Box2D callbacks (the world is locked: record only).
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

 private:
  PhysicsWorld();

  /// An object on the way from a collider up to its body's object (or the scene root), with
  /// the local placement it had when last looked at. Shared by every collider below it. The
  /// object is observed (Transform::Observe), so it is only looked at, at most once per
  /// step, in a step after it noted a change.
  struct Watch {
    const GameObject* obj = nullptr;
    const GameObject* parent = nullptr;
    Vec3 pos, euler, scale;
    uint32_t refs = 0;
    uint32_t stamp = 0;  // the step it was last looked at
    bool changed = false;
  };
  struct ColliderRec {
    Collider2D* c = nullptr;
    uint32_t id = 0;       // never reused: pair keys stay unique
    int body = -1;         // slot of the Rigidbody2D it is on; -1 when fixed in the world
    b2Body* b2 = nullptr;  // the Box2D body carrying its fixture
    b2Fixture* fixture = nullptr;
    uint32_t linkBegin = 0, linkCount = 0;  // its run of watches in links_
    Vec3 worldScale;  // fixed colliders: the scale the shape was built with
    uint32_t syncMark = 0;  // the step SyncColliders last looked at it
    bool queued = false;
    bool trigger = true;
    bool probe = false;  // a box or circle on a body, tested by TestProbes (no fixture)
    int pairs = 0;  // live pairs that name it
  };
  /// A piece of a Box2D fixture (fixed in the world, or an edge on a body) near a body's
  /// probes: its box, looked at every sub-step, packed apart from the rest, which is read
  /// only for the few pieces whose box a probe's box meets.
  struct NearBox {
    b2AABB box;
    bool trigger;
  };
  // Cache-line aligned, so that a segment's entry (the slot, the id, the fixture and the
  // hull) lies in one line.
  struct alignas(64) Near {
    // Made without clearing the corners: a segment's hull fills two of the eight, and a
    // cleared entry would be three lines written for every piece found.
    Near() {}
    int slot;
    uint32_t id;  // its collider's
    b2Fixture* fixture;
    int32 child;
    ShapeHull hull;
  };
  // What every step reads of a body comes first, in its first two cache lines.
  struct alignas(64) BodyRec {
    Rigidbody2D* rb = nullptr;
    const Transform* placement = nullptr;  // its object's, for as long as it is its body
    b2Body* b2 = nullptr;
    // The tree's pieces in nearBox, found when the tree was at nearStamp; good while the
    // tree has not changed and the body's probes stay inside nearBox. nearBoxes[i] is the
    // box of near[i].
    b2AABB nearBox{};
    uint32_t nearStamp = 0;
    b2Vec2 lastMove = b2Vec2_zero;  // how far its last step moved it
    Vec3 scale;
    float minExtent = 0.0f, reach = 0.0f;
    bool hasShapes = false, extentsDirty = true, teleport = false, queued = false;
    std::vector<NearBox> nearBoxes;
    std::vector<Near> near;
    std::vector<int> colliders;
  };
  /// The Box2D body of a disabled fixed collider, kept to be taken back.
  struct Parked {
    Collider2D* c = nullptr;
    b2Body* b2 = nullptr;
    b2Fixture* fixture = nullptr;
    Vec3 worldScale;
    bool trigger = true;
  };
  struct Pair {
    int a, b;  // collider slots
    Collider2D* ca;  // their colliders, which keep their slots for as long as the pair lives
    Collider2D* cb;
    uint64_t key;
    int count = 0;         // touching pieces now
    bool inside = false;   // what the game has been told
    bool touched = false;  // a piece started touching during this step
    bool dead = false;
    bool probed = false;   // a side is a probe: its count is taken afresh every sub-step
  };
  /// A probe: its shape in its body's frame, and its box where it is in this sub-step.
  /// What every sub-step reads comes first, from the start of a cache line (a box probe's in
  /// two lines, a circle's in one); the Box2D shape is read only for a pair near touching.
  struct alignas(64) Probe {
    b2Body* body = nullptr;  // the Box2D body of its Rigidbody2D
    int slot = -1;
    uint32_t id = 0;  // its collider's
    bool isCircle = false;
    bool trigger = true;
    b2AABB box{b2Vec2_zero, b2Vec2_zero};  // where it is in this sub-step, a little grown
    ShapeHull local;  // in its body's frame
    b2CircleShape circle;
    b2PolygonShape polygon;
    const b2Shape& shape() const;
  };
  struct Move {
    b2Body* body;
    b2Vec2 from, to;
    float fromDeg, turnDeg;
  };
  enum class Event { Enter, Stay, Exit };
  /// A pair ended by a collider's removal that the game had been told of.
  struct Ended {
    int other;
    Collider2D* otherCollider;
  };

  bool Park(int slot);
  bool Unpark(int slot, const Vec2& pos, float deg);
  void BuildQueued();
  void Build(int slot);
  void DestroyShape(int slot);
  bool MakeShape(int slot, const Vec2& framePos, float frameDeg, b2Body* body);
  void CaptureLinks(ColliderRec& r, const GameObject* stopAt);
  void DropLinks(ColliderRec& r);
  void CompactLinks();
  uint32_t AcquireWatch(const GameObject* obj);
  void ReleaseWatch(uint32_t w);
  bool WatchChanged(uint32_t w);
  bool LinksChanged(const ColliderRec& r);
  void SyncColliders();
  void SyncCollider(int slot);
  void UpdateExtents(BodyRec& b);
  void MoveBodies();
  void AddProbe(int slot, const b2Shape& shape);
  const Probe* ProbeOf(int slot) const;
  void DropProbe(int slot);
  void FindNear(BodyRec& b, const b2AABB& box);
  void BoxProbe(Probe& p) const;
  static void PlaceProbe(const Probe& p, const b2Transform& xf, ShapeHull& h);
  void ClearBody(BodyRec& b);
  /// Box2D's tree gained, lost or moved a piece: what probes found near them is stale.
  void TreeChanged() { ++treeStamp_; }
  void TestProbes();
  void ProbeTouches(int a, uint32_t idA, int b, uint32_t idB);
  Pair& PairOf(int a, int b);
  /// The pair of the colliders in slots a and b, whose ids are given; made if new.
  Pair& PairOf(int a, uint32_t idA, int b, uint32_t idB);
  void Dispatch();
  void Deliver(size_t pairIndex, Event e);
  /// Tells the components of self's object, but self, of a contact with other.
  void Send(Collider2D* self, Event e, Collider2D* other, size_t pairIndex);
  int SlotOf(b2Fixture* f) const;
  Pair* FindPair(int a, int b);
  void KillPair(Pair& p);
  void Compact();

  std::unique_ptr<b2World> world_;
  std::vector<ColliderRec> colliders_;
  std::vector<int> freeColliders_;
  std::vector<int> queuedColliders_;
  std::vector<BodyRec> bodies_;
  std::vector<int> freeBodies_;
  std::vector<int> queuedBodies_;
  // The watch chains of all colliders in one array, walked every step.
  static constexpr size_t LINKS_ROOM = 8192;
  std::vector<uint32_t> links_;
  std::vector<uint32_t> spareLinks_;
  size_t deadLinks_ = 0;
  std::vector<Watch> watches_;
  std::vector<uint32_t> freeWatches_;
  std::unordered_map<const GameObject*, uint32_t> watchOf_;
  uint32_t step_ = 1;
  std::vector<Ended> endedScratch_;
  int removing_ = 0;  // exit deliveries of removals under way
  std::vector<Parked> parked_;
  std::vector<int> freeParked_;
  std::vector<Pair> pairs_;
  std::vector<Move> moves_;
  std::vector<Probe> probes_;  // in the order they were made
  uint32_t treeStamp_ = 1;
  uint32_t steppedStamp_ = 0;  // the tree's stamp at Box2D's last step
  std::vector<b2Vec2> scratch_;
  std::vector<GameObject*> changed_;       // observed objects that moved since the last sync
  std::vector<Collider2D*> nearChanged_;   // colliders below them
  uint32_t nextId_ = 1;
  bool resetting_ = false;
};

}  // namespace eng
