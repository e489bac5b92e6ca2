/*
 * Tops up a particle system with real frame time whenever the game runs slowly; Start finds the
 * system, and without one Update does nothing.
 */
#include "game/effects/UnscaledTimeParticle.h"

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/time/Time.h"

ZORVAN_COMPONENT(UnscaledTimeParticle);

void UnscaledTimeParticle::Start() { particleSystem = GetComponent<eng::ParticleSystem>(); }

void UnscaledTimeParticle::Update() {
  if (eng::Time::timeScale() < SLOW_SCALE && particleSystem)
    particleSystem->Simulate(eng::Time::unscaledDeltaTime(), true, false);
}
