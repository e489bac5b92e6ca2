// The game's step of an ENDLESS race with six cars racing, headless and without drawing, on a
// fixed 1/60 s step with the built-in driver at the wheel, against the bare Box2D step of a
// world of the same shape (BareBox2D.h) measured in the same process, in alternating blocks,
// so both see the same load on the machine and the ratio between them is the figure to
// compare across runs.
//
// Six cars race through every measured frame: before each frame the cars in the world are
// counted, and a race with fewer than six (a computer car left behind) or one that has ended
// (the player crashed) is started again. Restarts are not timed and their allocations are
// not counted; the frames after them are. The report says how many there were.
//
// BM_RaceStep: frames back to back. BM_RaceStepPaced: one frame every 16 ms, as a phone at
// 60 fps runs it, with the caches gone cold in between. Allocations are counted at malloc
// (MallocCounter.h), so Box2D's and the C library's count too.
//
// ZORVAN_ALLOC_TRACE=N prints where the first N allocations of the measured frames come from
// (addresses for addr2line), to hunt down a per-frame allocation.
//
// ZORVAN_BENCH_SWEEP_MB=N makes the paced run read N MB of its own before each game frame
// (outside the timed span), so every frame starts with the caches holding nothing of the
// race. bench/cold_lines.sh uses it under callgrind's cache simulation to count the distinct
// cache lines a cold frame touches; run natively it is simply a colder pace.

#include <benchmark/benchmark.h>

#include <execinfo.h>
#include <unistd.h>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ZORVAN_CALLGRIND_START() CALLGRIND_START_INSTRUMENTATION
#else
#define ZORVAN_CALLGRIND_START() ((void)0)
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "bench/BareBox2D.h"
#include "bench/BenchRace.h"
#include "bench/FrameSamples.h"
#include "bench/MallocCounter.h"
#include "engine/app/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/Physics.h"
#include "engine/platform/LargePages.h"
#include "engine/time/Time.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/race/GameDrift.h"
#include "game/track/Segments.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/race/GamePanel.h"
#include "game/vehicles/AE86Widget.h"

namespace {

using bench::STEP;
using Clock = std::chrono::steady_clock;

bool g_tracing = false;
bool g_inFrame = false;  // only the counted frames are traced
int g_traceLeft = 0;
void TraceAllocation() {
  if (!g_tracing || !g_inFrame || g_traceLeft <= 0) return;
  g_tracing = false;  // backtrace itself may allocate
  --g_traceLeft;
  void* frames[24];
  int n = ::backtrace(frames, 24);
  ::write(2, "--- allocation\n", 15);
  ::backtrace_symbols_fd(frames, n, 2);
  g_tracing = true;
}

/// Cars of the race that are in the world (racing, or blinking after a crash before they
/// revive), and of those the ones racing.
struct CarCount {
  int inWorld = 0;
  int racing = 0;
};
CarCount CountCars(const GameDrift& race) {
  CarCount n;
  for (const AE86Widget* c : race.allAE86s) {
    if (!c || !c->gameObject()->activeInHierarchy()) continue;
    ++n.inWorld;
    if (c->isLife) ++n.racing;
  }
  return n;
}

/// The warm race both benchmarks measure, built once for the process.
class WarmRace final {
 public:
  static WarmRace* Get() {
    static bool tried = false;
    if (!tried) {
      tried = true;
      Slot() = std::make_unique<WarmRace>();
      if (!Slot()->Build()) Slot().reset();
    }
    return Slot().get();
  }
  /// Ends the race while the engine's services still stand.
  static void Release() { Slot().reset(); }

