#pragma once
// Base of every component that draws in the world (sprites, meshes, trails, particles,
// world text). While active and enabled it is on the draw list; the scene renderer sorts
// that list each frame: larger z (farther) first, then lower sortingOrder, then the order
// in which the drawables were enabled.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace eng {

struct DrawContext;

class Drawable : public Component {
 public:
  ~Drawable() override;

  /// Ties among equal z: lower draws first (further back).
  int sortingOrder = 0;

  virtual void Draw(const DrawContext& ctx) = 0;

  // Subclasses that override these call the base.
  void OnEnable() override;
  void OnDisable() override;

  /// The drawables that are active and enabled, in no particular order.
  static const std::vector<Drawable*>& All() { return List(); }
  uint64_t drawSequence() const { return sequence_; }

 private:
  int slot_ = -1;
  uint64_t sequence_ = 0;
  // Never destroyed: objects torn down at exit still unregister safely. Room for a long
  // race's peak of drawables at once, so that a new peak does not grow the list mid-race.
  static constexpr size_t LIST_ROOM = 4096;
  static std::vector<Drawable*>& List() {
    static auto* list = [] {
      auto* l = new std::vector<Drawable*>();
      l->reserve(LIST_ROOM);
      return l;
    }();
    return *list;
  }
  static inline uint64_t nextSequence_ = 1;
};

}  // namespace eng
