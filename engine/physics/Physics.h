#pragma once
// The trigger physics step, called by the Application once per frame before Start/Update:
// it brings the physics world up to date with the scene, detects contacts, and then delivers
// them to the game. Game code never sees the physics library; it sees Collider2D,
// Rigidbody2D and the three trigger hooks of Component.
//
// Contact rules
//   - Contacts are recorded while the physics library steps and delivered after it, when
//     the game may move, activate and deactivate anything.
//   - A pair of colliders is one contact however many pieces touch (an edge polyline is made
//     of many segments): Enter when the first piece starts touching, Exit when the last one
//     stops. Stay once per step for a pair that was already touching before the step and
//     still touches; the step of the Enter has no Stay.
//   - A pair that starts and stops touching within one step (a fast mover passing through a
//     thin edge during the sweep below) gets Enter and then Exit in that step.
//   - Each event goes to every component of the receiving collider's object (colliders
//     themselves hear nothing), first on one side, then on the other. A side whose collider or object is no longer active by then
//     is skipped.
//   - Pairs are told in the order they began touching. Pairs that began in the same step
//     are told in the order their colliders joined the world: by the one that joined
//     first, then by the other. So the order never depends on where shapes lie or on how
//     the physics library happens to find them.
//   - Deactivating an object, or disabling or destroying a collider, ends its contacts at
//     once: the colliders it was touching get OnTriggerExit2D right there, during the
//     deactivation. The leaving object itself gets no Exit when it is inactive (its
//     components have already had OnDisable); a collider disabled on an object that stays
//     active does get its Exit. A Rigidbody2D disabled on its own leaves its colliders in
//     place, fixed in the world from the next step, which reports what that changes.
//   - Newly active colliders and bodies join the world at the next step (adding many in one
//     frame, as when a track segment is laid, is one batch), and their first contacts are
//     reported by that step.
//   - While the game is frozen (a step of 0 s) nothing is stepped and nothing is reported.
//   - Nothing is reported between two fixed colliders, two colliders of one body, two
//     non-triggers, or two edges.
//
// Moving and tunnelling
//   Bodies are placed by game code; each step compares every body's placement with where the
//   previous step left it. A body that moved farther than its own smallest extent (plus the
//   arc its farthest point turned through) would skip over a thin edge, so the step is cut
//   into sub-steps: all bodies are moved together in equal fractions of their paths, and
//   contacts are detected at each one, so nothing is missed in between (at most
//   MAX_SUB_STEPS; a body that would need more is still moved in that many). A jump longer
//   than the teleport distance, or one made with Rigidbody2D::Teleport, is not swept.
//
// Shapes fixed in the world (colliders without a body) follow their object when it or an
// ancestor moves, rotates or scales; they are never swept.

#include <cstddef>

namespace eng {

class Physics final {
 public:
  static constexpr int MAX_SUB_STEPS = 32;
  static constexpr float DEFAULT_TELEPORT_DISTANCE = 4.0f;

  /// One frame's physics: sync, detect (sub-stepped when bodies moved far), dispatch.
  static void Step(float scaledDt);
  /// Forgets every body, collider and contact. Call after clearing the scene (tests).
  static void Reset();

  /// Jumps longer than this (world units) in one step are teleports, not swept. The default
  /// is about three times the farthest a car moves in the longest frame the clock allows.
  static void SetTeleportDistance(float distance);
  static float teleportDistance();

  /// Sub-steps the last Step used (1 when nothing moved far; 0 when it was skipped).
  static int lastSubSteps();
  /// Colliders taking part (including those waiting to join at the next step).
  static size_t colliderCount();
  static size_t bodyCount();
  /// Colliders pairs currently touching.
  static size_t contactCount();
};

}  // namespace eng
