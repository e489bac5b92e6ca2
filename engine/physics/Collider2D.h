#pragma once
// Base of the 2D trigger shapes (BoxCollider2D, CircleCollider2D, EdgeCollider2D). While it
// is active and enabled, a collider takes part in contact detection: on the nearest enabled
// Rigidbody2D of its object or an ancestor, or, without one, fixed in the world at its
// object's placement (moving such an object moves the shape at the next physics step).
// Contacts between two colliders, at least one of them a trigger, arrive after the step as
// OnTriggerEnter2D / OnTriggerStay2D / OnTriggerExit2D on every other component of each
// side's object, with the other collider as the argument (see Physics.h for the rules).
// Changing a shape (size, radius, points, offset, isTrigger) takes effect at the next step.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class Rigidbody2D;
class PhysicsWorld;

class Collider2D : public Component {
 public:
  enum class Shape : uint8_t { Box, Circle, Edge };

  Shape shape() const { return shape_; }

  /// Colliders are triggers unless told otherwise; a pair of non-triggers reports nothing.
  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool value);
  /// Shape offset in the object's local frame.
  Vec2 offset() const { return offset_; }
  void SetOffset(Vec2 value);

  /// The body this collider moves with: the nearest enabled Rigidbody2D on its object or an
  /// ancestor; nullptr for a collider fixed in the world. Borrowed.
  Rigidbody2D* attachedRigidbody() const;
  /// Whether the physics world moves it with a body: what attachedRigidbody() finds as of the
  /// world's last step, without walking the hierarchy (a contact handler asks it every step).
  bool movesWithBody() const { return onBody_; }

  void OnEnable() override;
  void OnDisable() override;
  // A collider hears no contacts itself (its object's other components do): the physics
  // world counts on it and leaves colliders out when it tells an object.
  void OnTriggerEnter2D(Collider2D*) final {}
  void OnTriggerStay2D(Collider2D*) final {}
  void OnTriggerExit2D(Collider2D*) final {}
  /// Reads "isTrigger" and "offset"; the shapes add their own fields.
  void Read(const Fields& fields) override;

  ~Collider2D() override;

 protected:
  explicit Collider2D(Shape shape) : shape_(shape) {}
  /// The shape changed: rebuild it at the next step.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;

  Shape shape_;
  bool isTrigger_ = true;
  Vec2 offset_;
  int slot_ = -1;    // the physics world's record, -1 while not taking part
  int parked_ = -1;  // its Box2D body kept while it is disabled, -1 when none
  bool onBody_ = false;  // set by the physics world
};

}  // namespace eng
