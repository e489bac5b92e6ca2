#pragma once
// Placement of a GameObject: local position, Euler rotation (degrees) and scale, and the
// world placement derived through the parent chain. The world is 2D: rotation about z and
// the x/y scale compose as an affine map; x/y rotations and z positions simply add up.
//
// The world placement is kept, worked out from the parent's when first asked for after a
// change: a change of an object's placement or parent marks it and everything below it
// stale (an object marked stale has its whole subtree marked already, so marking stops
// there), and asking walks up only as far as the nearest placement still kept. A child
// whose placement is worked out notes itself in its parent, so marking a moved object
// visits only the children read since it last moved (a car moved every frame has a dozen
// children, and a frame reads the placements of a few) instead of every child.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace eng {

class GameObject;

class Transform final {
 public:
  explicit Transform(GameObject* owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return owner_; }
  Transform* parent() const;

  Vec3 localPosition() const { return localPosition_; }
  Vec3 localEulerAngles() const { return localEuler_; }
  Vec3 localScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p) {
    if (p != localPosition_) localPosition_ = p, Changed();
  }
  void SetLocalEulerAngles(Vec3 e) {
    if (e != localEuler_) localEuler_ = e, Changed();
  }
  void SetLocalScale(Vec3 s) {
    if (s != localScale_) localScale_ = s, Changed();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Vec3 eulerAngles() const;
  void SetEulerAngles(Vec3 world);
  /// World rotation about z in degrees.
  float rotationZ() const { return eulerAngles().z; }
  Vec3 lossyScale() const;

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;
  Vec2 TransformDirection(Vec2 local) const;
  /// World directions of the local +x and +y axes (unit length).
  Vec2 right() const;
  Vec2 up() const;

  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();
  /// Child by relative path "A/B/C" (inactive objects included); nullptr when absent.
  Transform* Find(std::string_view path) const;

  // Change notes for observers that keep their own copy of a placement (the physics sync):
  // once an object is observed, every real change of its local placement or of its parent
  // puts it, once, on a list the observer takes when it next syncs, so an observer looks
  // only at what moved instead of at everything it copied. Objects leave the list when
  // they are destroyed, so it never holds a dangling pointer.
  void Observe() const { observed_ = true; }
  bool observed() const { return observed_; }
  /// Hands the observed objects that changed since the last call (in order of first change)
  /// to the one observer that takes them, the physics sync, and empties the list. `out` is
  /// reused, so a warm observer allocates nothing.
  static void TakeChanged(std::vector<GameObject*>& out);

 private:
  struct Affine {
    float a, b, c, d, tx, ty;  // x' = a*x + c*y + tx; y' = b*x + d*y + ty
    Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  };
  /// The world placement, composed from the parent's kept one.
  struct World {
    float z;
    Affine m;
    Vec3 euler;  // the sum of the local rotations up the chain, not wrapped
    Vec3 scale;
  };
  Affine LocalMatrix() const;
  const World& Kept() const {
    if (stale_) Refresh();
    return world_;
  }
  void Refresh() const;
  const Affine& WorldMatrix() const { return Kept().m; }
  void Changed() {
    if (observed_ && !noted_) Note();
    if (!stale_) MarkStale();
  }
  void MarkStale();
  // The fresh-children notes: a child just worked out, and a child leaving this object.
  void NoteFresh(Transform* child) const;
  void ForgetFresh(const Transform* child);
  void Note();
  void Unnote();
  friend class GameObject;
  friend class Scene;

  // Laid out for a frame that finds the placements cold: what reading a kept world
  // placement needs (the flags, the world placement, the owner) fills the first 64 bytes,
  // and the local placement follows; the object puts its parent and children right after.
  mutable bool stale_ = true;  // world_ is out of date (and so is every descendant's)
  mutable bool observed_ = false;
  bool noted_ = false;  // on the changed list now
  mutable World world_{};
  GameObject* owner_;
  Vec3 localPosition_{};
  Vec3 localEuler_{};
  Vec3 localScale_{1.0f, 1.0f, 1.0f};
  // Children worked out since this object last marked its children stale (every child
  // whose placement is kept is among them, or freshOverflow_ says there were too many to
  // note and marking walks every child). A child may appear twice; marking skips the one
  // already stale.
  static constexpr int FRESH_ROOM = 3;
  mutable uint8_t freshCount_ = 0;
  mutable bool freshOverflow_ = false;
  mutable Transform* fresh_[FRESH_ROOM] = {};
};

}  // namespace eng
