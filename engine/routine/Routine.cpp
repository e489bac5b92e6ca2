/*
 * Drives named coroutines for components from two points in the frame. Start takes over a
 * routine's frame, ties it to an entry and runs it to its first wait; the wait writes its
 * condition into that entry, and ResumeDue or ResumeEndOfFrame resumes the innermost coroutine
 * once it holds. Kill leaves entries in the list until Collect, so a routine can stop itself or
 * others while a pass walks it.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "engine/core/Component.h"
#include "engine/time/Time.h"

namespace eng {

// Reached when a coroutine body has ended. A sub-step makes its caller the leaf again and passes
// control straight to it; a top-level routine only sets done, and Resume destroys its frame once
// control is back there.
std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  if (p.parent) {
    if (p.entry) p.entry->leaf = p.parent;
    return p.parent;
  }
  if (p.entry) p.entry->done = true;
  return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "routine failed: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "routine failed with an unknown exception\n");
  }
  if (entry) entry->dead = true;
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (h_) h_.destroy();
    h_ = o.h_;
    o.h_ = nullptr;
  }
  return *this;
}

Routine::~Routine() {
  if (h_) h_.destroy();
}

// The sub-step shares the caller's entry, so its waits land where the scheduler looks. Returning
// its handle starts it at once, without waiting for a pass.
std::coroutine_handle<> Routine::await_suspend(Handle caller) noexcept {
  promise_type& p = h_.promise();
  p.entry = caller.promise().entry;
  p.parent = caller;
  if (p.entry) {
    p.entry->leaf = h_;
    p.entry->kind = WaitKind::None;
  }
  return h_;
}

void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = h.promise().entry) {
    e->kind = WaitKind::GameSeconds;
    e->until = Time::time() + static_cast<double>(seconds);
  }
}

// This clock sums clamped steps: with the default limits a hitch of 1 s moves it by only 1/15 s,
// so the wait can outlast a wall clock.
void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = h.promise().entry) {
    e->kind = WaitKind::RealSeconds;
    e->until = Time::realtimeSinceStartup() + static_cast<double>(seconds);
  }
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = h.promise().entry) {
    e->kind = WaitKind::NextFrame;
    e->mark = Time::frameCount();
  }
}

void EndOfFrame::await_suspend(Routine::Handle h) const noexcept {
  if (RoutineEntry* e = h.promise().entry) {
    e->kind = WaitKind::EndOfFrame;
    e->mark = RoutineScheduler::Instance().eofGeneration_;
  }
}

void WaitUntil::await_suspend(Routine::Handle h) noexcept {
  if (RoutineEntry* e = h.promise().entry) {
    e->kind = WaitKind::Until;
    e->predicate = std::move(pred);
  }
}

RoutineScheduler& RoutineScheduler::Instance() {
  static RoutineScheduler* scheduler = new RoutineScheduler;  // outlives every component
  return *scheduler;
}

void RoutineScheduler::Start(Component* owner, std::string_view name, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  if (!owner || !owner->isActiveAndEnabled()) {
    // Like an inactive object in any engine: nothing runs on it.
    h.destroy();
    return;
  }
  // A name is unique per owner, so the older routine goes first. If that one is the caller, its
  // frame lasts until its own Resume gets control back.
  Stop(owner, name);
  auto e = std::make_unique<RoutineEntry>();
  e->owner = owner;
  e->name = std::string(name);
  e->top = h;
  e->leaf = h;
  h.promise().entry = e.get();
  // The entry is on the heap, so this pointer holds even if the routine starts others and the list
  // reallocates.
  RoutineEntry* raw = e.get();
  entries_.push_back(std::move(e));
  Resume(raw);
}

void RoutineScheduler::Resume(RoutineEntry* e) {
  e->kind = WaitKind::None;
  e->predicate = nullptr;
  ++e->running;
  e->leaf.resume();
  --e->running;
  if ((e->done || e->dead) && e->running == 0) Kill(e);
}

void RoutineScheduler::Kill(RoutineEntry* e) {
  e->dead = true;
  if (e->running > 0) return;  // destroyed once it stops running
  // Sub-steps go too, because their Routine objects live in the frames that await them.
  if (e->top) {
    e->top.destroy();
    e->top = nullptr;
  }
}

void RoutineScheduler::Stop(Component* owner, std::string_view name) {
  for (auto& e : entries_)
    if (!e->dead && e->owner == owner && e->name == name) Kill(e.get());
}

void RoutineScheduler::StopAll(Component* owner) {
  for (auto& e : entries_)
    if (!e->dead && e->owner == owner) Kill(e.get());
}

bool RoutineScheduler::IsRunning(const Component* owner, std::string_view name) const {
  for (const auto& e : entries_)
    if (!e->dead && !e->done && e->owner == owner && e->name == name) return true;
  return false;
}

void RoutineScheduler::ResumeDue() {
  // Routines started during this pass have already run to their first wait, so they are left for
  // the next one.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->dead || e->done || e->running) continue;
    bool due = false;
    switch (e->kind) {
      case WaitKind::GameSeconds: due = Time::time() >= e->until; break;
      case WaitKind::RealSeconds: due = Time::realtimeSinceStartup() >= e->until; break;
      // A wait made in frame 7 stores mark 7 and is due from frame 8, not later in frame 7.
      case WaitKind::NextFrame: due = Time::frameCount() > e->mark; break;
      case WaitKind::Until: due = !e->predicate || e->predicate(); break;
      case WaitKind::EndOfFrame:
      case WaitKind::None: break;
    }
    if (due) Resume(e);
  }
  Collect();
}

void RoutineScheduler::ResumeEndOfFrame() {
  // Raised before resuming: with the counter at 4, waits marked 4 are due now, while a wait made
  // during this pass is marked 5 and belongs to the next.
  int64_t gen = eofGeneration_++;
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineEntry* e = entries_[i].get();
    if (e->dead || e->done || e->running) continue;
    if (e->kind == WaitKind::EndOfFrame && e->mark <= gen) Resume(e);
  }
  Collect();
}

void RoutineScheduler::Collect() {
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(),
                                [](const auto& e) { return e->dead && e->running == 0 && !e->top; }),
                 entries_.end());
}

// An entry that is running right now is only marked dead here; its frame goes when Resume returns,
// the entry at a later Collect.
void RoutineScheduler::Clear() {
  for (auto& e : entries_) Kill(e.get());
  Collect();
}

size_t RoutineScheduler::count() const {
  size_t n = 0;
  for (const auto& e : entries_)
    if (!e->dead && !e->done) ++n;
  return n;
}

void Component::StartRoutine(std::string_view name, Routine routine) {
  RoutineScheduler::Instance().Start(this, name, std::move(routine));
}
void Component::StopRoutine(std::string_view name) { RoutineScheduler::Instance().Stop(this, name); }
void Component::StopAllRoutines() { RoutineScheduler::Instance().StopAll(this); }
bool Component::IsRoutineRunning(std::string_view name) const {
  return RoutineScheduler::Instance().IsRunning(this, name);
}

}  // namespace eng
