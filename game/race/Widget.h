#pragma once
// Base of every object of the race world (car, road piece, post, rope, segment, pickup,
// trail, smoke, camera director). Objects that need a per-frame step put their
// InvokeUpdate on one of the race driver's two update lists while they are active; the
// engine's trigger hooks (OnTriggerEnter2D/Stay2D/Exit2D) are the contact operations.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "game/race/OnInvokeUpdate.h"

namespace eng {
class Rigidbody2D;
}

class Widget : public eng::Component {
 public:
  /// Physics bodies on this object and its active descendants, gathered on activation by
  /// the objects that ask for it (the car). Borrowed; valid while those objects live.
  std::vector<eng::Rigidbody2D*> rigidebodys;

  /// Takes the object out of play. With isRemove it is destroyed, otherwise kept for reuse.
  virtual void Clear(bool isRemove = false) { (void)isRemove; }
  /// The per-frame step, when the object is on an update list.
  virtual void InvokeUpdate(float tim) { (void)tim; }

  /// Moves the object to a world position and its gathered bodies with it at once. A
  /// teleport (placing on the start line, a revive) skips the contacts along the way.
  void UpdatePosition(eng::Vec3 newPos, bool teleport = false);
  /// Copies r's local position, rotation and scale onto l.
  static void CopyTran(eng::Transform& l, const eng::Transform& r);

 protected:
  /// Gathers every physics body on the object and its active descendants.
  void GatherRigidbodies();
  /// The race driver's list this object is on.
  enum class UpdateList { Scaled, Unscaled };
  void RegisterUpdate(UpdateList list);
  void UnregisterUpdate(UpdateList list);
  OnInvokeUpdate SelfUpdate() { return {this, &Widget::InvokeUpdate}; }
};

/// Passes the trigger contacts of a child object on to the Widget that owns it.
class WidgetCollisionListener final : public eng::Component {
 public:
  /// Borrowed, scene-configured.
  Widget* listenerClass = nullptr;

  void OnTriggerEnter2D(eng::Collider2D* other) override;
  void OnTriggerStay2D(eng::Collider2D* other) override;
  void OnTriggerExit2D(eng::Collider2D* other) override;
  void Read(const eng::Fields& f) override;
};

/// The scene's background object; it carries no behaviour.
class BkgWidget final : public eng::Component {};

/// Authoring helper left in the scene; `selectIndex` is not read by the game.
class SegmentBuilder final : public eng::Component {
 public:
  int selectIndex = 0;
  void Read(const eng::Fields& f) override;
};
