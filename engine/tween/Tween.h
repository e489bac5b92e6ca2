#pragma once
// Tweens: short animations of a value over time, advanced once per frame by the Application
// (Tweens::Advance, after LateUpdate). Three kinds:
//   - a scale tween of an object's local scale, from its scale when the tween starts (after
//     the delay) to a target;
//   - a value tween from `from` to `to` that calls back with the value at every step;
//   - a rotation shake of an object's local rotation that rings down and calls back at the end.
//   Tweens::ScaleTo(label, {1.2f, 1.2f, 1.2f}, 0.16f, {.ease = EaseType::OutSine});
//   Tweens::ScaleTo(label, {1, 1, 1}, 0.16f, {.delay = 0.16f, .ease = EaseType::InSine});
//
// Timing: tweens run on game time (the scaled step) unless `ignoreTimeScale` asks for real
// time. Time left over when a delay ends, or when a tween that another one follows (`after`)
// completes, carries into the next, so chains keep their exact total length.
// A tween waits (neither advances nor applies) while its object is inactive, and ends
// silently, without touching the object or calling back, once the object is destroyed.
// PauseAll pauses the tweens that exist now; tweens started later run (a result screen can
// animate while the paused race behind it stays frozen). ResumeAll resumes every paused one.
// Storage is a pool reused between tweens: once warm, running tweens allocate nothing.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"

namespace eng {

class GameObject;

/// Names one tween; 0 is none. Stays unique: a finished tween's id never comes back.
using TweenId = uint64_t;

struct TweenParams {
  float delay = 0.0f;
  EaseType ease = EaseType::Linear;
  bool ignoreTimeScale = false;
  /// Called once when the tween completes (never when it is stopped).
  std::function<void()> onComplete{};
  /// Starts only when that tween completes, with its leftover time; stopped with it.
  TweenId after = 0;
};

class Tweens final {
 public:
  /// Scales `obj`'s local scale to `to` over `duration` seconds.
  static TweenId ScaleTo(GameObject* obj, Vec3 to, float duration, TweenParams params = {});
  /// Calls `onUpdate` with a value going from `from` to `to`, at every step including the
  /// last. `owner` (may be nullptr) ties the tween to an object for Stop(owner) and lifetime.
  static TweenId Value(GameObject* owner, float from, float to, float duration,
                       std::function<void(float)> onUpdate, TweenParams params = {});
  /// Shakes `obj`'s local rotation by up to `amount` degrees per axis, ringing down over
  /// `duration`; the rotation is back where it started at the end, then onComplete runs.
  static TweenId ShakeRotation(GameObject* obj, Vec3 amount, float duration,
                               TweenParams params = {});

  /// Stops every tween of `obj` at once (no completion callbacks).
  static void Stop(GameObject* obj);
  static void Stop(TweenId id);
  static void PauseAll();
  static void ResumeAll();
  static void StopAll();

  static bool IsRunning(TweenId id);
  /// Tweens of `obj` that have not ended (waiting, paused or running).
  static int CountOf(const GameObject* obj);
  static int count();

  /// The frame step: scaled and real seconds.
  static void Advance(float scaledDt, float unscaledDt);
  /// Drops every tween and releases the pool's callbacks (tests).
  static void Reset();

 private:
  enum class Kind : uint8_t { Scale, Value, Shake };
  // Whole cache lines: the frame's pass reads what it decides on (the first line) of each
  // running tween only, after the tweens have gone cold since the last frame.
  struct alignas(64) Tween {
    TweenId id = 0;
    TweenId after = 0;
    uint64_t stamp = 0;  // Advance pass that created or already advanced it
    GameObject* target = nullptr;
    std::shared_ptr<const bool> alive;  // the target's life token; empty when no target
    bool active = false, started = false, paused = false, ignoreTimeScale = false;
    Kind kind = Kind::Value;
    EaseType ease = EaseType::Linear;
    float duration = 0.0f, delay = 0.0f, elapsed = 0.0f;
    Vec3 from, to;
    std::function<void(float)> onUpdate;
    std::function<void()> onComplete;
  };

  static Tween* Alloc(Kind kind, GameObject* target, float duration, TweenParams& params);
  static Tween* Find(TweenId id);
  static void Free(Tween& t);
  static void StopFollowers(TweenId id);
  static void Step(Tween& t, float dt);
  static void Apply(Tween& t, float p);
  static void StartFollowers(TweenId id, float leftover);

  struct State {
    std::deque<Tween> pool;  // a deque: callbacks may add tweens while one is running
    // Per slot of the pool, whether its tween is active: the pass passes the free slots
    // without reading them.
    std::vector<uint8_t> activeSlots;
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> freedThisPass;  // reused only after the pass, so no callback dies mid-call
    uint64_t serial = 0;
    uint64_t pass = 1;
    int running = 0;
    int waitingFollowers = 0;
    bool advancing = false;
  };
  static State s_;
};

}  // namespace eng
