// The soak: ENDLESS races with the built-in driver, headless on a fixed 1/60 s step, for two
// simulated hours (or `bench_soak MINUTES`), each race that ends followed by the next one the
// way the game starts it. Every ten simulated minutes it prints the process's memory, the
// live scene objects and components, the block pool's size and the update time of a frame.
// A long run must stay flat: the last window is compared with the first warm one and the
// tool fails when memory, objects or the pool kept growing. Not a test: run it by hand
// (release build) and note the figures in the README.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench/BenchRace.h"
#include "engine/app/Application.h"
#include "engine/app/FrameTimes.h"
#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/ui/race/RaceSession.h"

namespace {

using bench::STEP;

constexpr long FRAMES_PER_MINUTE = 60 * 60;
constexpr long WINDOW_MINUTES = 10;

long RssKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

size_t CountObjects(const eng::GameObject& g) {
  size_t n = 1;
  for (const auto& c : g.children()) n += CountObjects(*c);
  return n;
}

size_t LiveObjects() {
  size_t n = 0;
  for (const auto& r : eng::Scene::Current().roots()) n += CountObjects(*r);
  return n;
}

struct Window {
  long minute = 0;
  int races = 0;
  long rssKb = 0;
  size_t objects = 0, components = 0, chunks = 0, poolKb = 0;
  double updateMeanUs = 0, updateP99Us = 0;
};

Window Sample(long minute, const RaceSession* session, const eng::FrameTimes& times) {
  Window w;
  w.minute = minute;
  w.races = session ? session->races : 0;
  w.rssKb = RssKb();
  w.objects = LiveObjects();
  w.components = eng::Scene::Current().liveComponentCount();
  w.chunks = eng::BlockPool::ChunkCount();
  w.poolKb = eng::BlockPool::ChunkBytes() / 1024;
  w.updateMeanUs = times.Mean();
  w.updateP99Us = times.Percentile(0.99);
  return w;
}

void Print(const Window& w) {
  std::printf("%6ld %6d %9ld %8zu %10zu %7zu %8zu %9.1f %9.1f\n", w.minute, w.races, w.rssKb, w.objects,
              w.components, w.chunks, w.poolKb, w.updateMeanUs, w.updateP99Us);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long minutes = argc > 1 ? std::atol(argv[1]) : 120;
  if (minutes < 2 * WINDOW_MINUTES) {
    std::fprintf(stderr, "usage: bench_soak [MINUTES >= %ld]\n", 2 * WINDOW_MINUTES);
    return 2;
  }
  std::filesystem::path dir;
  eng::AppConfig config = bench::EndlessRun("zorvan_soak", dir);
  int code = 0;
  {
    eng::Application app(config);
    if (!GameApp::Setup(app, bench::EndlessGame())) {
      std::fprintf(stderr, "soak: the race scene could not be built\n");
      return 1;
    }
    eng::GameObject* holder = eng::Scene::Current().FindObject("RaceSession");
    RaceSession* session = holder ? holder->GetComponent<RaceSession>() : nullptr;
    if (!session) {
      std::fprintf(stderr, "soak: no race session\n");
      return 1;
    }
    // A headless run normally ends with its first race; the soak races on.
    session->quitOnEnd = false;
    GameUser::Instance().guideStep = 2;  // past the tutorial: full line-ups

    std::printf("soak: %ld simulated minutes of ENDLESS autoplay, a line per %ld minutes\n", minutes,
                WINDOW_MINUTES);
    std::printf("%6s %6s %9s %8s %10s %7s %8s %9s %9s\n", "minute", "races", "rss_kb", "objects",
                "components", "chunks", "pool_kb", "upd_us", "upd_p99");
    Window first, last;
    const auto wall0 = std::chrono::steady_clock::now();
    for (long m = WINDOW_MINUTES; m <= minutes; m += WINDOW_MINUTES) {
      eng::FrameTimes times;
      for (long f = 0; f < WINDOW_MINUTES * FRAMES_PER_MINUTE; ++f) {
        auto t0 = std::chrono::steady_clock::now();
        eng::StepEngineFrame(STEP);
        times.Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - t0).count());
      }
      last = Sample(m, session, times);
      // The first window warms the pools and caches; growth is measured from the second.
      if (m == 2 * WINDOW_MINUTES) first = last;
      Print(last);
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    // Flat: memory within 5% (plus a page-cache margin), no more scene objects, components or
    // pool chunks than a fifth above the first warm window (line-ups differ race to race).
    const bool rssFlat = last.rssKb <= first.rssKb + first.rssKb / 20 + 2048;
    const bool objectsFlat = last.objects <= first.objects + first.objects / 5;
    const bool componentsFlat = last.components <= first.components + first.components / 5;
    const bool poolFlat = last.chunks <= first.chunks + first.chunks / 5;
    std::printf("soak: %d races in %.0f s of wall time; rss %s, objects %s, components %s, pool %s\n",
                last.races, wall, rssFlat ? "flat" : "GROWING", objectsFlat ? "flat" : "GROWING",
                componentsFlat ? "flat" : "GROWING", poolFlat ? "flat" : "GROWING");
    if (!(rssFlat && objectsFlat && componentsFlat && poolFlat)) code = 1;
    eng::Scene::Current().Clear();
  }
  std::filesystem::remove_all(dir);
  return code;
}
