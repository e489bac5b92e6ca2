#pragma once
// A body that moves only when game code places it. The colliders on its object and its
// descendants (down to the next Rigidbody2D) move with it and report contacts with the
// colliders fixed in the world and on other bodies. Nothing pushes a body: physics only
// detects contacts.
//
// Moving: set the object's transform, or use SetPosition/MovePosition, which set the
// transform at once. The next physics step sweeps the body from where the previous step
// left it to its new placement, so a fast mover still meets a thin edge it crossed (see
// Physics.h). Teleport() places it without the sweep: for putting a car on the start line.

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace eng {

class PhysicsWorld;

class Rigidbody2D final : public Component {
 public:
  /// World position (x, y) of the object.
  Vec2 position() const;
  /// World rotation about z, in degrees.
  float rotation() const;

  /// Sets the object's world x and y now (z kept); swept at the next step.
  void SetPosition(Vec2 worldPos);
  /// The same as SetPosition.
  void MovePosition(Vec2 worldPos) { SetPosition(worldPos); }
  /// Sets the object's world rotation about z now; swept at the next step.
  void SetRotation(float degrees);
  void MoveRotation(float degrees) { SetRotation(degrees); }
  /// Sets the world x and y now; the next step jumps there without sweeping the way between.
  void Teleport(Vec2 worldPos);

  void OnEnable() override;
  void OnDisable() override;
  ~Rigidbody2D() override;

 private:
  friend class PhysicsWorld;
  int slot_ = -1;  // the physics world's record, -1 while not taking part
};

}  // namespace eng