  ~WarmRace() {
    eng::Scene::Current().Clear();
    app_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  /// Keeps six cars racing: starts the race again when it has fewer in the world, or when
  /// it has ended. Returns whether it had to.
  bool KeepSixRacing() {
    if (race_->status == GameDrift::RUN && !race_->runEnded && CountCars(*race_).inWorld == 6) return false;
    ++restarts_;
    ShowResult();
    SixCars();
    return true;
  }

  /// One frame of the game, timed; allocations during it are added to `allocs`.
  double Frame(long long& allocs, bool counted = true) {
    long long before = malloc_count::Now();
    g_inFrame = counted;
    auto t0 = Clock::now();
    eng::StepEngineFrame(STEP);
    auto t1 = Clock::now();
    g_inFrame = false;
    allocs += malloc_count::Now() - before;
    CarCount n = CountCars(*race_);
    subStepSum_ += eng::Physics::lastSubSteps();
    racingSum_ += n.racing;
    minInWorld_ = std::min(minInWorld_, n.inWorld);
    ++frames_;
    return std::chrono::duration<double, std::micro>(t1 - t0).count();
  }

  void Report(benchmark::State& state) {
    state.counters["cars_in_world_min"] = minInWorld_;
    state.counters["cars_racing_mean"] = frames_ ? static_cast<double>(racingSum_) / static_cast<double>(frames_) : 0.0;
    state.counters["restarts"] = static_cast<double>(restarts_);
    state.counters["substeps_mean"] = frames_ ? static_cast<double>(subStepSum_) / static_cast<double>(frames_) : 0.0;
    state.counters["colliders"] = static_cast<double>(eng::Physics::colliderCount());
    state.counters["bodies"] = static_cast<double>(eng::Physics::bodyCount());
    // How much of the heap the game marked for 2 MB pages at set-up (0: 4 KB pages only).
    state.counters["heap_2mb_mb"] = static_cast<double>(eng::LargePages::HeapMarked() >> 20);
  }
  void ResetCounts() {
    minInWorld_ = 6;
    racingSum_ = 0;
    subStepSum_ = 0;
    frames_ = 0;
    restarts_ = 0;
  }

 private:
  bool Build() {
    eng::AppConfig config = bench::EndlessRun("zorvan_bench", dir_);
    app_ = std::make_unique<eng::Application>(config);
    if (!GameApp::Setup(*app_, bench::EndlessGame())) return false;
    eng::StepEngineFrame(STEP);
    race_ = GameDrift::main;
    if (!race_) return false;
    // The segment copies a player's game makes one a frame while no race runs (menus,
    // countdowns) are all made now: otherwise a measured frame in which a race ends would
    // make one, and that is not the race step.
    Segments::CacheAll();
    // Past the tutorial so the line-up is drawn.
    GameUser::Instance().guideStep = 2;
    if (!SixCars()) return false;
    // Warm the pools: ropes, trails, smoke, sound voices and the segment copies. A climb
    // through the difficulty levels lays one body variant per level, and a copy builds its
    // road strip the first time it is laid, so the warm-up climbs until every variant (eight
    // at most per level) has been on the road once; races that lose a car start again, as
    // in the measurement.
    for (int i = 0; i < 8 * 40000; ++i) {
      KeepSixRacing();
      eng::StepEngineFrame(STEP);
    }
    return true;
  }

  // A run that ended shows its result screen a moment later (2.5 s after a crash). A player
  // sees it before the next race, so it is shown here too, untimed, and not in the middle
  // of the next race's measured frames.
  static void ShowResult() {
    UIManager* ui = UIManager::selfInstance;
    GamePanel* panel = ui ? ui->gamePanel : nullptr;
    for (int i = 0; panel && panel->isEnd && i < 1000; ++i) eng::StepEngineFrame(STEP);
  }

  // Prepares ENDLESS races until one has six cars (the line-up is drawn from the seed).
  bool SixCars() {
    for (int i = 0; i < 200; ++i) {
      race_->hasFinishEndless = true;
      race_->GameInit();
      if (race_->allAE86s.size() == 6) {
        race_->GameStart();
        return true;
      }
    }
    return false;
  }

  static std::unique_ptr<WarmRace>& Slot() {
    static std::unique_ptr<WarmRace> race;
    return race;
  }

  std::filesystem::path dir_;
  std::unique_ptr<eng::Application> app_;
  GameDrift* race_ = nullptr;
  int minInWorld_ = 6;
  long long racingSum_ = 0;
  long long subStepSum_ = 0;  // Box2D steps the physics took, added over the frames
  long long frames_ = 0;
  long long restarts_ = 0;
};

constexpr int BLOCK = 100;

// One measured paced frame, a function of its own so callgrind can collect exactly these
// frames (bench/cold_lines.sh) and not the untimed restarts.
[[gnu::noinline]] double PacedFrame(WarmRace& race, long long& allocs) { return race.Frame(allocs); }

/// Reads a buffer larger than the caches, one load a line, so the next frame starts cold.
class CacheSweep {
 public:
  CacheSweep() {
    const char* mb = std::getenv("ZORVAN_BENCH_SWEEP_MB");
    const long n = mb ? std::atol(mb) : 0;
    if (n > 0) buffer_.assign(static_cast<size_t>(n) << 20, 1);
  }
  void operator()() {
    unsigned sum = 0;
    for (size_t i = 0; i < buffer_.size(); i += 64) sum += buffer_[i];
    sink_ = sum;
  }

