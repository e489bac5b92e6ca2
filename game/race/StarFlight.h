#pragma once
// What the race tells the interface when the player's car picks up a star on the road: the
// top bar flies one star from the pickup to its counter. The race side defines it and the
// top bar implements it, so the race never includes the interface.

#include "engine/core/Math.h"

class StarFlight {
 public:
  virtual ~StarFlight() = default;
  /// A star worth one was picked up at this world position.
  virtual void FlyPickedStar(eng::Vec3 worldPosition) = 0;

  /// The one listener (the top bar), or nullptr. Borrowed; it clears itself when it goes.
  static StarFlight*& listener() {
    static StarFlight* current = nullptr;
    return current;
  }
};
