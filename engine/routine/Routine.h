#pragma once
// Routines: C++20 coroutines run by the engine on a component, under a name.
//   Routine Blink() { for (int i = 0; i < 6; ++i) { Flip(); co_await WaitSeconds(0.1f); } }
//   StartRoutine("blink", Blink());
// A routine runs at once up to its first wait, then resumes at frame boundaries: game-time,
// real-time and next-frame waits after Update, end-of-frame waits after drawing. Awaiting
// another Routine runs it to completion as a sub-step. A routine stops (its frame is
// destroyed, never resumed again) when its object is deactivated or destroyed.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/BlockPool.h"

namespace eng {

class Component;
struct RoutineEntry;

class Routine {
 public:
  struct promise_type {
    // Coroutine frames come from the recycled blocks: routines start all through a race.
    static void* operator new(std::size_t bytes) { return BlockPool::Allocate(bytes); }
    static void operator delete(void* frame, std::size_t bytes) noexcept { BlockPool::Free(frame, bytes); }

    RoutineEntry* entry = nullptr;
    std::coroutine_handle<> parent;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  // Awaiting a routine runs it as a sub-step of the caller.
  bool await_ready() const noexcept { return !h_ || h_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller) noexcept;
  void await_resume() const noexcept {}

  Handle Release() {
    Handle h = h_;
    h_ = nullptr;
    return h;
  }

 private:
  Handle h_ = nullptr;
};

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until };

struct RoutineEntry {
  ZORVAN_POOLED_ALLOCATION

  Component* owner = nullptr;
  std::string name;
  Routine::Handle top = nullptr;
  std::coroutine_handle<> leaf = nullptr;
  WaitKind kind = WaitKind::None;
  double until = 0.0;
  int64_t mark = 0;
  std::function<bool()> predicate;
  bool done = false;
  bool dead = false;
  int running = 0;
};

/// Base of the awaitable waits: records the wait on the routine's entry.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of game time (scaled; never ends while the time scale is 0).
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept;
  float seconds;
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const noexcept;
  float seconds;
};

/// Resumes in the next frame, after Update.
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};

/// Resumes at the end of this frame, after drawing.
struct EndOfFrame : WaitBase {
  void await_suspend(Routine::Handle h) const noexcept;
};

/// Resumes, checked once per frame after Update, as soon as `pred` holds.
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> p) : pred(std::move(p)) {}
  void await_suspend(Routine::Handle h) noexcept;
  std::function<bool()> pred;
};

class RoutineScheduler final {
 public:
  static RoutineScheduler& Instance();

  /// Starts `routine` on `owner` under `name`; runs it to its first wait now.
  void Start(Component* owner, std::string_view name, Routine routine);
  void Stop(Component* owner, std::string_view name);
  void StopAll(Component* owner);
  bool IsRunning(const Component* owner, std::string_view name) const;

  /// Frame phases: after Update (timed and next-frame waits), after drawing (end of frame).
  void ResumeDue();
  void ResumeEndOfFrame();
  /// Destroys every routine (shutdown, tests).
  void Clear();
  size_t count() const;

 private:
  void Resume(RoutineEntry* e);
  void Kill(RoutineEntry* e);
  void Collect();

  std::vector<std::unique_ptr<RoutineEntry>> entries_;
  int64_t eofGeneration_ = 0;
  friend struct EndOfFrame;
};

}  // namespace eng