 private:
  std::vector<unsigned char> buffer_;
  volatile unsigned sink_ = 0;
};

void Summarise(benchmark::State& state, bench::FrameSamples& game, bench::FrameSamples& floor, long long allocs) {
  const double gameMedian = game.Quantile(0.5), floorMedian = floor.Quantile(0.5);
  state.counters["game_us_median"] = gameMedian;
  state.counters["game_us_mean"] = game.Mean();
  state.counters["game_us_p99"] = game.Quantile(0.99);
  state.counters["box2d_us_median"] = floorMedian;
  state.counters["box2d_us_mean"] = floor.Mean();
  state.counters["ratio_median"] = floorMedian > 0.0 ? gameMedian / floorMedian : 0.0;
  state.counters["ratio_mean"] = floor.Mean() > 0.0 ? game.Mean() / floor.Mean() : 0.0;
  state.counters["frames"] = static_cast<double>(game.count());
  state.counters["allocs_per_frame"] = game.count() ? static_cast<double>(allocs) / static_cast<double>(game.count()) : 0.0;
  state.counters["allocs_total"] = static_cast<double>(allocs);
}

// Blocks of BLOCK game frames and BLOCK bare Box2D frames, back to back.
void BM_RaceStep(benchmark::State& state) {
  WarmRace* race = WarmRace::Get();
  if (!race) {
    state.SkipWithError("no warm six-car ENDLESS race");
    return;
  }
  bench::BareBox2D floor(300);
  const size_t room = static_cast<size_t>(state.max_iterations) * BLOCK;
  bench::FrameSamples game(room), bare(room);
  race->ResetCounts();
  if (const char* t = std::getenv("ZORVAN_ALLOC_TRACE")) {
    g_traceLeft = std::atoi(t);
    g_tracing = g_traceLeft > 0;
    malloc_count::onAllocation = TraceAllocation;
  }
  long long allocs = 0;
  for (auto _ : state) {
    for (int i = 0; i < BLOCK; ++i) {
      if (race->KeepSixRacing()) {
        long long ignored = 0;  // the restart's first frame lays the new track
        race->Frame(ignored, false);
      }
      game.Add(race->Frame(allocs));
    }
    for (int i = 0; i < BLOCK; ++i) {
      auto t0 = Clock::now();
      floor.Step(STEP);
      bare.Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  g_tracing = false;
  malloc_count::onAllocation = nullptr;
  Summarise(state, game, bare, allocs);
  race->Report(state);
  state.counters["box2d_contacts"] = floor.contacts();
}
// 1000 blocks: 100,000 game frames.
BENCHMARK(BM_RaceStep)->Iterations(1000)->Unit(benchmark::kMillisecond);

// The same, one frame every 16 ms: 20 game frames, then 20 bare Box2D frames, each followed
// by the pause a 60 fps frame leaves.
void BM_RaceStepPaced(benchmark::State& state) {
  WarmRace* race = WarmRace::Get();
  if (!race) {
    state.SkipWithError("no warm six-car ENDLESS race");
    return;
  }
  constexpr int PACED_BLOCK = 20;
  const auto gap = std::chrono::milliseconds(16);
  bench::BareBox2D floor(300);
  const size_t room = static_cast<size_t>(state.max_iterations) * PACED_BLOCK;
  bench::FrameSamples game(room), bare(room);
  CacheSweep sweep;
  race->ResetCounts();
  // Under callgrind (bench/cold_lines.sh) the simulation starts here, after the warm-up.
  ZORVAN_CALLGRIND_START();
  long long allocs = 0;
  for (auto _ : state) {
    for (int i = 0; i < PACED_BLOCK; ++i) {
      if (race->KeepSixRacing()) {
        long long ignored = 0;
        race->Frame(ignored, false);
      }
      std::this_thread::sleep_for(gap);
      sweep();
      game.Add(PacedFrame(*race, allocs));
    }
    for (int i = 0; i < PACED_BLOCK; ++i) {
      std::this_thread::sleep_for(gap);
      auto t0 = Clock::now();
      floor.Step(STEP);
      bare.Add(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
    }
  }
  Summarise(state, game, bare, allocs);
  race->Report(state);
}
// 40 blocks: 800 paced frames of each, about 26 s.
BENCHMARK(BM_RaceStepPaced)->Iterations(40)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  WarmRace::Release();
  benchmark::Shutdown();
  return 0;
}
