#pragma once
// Particles from a fixed pool: emitted over time and in bursts, each with a lifetime,
// start speed, size, rotation and colour, then sized and coloured over its life, moved by
// gravity and damping, in world space (they stay where they were born) or in the
// object's local space (they move with it). The pool is allocated once; nothing is
// allocated while it plays. Runs on game time; Simulate advances it by any time.
//
// Template fields: "duration", "looping", "playOnAwake", "maxParticles", "startLifetime",
// "startSpeed", "startSize", "startRotation" (each a number or [min, max]),
// "startColor", "startColor2" (random between the two), "rateOverTime",
// "bursts" [[time, count], ...], "shape" ("point", "circle", "cone"), "radius", "angle"
// (spread in degrees), "direction" (degrees, local), "gravity" [x, y], "damping",
// "rotationSpeed" (number or [min, max]), "sizeOverLifetime" [start, end],
// "colorOverLifetime" (gradient), "simulationSpace" ("world" or "local"), "sprite",
// "seed", "sortingOrder".

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Drawable.h"
#include "engine/render/DrawTypes.h"
#include "engine/render/Gradient.h"
#include "engine/render/SpriteRef.h"

namespace eng {

enum class SimulationSpace { Local, World };
enum class EmitShape { Point, Circle, Cone };

struct FloatRange {
  float min = 0.0f, max = 0.0f;
  constexpr FloatRange() = default;
  constexpr FloatRange(float v) : min(v), max(v) {}
  constexpr FloatRange(float lo, float hi) : min(lo), max(hi) {}
};

struct ParticleBurst {
  float time = 0.0f;
  int count = 0;
};

// Starts on a cache line, so the step's state (declared first) takes the fewest lines.
class alignas(64) ParticleSystem final : public Drawable {
  struct Particle {
    Vec2 position, velocity;
    float age = 0, life = 1, size = 1, rotation = 0, spin = 0;
    float tint = 0;  // where its colour lies between startColor and startColor2
  };
  // What a frame's step reads and writes sits first in the object, beside the template
  // fields it reads: a race steps a handful of systems each frame from cold memory.
  std::vector<Particle> pool_;
  int count_ = 0;
  float time_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;

 public:
  ParticleSystem();

  float duration = 5.0f;
  bool looping = true;
  float rateOverTime = 10.0f;
  std::vector<ParticleBurst> bursts;
  Vec2 gravity{};
  float damping = 0.0f;     // velocity lost per second, as a fraction
  bool playOnAwake = true;
  FloatRange startLifetime{1.0f};
  FloatRange startSpeed{1.0f};
  FloatRange startSize{0.2f};
  FloatRange startRotation{0.0f};
  FloatRange rotationSpeed{0.0f};
  // A particle's colour lies at a random point between the two, worked out when it is drawn.
  Color startColor;
  Color startColor2;
  EmitShape shape = EmitShape::Cone;
  float radius = 0.0f;
  float angle = 30.0f;      // spread, degrees
  float direction = 90.0f;  // local degrees (90: up)
  float sizeOverLifetimeStart = 1.0f;
  float sizeOverLifetimeEnd = 1.0f;
  Gradient colorOverLifetime;
  SimulationSpace simulationSpace = SimulationSpace::World;

  void Play();
  /// Stops emitting; the live particles run out (or vanish with `clear`).
  void Stop(bool clear = false);
  void Clear();
  /// Emits `count` particles now (as many as the pool has room for).
  void Emit(int count);
  /// Advances by `t` seconds; with `restart`, from the start of a fresh run. Child
  /// systems follow when `withChildren`.
  void Simulate(float t, bool withChildren = true, bool restart = true);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return count_; }
  int maxParticles() const { return static_cast<int>(pool_.size()); }
  void SetMaxParticles(int n);
  float time() const { return time_; }
  bool SetSprite(std::string_view path);
  void SetSeed(uint32_t seed) {
    rng_ = seed_ = seed ? seed : 0x9E3779B9u;
    seedOnWake_ = false;
  }
  /// The seed the particles follow from (0 for a spare that has not woken yet).
  uint32_t seed() const { return seed_; }

  /// Every new system draws its seed from one shared sequence, so a run repeats exactly.
  /// While a SeedsOnWake lives, the systems made are spares made ahead of need (a pool
  /// filled before the race): each draws its seed when it first wakes instead, so it plays
  /// exactly as a system made at that moment would, and the systems made meanwhile get the
  /// seeds they would have had without the spares.
  class SeedsOnWake final {
   public:
    SeedsOnWake() { ++seedsOnWake_; }
    ~SeedsOnWake() { --seedsOnWake_; }
    SeedsOnWake(const SeedsOnWake&) = delete;
    SeedsOnWake& operator=(const SeedsOnWake&) = delete;
  };

  void Awake() override;
  void OnEnable() override;
  void Update() override;
  void Read(const Fields& fields) override;
  void Draw(const DrawContext& ctx) override;

 private:
  void Advance(float dt);
  void Step(float dt);
  void Spawn();
  float Random01();
  float Pick(const FloatRange& r) { return r.min + (r.max - r.min) * Random01(); }

  uint32_t rng_ = 0;
  uint32_t seed_ = 0;
  bool seedOnWake_ = false;  // made as a spare: the seed is drawn in Awake
  std::vector<ParticleSystem*> children_;
  std::vector<DrawVertex> vertices_;
  std::vector<int> indices_;
  SpriteRef sprite_;
  static uint32_t DrawSeed() { return nextSeed_ += 0x6D2B79F5u; }
  static inline uint32_t nextSeed_ = 12345u;
  static inline int seedsOnWake_ = 0;
};

}  // namespace eng
