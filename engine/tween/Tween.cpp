/*
 * Animates scales, rotation shakes and plain values from a pool of reusable slots. The creating
 * calls fill a slot through Alloc and return an id; Advance then visits the pool, and Step takes a
 * tween through its delay, the capture of its start value, Apply and completion, which starts its
 * followers with the time left over. Slots freed during a pass are recycled only after it, because
 * their callbacks may still be running. The shared state has no lock, so calls belong on one
 * thread.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/GameObject.h"

namespace eng {

Tweens::State Tweens::s_;

namespace {
// An id is the serial above 24 bits of slot index: serial 3 in slot 5 gives 3 * 16777216 + 5 =
// 50331653. A reused slot gets a new serial, so old ids stop matching.
constexpr uint64_t SLOT_BITS = 24;
constexpr uint64_t SLOT_MASK = (uint64_t{1} << SLOT_BITS) - 1;
// Oscillations per second of a rotation shake; the amplitude rings down by the ease.
constexpr float SHAKE_HZ = 10.0f;
}  // namespace

Tweens::Tween* Tweens::Alloc(Kind kind, GameObject* target, float duration, TweenParams& params) {
  uint32_t slot;
  if (!s_.freeSlots.empty()) {
    slot = s_.freeSlots.back();
    s_.freeSlots.pop_back();
  } else {
    slot = static_cast<uint32_t>(s_.pool.size());
    s_.pool.emplace_back();
    s_.activeSlots.push_back(0);
  }
  Tween& t = s_.pool[slot];
  s_.activeSlots[slot] = 1;
  t.id = (++s_.serial << SLOT_BITS) | slot;
  t.kind = kind;
  t.active = true;
  t.started = false;
  t.paused = false;
  t.ignoreTimeScale = params.ignoreTimeScale;
  t.ease = params.ease;
  t.target = target;
  if (target) t.alive = target->LifeToken();
  t.duration = std::max(0.0f, duration);
  t.delay = std::max(0.0f, params.delay);
  t.elapsed = 0.0f;
  // If the tween to follow has already ended, this one does not wait at all; otherwise it would
  // wait for a completion that never comes.
  t.after = Find(params.after) ? params.after : 0;
  if (t.after) ++s_.waitingFollowers;
  // Made during a pass: first advanced in the next one.
  t.stamp = s_.advancing ? s_.pass : 0;
  t.onComplete = std::move(params.onComplete);
  ++s_.running;
  return &t;
}

Tweens::Tween* Tweens::Find(TweenId id) {
  if (id == 0) return nullptr;
  uint64_t slot = id & SLOT_MASK;
  if (slot >= s_.pool.size()) return nullptr;
  Tween& t = s_.pool[slot];
  return t.active && t.id == id ? &t : nullptr;
}

// Ends a tween without calling onComplete. Clearing the active flag first makes a second call
// harmless and keeps both counters right.
void Tweens::Free(Tween& t) {
  if (!t.active) return;
  t.active = false;
  if (t.after) --s_.waitingFollowers;
  t.after = 0;
  --s_.running;
  uint32_t slot = static_cast<uint32_t>(t.id & SLOT_MASK);
  s_.activeSlots[slot] = 0;
  if (s_.advancing) {
    // Its callback may be the one running right now: release it after the pass.
    s_.freedThisPass.push_back(slot);
    return;
  }
  t.onUpdate = nullptr;
  t.onComplete = nullptr;
  t.alive.reset();
  t.target = nullptr;
  s_.freeSlots.push_back(slot);
}

TweenId Tweens::ScaleTo(GameObject* obj, Vec3 to, float duration, TweenParams params) {
  assert(obj);
  if (!obj) return 0;
  Tween* t = Alloc(Kind::Scale, obj, duration, params);
  t->to = to;
  return t->id;
}

TweenId Tweens::Value(GameObject* owner, float from, float to, float duration,
                      std::function<void(float)> onUpdate, TweenParams params) {
  Tween* t = Alloc(Kind::Value, owner, duration, params);
  t->from = {from, 0, 0};
  t->to = {to, 0, 0};
  t->onUpdate = std::move(onUpdate);
  return t->id;
}

TweenId Tweens::ShakeRotation(GameObject* obj, Vec3 amount, float duration, TweenParams params) {
  assert(obj);
  if (!obj) return 0;
  Tween* t = Alloc(Kind::Shake, obj, duration, params);
  t->to = amount;
  return t->id;
}

// Advance skips a tween that still waits on another, so followers of a stopped tween must go as
// well, and their own followers after them, whatever object they target.
void Tweens::StopFollowers(TweenId id) {
  if (s_.waitingFollowers == 0) return;
  for (Tween& f : s_.pool) {
    if (f.active && f.after == id) {
      TweenId fid = f.id;
      Free(f);
      StopFollowers(fid);
    }
  }
}

void Tweens::Stop(GameObject* obj) {
  if (!obj) return;
  for (Tween& t : s_.pool) {
    if (t.active && t.target == obj) {
      TweenId id = t.id;
      Free(t);
      StopFollowers(id);
    }
  }
}

void Tweens::Stop(TweenId id) {
  if (Tween* t = Find(id)) {
    Free(*t);
    StopFollowers(id);
  }
}

// Affects only tweens that exist now; one created afterwards starts unpaused.
void Tweens::PauseAll() {
  for (Tween& t : s_.pool)
    if (t.active) t.paused = true;
}

void Tweens::ResumeAll() {
  for (Tween& t : s_.pool)
    if (t.active) t.paused = false;
}

void Tweens::StopAll() {
  for (Tween& t : s_.pool) Free(t);
}

bool Tweens::IsRunning(TweenId id) { return Find(id) != nullptr; }

int Tweens::CountOf(const GameObject* obj) {
  int n = 0;
  for (const Tween& t : s_.pool)
    if (t.active && t.target == obj && obj) ++n;
  return n;
}

int Tweens::count() { return s_.running; }

void Tweens::Apply(Tween& t, float p) {
  float e = Ease::Evaluate(t.ease, p);
  switch (t.kind) {
    case Kind::Scale:
      // The last step sets the exact end value, so rounding in the ease leaves no error behind.
      t.target->transform().SetLocalScale(p >= 1.0f ? t.to : Vec3::Lerp(t.from, t.to, e));
      break;
    case Kind::Value:
      if (t.onUpdate) t.onUpdate(p >= 1.0f ? t.to.x : t.from.x + (t.to.x - t.from.x) * e);
      break;
    case Kind::Shake: {
      if (p >= 1.0f) {
        t.target->transform().SetLocalEulerAngles(t.from);
        break;
      }
      // The swing crosses zero every 0.05 s and shrinks as the ease rises. With a linear ease over
      // 0.5 s, at 0.025 s e is 0.05 and the sine is 1, so the offset is 0.95 of the amount.
      float swing = (1.0f - e) * std::sin(2.0f * Mathf::PI * SHAKE_HZ * t.elapsed);
      t.target->transform().SetLocalEulerAngles(t.from + t.to * swing);
      break;
    }
  }
}

void Tweens::Step(Tween& t, float dt) {
  if (t.target && !*t.alive) {
    Free(t);
    return;
  }
  if (!t.started) {
    // A delay of 0.25 with steps of 0.1 leaves 0.15, then 0.05, then -0.05: the third step starts
    // the tween and spends 0.05 on it.
    t.delay -= dt;
    if (t.delay > 0.0f) return;
    dt = -t.delay;  // the part of this step left after the delay
    t.delay = 0.0f;
    t.started = true;
    // Read only once the delay is over, so a chained tween continues from the scale its
    // predecessor left.
    if (t.kind == Kind::Scale) t.from = t.target->transform().localScale();
    if (t.kind == Kind::Shake) t.from = t.target->transform().localEulerAngles();
  }
  t.elapsed += dt;
  float p = t.duration > 0.0f ? std::min(t.elapsed / t.duration, 1.0f) : 1.0f;
  TweenId id = t.id;
  Apply(t, p);
  if (!t.active || t.id != id || p < 1.0f) return;  // a callback may have stopped it
  float leftover = std::max(0.0f, t.elapsed - t.duration);
  // Moved out and run after Free, so the callback already sees this tween as ended and can start
  // new ones. It also runs before the followers, which it may still stop.
  std::function<void()> done = std::move(t.onComplete);
  t.onComplete = nullptr;
  Free(t);
  if (done) done();
  StartFollowers(id, leftover);
}

void Tweens::StartFollowers(TweenId id, float leftover) {
  if (s_.waitingFollowers == 0) return;
  // The size is read again on each turn because callbacks can add tweens. A follower that finishes
  // within the leftover starts its own followers from Step, so several short links can complete in
  // one pass.
  for (size_t i = 0; i < s_.pool.size(); ++i) {
    Tween& f = s_.pool[i];
    if (!f.active || f.after != id) continue;
    f.after = 0;
    --s_.waitingFollowers;
    f.stamp = s_.pass;  // advanced here, not again in this pass
    if (f.paused) continue;
    Step(f, leftover);
  }
}

void Tweens::Advance(float scaledDt, float unscaledDt) {
  if (s_.advancing) return;
  s_.advancing = true;
  ++s_.pass;
  for (size_t i = 0; i < s_.pool.size(); ++i) {
    if (!s_.activeSlots[i]) continue;
    Tween& t = s_.pool[i];
    if (!t.active || t.paused || t.after || t.stamp == s_.pass) continue;
    if (t.target) {
      if (!*t.alive) {
        Free(t);
        continue;
      }
      // An inactive target freezes its tween, which goes on from the same point once the object is
      // active again.
      if (!t.target->activeInHierarchy()) continue;
    }
    t.stamp = s_.pass;
    Step(t, t.ignoreTimeScale ? unscaledDt : scaledDt);
  }
  s_.advancing = false;
  for (uint32_t slot : s_.freedThisPass) {
    Tween& t = s_.pool[slot];
    if (t.active) continue;  // cannot happen: freed slots are not handed out during a pass
    t.onUpdate = nullptr;
    t.onComplete = nullptr;
    t.alive.reset();
    t.target = nullptr;
    s_.freeSlots.push_back(slot);
  }
  s_.freedThisPass.clear();
}

// The serial is not reset: slots are numbered from 0 again, and only a new serial keeps an id from
// before from matching a later tween.
void Tweens::Reset() {
  s_.pool.clear();
  s_.activeSlots.clear();
  s_.freeSlots.clear();
  s_.freedThisPass.clear();
  s_.running = 0;
  s_.waitingFollowers = 0;
  s_.advancing = false;
}

}  // namespace eng
