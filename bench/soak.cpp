// The soak: ENDLESS races with the built-in driver, headless on a fixed 1/60 s step, for two
// simulated hours (or `bench_soak MINUTES`). The game opens at its menu as a player's would.
// The driver does not crash on its own, so after RACE_MINUTES of a race it lets go of the
// wheel and the car runs off the road; every race that ends goes through the ENDLESS result
// screen (the revive declined, then "go on") back to the menu, whose start button begins the
// next one: the buttons are pressed by a finger at their centres. Every ten simulated
// minutes it prints the process's memory, the most scene objects and live components seen
// in those minutes (a sample at one moment would depend on the screen it falls on), the
// block pool's size and the update time of a frame. A long run must stay flat: the last
// window is compared with the first warm one and the tool fails when memory, objects or the
// pool kept growing, or when races stop coming. Not a test: run it by hand (release build)
// and note the figures in the README.

#include <unistd.h>

#include <algorithm>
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
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiQuery.h"
#include "game/GameApp.h"
#include "game/persistence/GameUser.h"
#include "game/race/AutoDriver.h"
#include "game/race/GameDrift.h"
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

// How long the driver races before it lets go.
constexpr long RACE_MINUTES = 3;

// The finger that presses the screens' buttons (the driver's is AutoDriver::FINGER_ID).
constexpr int PRESS_FINGER = 5;
// A press at most this often, so each screen has settled (and shown its buttons) first.
constexpr long PRESS_EVERY = 30;

// The buttons that take a player from a race's end to the next race, in the order they
// matter: the first day's reward, the revive offer declined, the result left, the menu's
// mode switched to ENDLESS, the start.
bool PressNextButton() {
  const bool levelMode = GameDrift::main && GameDrift::main->gameMode == GameDrift::LEVEL;
  for (const char* handler : {"OnClaim", "OnNoThanks", "OnGoOn", levelMode ? "OnSwitchMode" : "OnStartGame"}) {
    eng::Button* b = eng::UiQuery::FindButton(handler, -1);
    if (!b || !b->rectTransform()) continue;
    eng::UiRect r = b->rectTransform()->canvasRect();
    eng::Vec2 at = eng::Canvas::CanvasToScreen({r.x + r.w * 0.5f, r.y + r.h * 0.5f});
    eng::Input::InjectTouch(PRESS_FINGER, eng::TouchPhase::Began, at);
    eng::Input::InjectTouch(PRESS_FINGER, eng::TouchPhase::Ended, at);
    return true;
  }
  return false;
}

struct Window {
  long minute = 0;
  int races = 0;
  long rssKb = 0;
  size_t objects = 0, components = 0, chunks = 0, poolKb = 0;
  double updateMeanUs = 0, updateP99Us = 0;
};

// Scene objects are counted once a simulated second (a walk of the whole tree).
constexpr long COUNT_EVERY = 60;

Window Sample(long minute, const RaceSession* session, const eng::FrameTimes& times, size_t peakObjects,
              size_t peakComponents) {
  Window w;
  w.minute = minute;
  w.races = session ? session->races : 0;
  w.rssKb = RssKb();
  w.objects = peakObjects;
  w.components = peakComponents;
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
    // At the menu, as a player starts; the driver takes the wheel in every race.
    GameOptions game;
    game.autoplay = true;
    if (!GameApp::Setup(app, game)) {
      std::fprintf(stderr, "soak: the race scene could not be built\n");
      return 1;
    }
    eng::GameObject* holder = eng::Scene::Current().FindObject("RaceSession");
    RaceSession* session = holder ? holder->GetComponent<RaceSession>() : nullptr;
    if (!session) {
      std::fprintf(stderr, "soak: no race session\n");
      return 1;
    }
    GameUser::Instance().guideStep = 2;  // past the tutorial: full line-ups
    AutoDriver* driver = eng::Scene::Current().FindObjectOfType<AutoDriver>();
    if (!driver) {
      std::fprintf(stderr, "soak: no driver\n");
      return 1;
    }
    long raceFrames = 0;

    std::printf("soak: %ld simulated minutes of ENDLESS autoplay, a line per %ld minutes\n", minutes,
                WINDOW_MINUTES);
    std::printf("%6s %6s %9s %8s %10s %7s %8s %9s %9s\n", "minute", "races", "rss_kb", "objects",
                "components", "chunks", "pool_kb", "upd_us", "upd_p99");
    Window first, last;
    const auto wall0 = std::chrono::steady_clock::now();
    for (long m = WINDOW_MINUTES; m <= minutes; m += WINDOW_MINUTES) {
      eng::FrameTimes times;
      size_t peakObjects = 0, peakComponents = 0;
      for (long f = 0; f < WINDOW_MINUTES * FRAMES_PER_MINUTE; ++f) {
        GameDrift* race = GameDrift::main;
        const bool running = race && race->status == GameDrift::RUN;
        raceFrames = running ? raceFrames + 1 : 0;
        // Back at the wheel for every new race; hands off once it has run long enough.
        driver->SetEnabled(raceFrames < RACE_MINUTES * FRAMES_PER_MINUTE);
        if (!running && f % PRESS_EVERY == 0) PressNextButton();
        auto t0 = std::chrono::steady_clock::now();
        eng::StepEngineFrame(STEP);
        times.Add(std::chrono::duration<float, std::micro>(std::chrono::steady_clock::now() - t0).count());
        peakComponents = std::max(peakComponents, eng::Scene::Current().liveComponentCount());
        if (f % COUNT_EVERY == 0) peakObjects = std::max(peakObjects, LiveObjects());
      }
      last = Sample(m, session, times, peakObjects, peakComponents);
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
    // Races keep coming: about one every RACE_MINUTES and the screens between them.
    const bool racing = last.races - first.races >= (minutes - 2 * WINDOW_MINUTES) / (2 * RACE_MINUTES);
    std::printf("soak: %d races in %.0f s of wall time; rss %s, objects %s, components %s, pool %s, races %s\n",
                last.races, wall, rssFlat ? "flat" : "GROWING", objectsFlat ? "flat" : "GROWING",
                componentsFlat ? "flat" : "GROWING", poolFlat ? "flat" : "GROWING",
                racing ? "coming" : "STOPPED");
    if (!(rssFlat && objectsFlat && componentsFlat && poolFlat && racing)) code = 1;
    eng::Scene::Current().Clear();
  }
  std::filesystem::remove_all(dir);
  return code;
}
