/*
 * Carries a pool of particles from birth to drawing. Update passes the frame's time, and Simulate
 * a given time, to Advance, which cuts it into short steps. Step ages and moves the live
 * particles, then sends due bursts and the steady rate through Emit to Spawn. Live particles fill
 * the front of pool_ up to count_, oldest first, and Draw turns them into quads without changing
 * them. playing_ outlasts emitting_ so that the last particles can run out.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>
#include <cstdio>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/resources/Fields.h"
#include "engine/time/Time.h"

namespace eng {

ZORVAN_COMPONENT(ParticleSystem);

namespace {
constexpr float MAX_STEP = 1.0f / 30.0f;
}

ParticleSystem::ParticleSystem() {
  // A spare takes nothing from the shared sequence here and keeps rng_ at 0. It needs a seed from
  // Awake or SetSeed before it spawns, as xorshift started at 0 yields nothing but 0.
  if (seedsOnWake_ > 0) seedOnWake_ = true;
  else rng_ = seed_ = DrawSeed();
  SetMaxParticles(256);
}

void ParticleSystem::SetMaxParticles(int n) {
  n = std::max(1, n);
  // Exactly the room asked for: a template's smaller pool gives back the default's room (a
  // race keeps a hundred smokes or more, each with its own system).
  const size_t particles = static_cast<size_t>(n);
  pool_.resize(particles);
  pool_.shrink_to_fit();
  // Shrinking keeps the oldest particles, because the pool is in birth order.
  count_ = std::min(count_, n);
  // reserve cannot shrink a vector, so it is swapped for an empty one first. Room for four
  // vertices and six indices per particle lets Draw fill both lists without allocating.
  if (vertices_.capacity() != particles * 4) {
    std::vector<DrawVertex>().swap(vertices_);
    vertices_.reserve(particles * 4);
  }
  if (indices_.capacity() != particles * 6) {
    std::vector<int>().swap(indices_);
    indices_.reserve(particles * 6);
  }
}

bool ParticleSystem::SetSprite(std::string_view path) { return sprite_.Set(path); }

float ParticleSystem::Random01() {
  // xorshift32: cheap, and each system's sequence is its own, so runs repeat exactly.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at least 0 and stays below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Awake() {
  // SetSeed clears the flag, so a spare given its own seed keeps it and draws none here.
  if (seedOnWake_) {
    seedOnWake_ = false;
    rng_ = seed_ = DrawSeed();
  }
  if (playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
  Drawable::OnEnable();
  if (RenderDevice* dev = RenderDevice::Current()) sprite_.Get(*dev);
}

void ParticleSystem::Play() {
  // A system already emitting keeps its clock. After Stop, a new run starts at time 0 while
  // particles still alive carry on.
  if (!emitting_) {
    time_ = 0.0f;
    emitCarry_ = 0.0f;
  }
  playing_ = true;
  emitting_ = true;
}

void ParticleSystem::Stop(bool clear) {
  emitting_ = false;
  if (clear) Clear();
  // With particles left, playing_ stays true so that Update keeps ageing them; Step clears it when
  // the last one dies.
  if (count_ == 0) playing_ = false;
}

void ParticleSystem::Clear() { count_ = 0; }

void ParticleSystem::Emit(int n) {
  for (int i = 0; i < n && count_ < maxParticles(); ++i) Spawn();
}

void ParticleSystem::Simulate(float t, bool withChildren, bool restart) {
  if (restart) {
    Clear();
    time_ = 0.0f;
    emitCarry_ = 0.0f;
    playing_ = emitting_ = true;
  } else if (!playing_) {
    playing_ = emitting_ = true;
  }
  Advance(t);
  if (withChildren && gameObject()) {
    children_.clear();
    gameObject()->GetComponentsInChildren<ParticleSystem>(children_, true);
    // The list may hold this system too, which has already advanced. Children are told not to
    // gather their own, so none is advanced through a second list.
    for (ParticleSystem* c : children_)
      if (c != this) c->Simulate(t, false, restart);
  }
}

void ParticleSystem::Update() {
  if (playing_) Advance(Time::deltaTime());
}

// Splits long times so that motion and emission stay close to what short frames give: 0.05 s
// becomes a step of 1/30 s and one of about 1/60 s. The 1e-7 limit drops rounding leftovers, and
// zero or negative time does nothing.
void ParticleSystem::Advance(float dt) {
  while (dt > 1e-7f) {
    float s = std::min(dt, MAX_STEP);
    Step(s);
    dt -= s;
  }
}

void ParticleSystem::Step(float dt) {
  // Age and move, keeping birth order (older particles draw first).
  int w = 0;
  // Survivors are packed towards the front in place; w never passes i, so no unread particle is
  // overwritten.
  for (int i = 0; i < count_; ++i) {
    Particle p = pool_[i];
    p.age += dt;
    if (p.age >= p.life) continue;
    p.velocity += gravity * dt;
    // Without the floor, strong damping would reverse the motion: 40 over 1/30 s gives a factor of
    // -0.33.
    if (damping > 0.0f) p.velocity *= std::max(0.0f, 1.0f - damping * dt);
    p.position += p.velocity * dt;
    p.rotation += p.spin * dt;
    pool_[w++] = p;
  }
  count_ = w;

  float prev = time_;
  time_ += dt;
  if (emitting_) {
    // Keeps fmod from dividing by zero.
    float d = std::max(duration, 1e-3f);
    auto burstsIn = [&](float from, float to) {
      for (const ParticleBurst& b : bursts)
        if (b.time >= from && b.time < to) Emit(b.count);
    };
    if (looping) {
      // Ranges include their start but not their end, so a burst on a step boundary fires once.
      // With a duration of 5, a step from 4.99 to 5.02 wraps and covers 4.99 to 5, then 0 to 0.02.
      float a = std::fmod(prev, d), b = std::fmod(time_, d);
      if (b >= a) {
        burstsIn(a, b);
      } else {
        burstsIn(a, d);
        burstsIn(0.0f, b);
      }
    } else {
      // The small extra lets a burst timed at the very end fire: with a duration of 5, the last
      // range reaches just past 5.
      burstsIn(prev, std::min(time_, d) + (time_ >= d ? 1e-6f : 0.0f));
    }
    // The fraction is carried over: a rate of 10 adds a third of a particle per 1/30 s step, so
    // about one is born every third step.
    emitCarry_ += rateOverTime * dt;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    if (!looping && time_ >= d) emitting_ = false;
  }
  if (!emitting_ && count_ == 0) playing_ = false;
}

// Writes to pool_ without a bounds check, so the caller must make sure there is room, as Emit
// does. The order and number of random draws decide what a seed looks like; adding or moving one
// changes seeded effects.
void ParticleSystem::Spawn() {
  Particle p;
  float dirDeg = direction;
  Vec2 local{};
  if (radius > 0.0f) {
    float a = Random01() * 2.0f * Mathf::PI;
    // The square root spreads births evenly over the disc: a draw of 0.25 gives half the radius,
    // which encloses a quarter of the area.
    float r = radius * std::sqrt(Random01());
    local = {std::cos(a) * r, std::sin(a) * r};
  }
  if (shape == EmitShape::Circle) {
    // Particles fly outward from the centre; one born at the centre has no outward direction and
    // gets a random one.
    dirDeg = local.SqrLength() > 1e-8f ? std::atan2(local.y, local.x) * Mathf::Rad2Deg : Random01() * 360.0f;
  } else if (shape == EmitShape::Cone) {
    // The spread is centred on direction: 90 with an angle of 30 gives 75 to 105 degrees.
    dirDeg = direction + (Random01() - 0.5f) * angle;
  } else {
    local = {};
    dirDeg = direction + (Random01() - 0.5f) * angle;
  }
  float speed = Pick(startSpeed);
  float rad = dirDeg * Mathf::Deg2Rad;
  Vec2 vel{std::cos(rad) * speed, std::sin(rad) * speed};
  // World particles take the object's place and turn once, at birth. The velocity is rotated but
  // not scaled, so the object's scale leaves the speed alone.
  if (simulationSpace == SimulationSpace::World && gameObject()) {
    const Transform& t = transform();
    p.position = t.TransformPoint(local);
    float r = t.rotationZ() * Mathf::Deg2Rad;
    vel = {vel.x * std::cos(r) - vel.y * std::sin(r), vel.x * std::sin(r) + vel.y * std::cos(r)};
  } else {
    p.position = local;
  }
  p.velocity = vel;
  // Draw divides by life, so it must stay above zero.
  p.life = std::max(1e-3f, Pick(startLifetime));
  p.size = Pick(startSize);
  p.rotation = Pick(startRotation);
  p.spin = Pick(rotationSpeed);
  p.tint = Random01();
  pool_[count_++] = p;
}

void ParticleSystem::Read(const Fields& f) {
  auto range = [&](const char* key, FloatRange& out) {
    if (!f.Has(key)) return;
    const auto& v = f.json().at(key);
    if (v.is_number()) {
      out = FloatRange(v.get<float>());
    } else if (v.is_array() && v.size() == 2 && v[0].is_number() && v[1].is_number()) {
      out = FloatRange(v[0].get<float>(), v[1].get<float>());
    } else {
      f.Fail(key, "expected a number or [min, max]");
    }
  };
  f.Get("duration", duration);
  f.Get("looping", looping);
  f.Get("playOnAwake", playOnAwake);
  int maxP = 0;
  f.Get("maxParticles", maxP);
  if (maxP > 0) SetMaxParticles(maxP);
  range("startLifetime", startLifetime);
  range("startSpeed", startSpeed);
  range("startSize", startSize);
  range("startRotation", startRotation);
  range("rotationSpeed", rotationSpeed);
  f.Get("startColor", startColor);
  // A template that gives just startColor gets that one colour, not a blend with an earlier
  // startColor2.
  startColor2 = startColor;
  f.Get("startColor2", startColor2);
  f.Get("rateOverTime", rateOverTime);
  if (f.Has("bursts")) {
    const auto& v = f.json().at("bursts");
    if (!v.is_array()) f.Fail("bursts", "expected [[time, count], ...]");
    bursts.clear();
    for (const auto& b : v) {
      if (!b.is_array() || b.size() != 2 || !b[0].is_number() || !b[1].is_number_integer())
        f.Fail("bursts", "expected [[time, count], ...]");
      bursts.push_back({b[0].get<float>(), b[1].get<int>()});
    }
  }
  if (f.Has("shape")) {
    std::string s;
    f.Get("shape", s);
    if (s == "point") shape = EmitShape::Point;
    else if (s == "circle") shape = EmitShape::Circle;
    else if (s == "cone") shape = EmitShape::Cone;
    else f.Fail("shape", "expected \"point\", \"circle\" or \"cone\"");
  }
  f.Get("radius", radius);
  f.Get("angle", angle);
  f.Get("direction", direction);
  f.Get("gravity", gravity);
  f.Get("damping", damping);
  if (f.Has("sizeOverLifetime")) {
    Vec2 s;
    f.Get("sizeOverLifetime", s);
    sizeOverLifetimeStart = s.x;
    sizeOverLifetimeEnd = s.y;
  }
  Gradient::Read(f, "colorOverLifetime", colorOverLifetime);
  if (f.Has("simulationSpace")) {
    std::string s;
    f.Get("simulationSpace", s);
    if (s == "world") simulationSpace = SimulationSpace::World;
    else if (s == "local") simulationSpace = SimulationSpace::Local;
    else f.Fail("simulationSpace", "expected \"world\" or \"local\"");
  }
  std::string sprite;
  f.Get("sprite", sprite);
  if (!sprite.empty() && !sprite_.Set(sprite))
    std::fprintf(stderr, "%s: ParticleSystem: sprite '%s' not found\n", f.file().c_str(), sprite.c_str());
  int seed = 0;
  f.Get("seed", seed);
  // Zero counts as not given and leaves the seed as it was.
  if (seed != 0) SetSeed(static_cast<uint32_t>(seed));
  f.Get("sortingOrder", sortingOrder);
}

void ParticleSystem::Draw(const DrawContext& ctx) {
  if (count_ == 0) return;
  const Texture* tex = ctx.device.dot();
  if (!sprite_.empty()) {
    tex = sprite_.Get(ctx.device);
    if (!tex) return;
  }
  // Must match Spawn: world particles already hold world positions, while local ones go through
  // the object's current transform.
  Affine2D m = simulationSpace == SimulationSpace::World ? ctx.worldToPixels : ctx.ObjectToPixels(transform());
  vertices_.clear();
  indices_.clear();
  for (int i = 0; i < count_; ++i) {
    const Particle& p = pool_[i];
    float t = p.age / p.life;
    float half = 0.5f * p.size * Mathf::LerpUnclamped(sizeOverLifetimeStart, sizeOverLifetimeEnd, t);
    Color g = colorOverLifetime.Evaluate(t);
    const Color start = Color::Lerp(startColor, startColor2, p.tint);
    Color c{start.r * g.r, start.g * g.g, start.b * g.b, start.a * g.a};
    if (c.a <= 0.0f || half <= 0.0f) continue;
    float r = p.rotation * Mathf::Deg2Rad;
    // ey is ex turned a quarter turn, so the quad stays square at any rotation.
    Vec2 ex{std::cos(r) * half, std::sin(r) * half}, ey{-ex.y, ex.x};
    const Vec2 corners[4] = {p.position - ex + ey, p.position + ex + ey, p.position + ex - ey, p.position - ex - ey};
    static constexpr float U[4] = {0, 1, 1, 0}, V[4] = {0, 0, 1, 1};
    int base = static_cast<int>(vertices_.size());
    for (int k = 0; k < 4; ++k) {
      DrawVertex d;
      SetVertexColor(d, c);
      Vec2 px = m.Apply(corners[k]);
      d.x = px.x;
      d.y = px.y;
      d.u = U[k];
      d.v = V[k];
      vertices_.push_back(d);
    }
    // Six indices per quad, with the triangles meeting along a diagonal, is the layout
    // RenderDevice::BlitRects recognises as a rectangle.
    indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
  }
  // Particles grow, shrink and come and go: never worth keeping scaled.
  ctx.device.Triangles(tex, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()), false);
}

}  // namespace eng
