/*
 * Steps the engine frame by frame and checks when named coroutines on a component resume, end or
 * are replaced. Each test starts a routine on the fixture's host, which runs it up to its first
 * wait, and then advances time in steps of 0.1 s. The routines write to vectors or counters owned
 * by the test, and those records show how far each one got. Engine state is global, so it is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/routine/Routine.h"
#include "engine/time/Time.h"
#include "tests/support/SceneReset.h"

using namespace eng;

namespace {

class Host : public Component {};

class RoutineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetEngineState();
    // Set after the reset and equal to the step `Frames` uses, so both clocks advance alike.
    Time::SetFixedStep(0.1f);
    Time::SetTimeScale(1.0f);
    host = Scene::Current().CreateObject("host")->AddComponent<Host>();
  }
  void TearDown() override {
    ResetEngineState();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) StepEngineFrame(0.1f);
  }
  Host* host = nullptr;
};

// Records before it waits, so the length of `out` is one more than the waits finished, up to `n`.
// `out` is a reference kept in the suspended coroutine and must outlive it.
Routine CountEvery(std::vector<int>& out, int n, float seconds, bool real) {
  for (int i = 0; i < n; ++i) {
    out.push_back(i);
    if (real) co_await WaitRealSeconds(seconds);
    else co_await WaitSeconds(seconds);
  }
}

TEST_F(RoutineTest, RunsToFirstWaitAtOnceThenOnGameTime) {
  std::vector<int> seen;
  // A 0.25 s wait cannot end on a 0.1 s frame boundary; it ends on the first frame past it, at
  // 0.3.
  host->StartRoutine("count", CountEvery(seen, 3, 0.25f, false));
  EXPECT_EQ(seen, (std::vector<int>{0}));
  Frames(2);  // t = 0.2
  EXPECT_EQ(seen.size(), 1u);
  Frames(1);  // t = 0.3
  EXPECT_EQ(seen.size(), 2u);
  Frames(10);
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_FALSE(host->IsRoutineRunning("count"));
}

TEST_F(RoutineTest, RealTimeWaitsIgnoreTheTimeScale) {
  std::vector<int> game, real;
  host->StartRoutine("game", CountEvery(game, 2, 0.15f, false));
  host->StartRoutine("real", CountEvery(real, 2, 0.15f, true));
  Time::SetTimeScale(0.0f);
  // With the scale at 0 game time stands still, while 0.5 s of real time is ample for the 0.15 s
  // wait.
  Frames(5);
  EXPECT_EQ(game.size(), 1u);
  EXPECT_EQ(real.size(), 2u);
}

TEST_F(RoutineTest, StartingUnderARunningNameReplacesIt) {
  std::vector<int> a, b;
  host->StartRoutine("r", CountEvery(a, 5, 0.1f, false));
  host->StartRoutine("r", CountEvery(b, 5, 0.1f, false));
  Frames(3);
  EXPECT_EQ(a.size(), 1u);
  EXPECT_GT(b.size(), 1u);
  host->StopRoutine("r");
  size_t before = b.size();
  Frames(3);
  EXPECT_EQ(b.size(), before);
}

// Deactivation ends the routine for good: switching the object back on does not resume it, so only
// the first entry is there.
TEST_F(RoutineTest, DeactivationAndDestroyStopRoutines) {
  std::vector<int> seen;
  host->StartRoutine("count", CountEvery(seen, 100, 0.1f, false));
  host->gameObject()->SetActive(false);
  host->gameObject()->SetActive(true);
  Frames(3);
  EXPECT_EQ(seen.size(), 1u);

  host->StartRoutine("count", CountEvery(seen, 100, 0.1f, false));
  Scene::Current().Destroy(host->gameObject());
  Frames(1);  // the destroy happens at the end of this frame
  size_t atDestroy = seen.size();
  Frames(3);
  EXPECT_EQ(seen.size(), atDestroy);
  EXPECT_EQ(RoutineScheduler::Instance().count(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsItsRoutinesRunning) {
  std::vector<int> seen;
  host->StartRoutine("count", CountEvery(seen, 3, 0.1f, false));
  host->SetEnabled(false);
  Frames(3);
  EXPECT_EQ(seen.size(), 3u);
}

Routine Steps(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await NextFrame{};
  log.push_back("next");
  co_await EndOfFrame{};
  log.push_back("eof");
  co_await EndOfFrame{};
  log.push_back("eof2");
}

// "next" and "eof" land in the same frame because its end is still to come. A wait begun at the
// end of a frame lasts until the end of the following one.
TEST_F(RoutineTest, NextFrameAndEndOfFrameWaits) {
  std::vector<std::string> log;
  host->StartRoutine("s", Steps(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"begin", "next", "eof"}));
  Frames(1);
  EXPECT_EQ(log.back(), "eof2");
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner");
  co_await WaitSeconds(0.2f);
  log.push_back("inner done");
}

Routine Outer(std::vector<std::string>& log) {
  co_await Inner(log);
  log.push_back("outer done");
}

TEST_F(RoutineTest, AwaitingARoutineRunsItAsASubStep) {
  std::vector<std::string> log;
  host->StartRoutine("o", Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"inner"}));
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"inner", "inner done", "outer done"}));
}

// Stopping a routine from inside must not destroy it while it is executing. It only keeps it from
// being resumed, so `after` ends at 1.
Routine StopsItself(Host* h, int& after) {
  co_await NextFrame{};
  h->StopRoutine("self");
  ++after;  // still runs to the next suspension point
  co_await NextFrame{};
  ++after;
}

TEST_F(RoutineTest, ARoutineMayStopItself) {
  int after = 0;
  host->StartRoutine("self", StopsItself(host, after));
  Frames(4);
  EXPECT_EQ(after, 1);
}

}  // namespace
