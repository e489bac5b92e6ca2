#pragma once
// Keeps a particle effect moving at real speed while the game is slowed down or paused (the
// finish slow motion, the pause overlay): each frame the time scale is below 0.9 it advances
// the effect, and its child effects, by the real frame time on top of the game-time step.

#include "engine/core/Component.h"

namespace eng {
class ParticleSystem;
}

class UnscaledTimeParticle final : public eng::Component {
 public:
  static constexpr float SLOW_SCALE = 0.9f;

  /// The particle system on the same object, looked up on the first frame. Borrowed.
  eng::ParticleSystem* particleSystem = nullptr;

  void Start() override;
  void Update() override;
};
