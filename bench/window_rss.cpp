// Peak resident memory of the real program in a window at 720x1280, racing on the built-in
// driver for 1200 frames (20 s of play): an ENDLESS race, and LEVEL race 29, the longest
// track. Needs a display (run it under xvfb-run); the figure is the report's rss_peak_kb,
// the kernel's high-water mark of the process. The window draws with the renderer the game
// picks (second argument 0: OpenGL and the like where the machine has a GPU, SDL's software
// renderer where it has none), with SDL's software renderer (1) or with OpenGL (2; without a
// GPU that is Mesa's llvmpipe, whose own buffers and threads weigh more than the game). The
// renderer used is the report's "renderer"; the headless figure of the same race, every frame
// drawn, is shown beside it.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/RunProgram.h"

namespace {

// Arguments: -1 for ENDLESS, else the 0-based LEVEL index; the renderer: 0 the game's
// choice, 1 SDL's software renderer, 2 OpenGL.
void BM_PeakRss(benchmark::State& state) {
  if (state.range(1) == 1) ::setenv("SDL_RENDER_DRIVER", "software", 1);
  else if (state.range(1) == 2) ::setenv("SDL_RENDER_DRIVER", "opengl", 1);
  else ::unsetenv("SDL_RENDER_DRIVER");
  namespace fs = std::filesystem;
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: run under xvfb-run");
    return;
  }
  const fs::path dir = fs::temp_directory_path() / ("zorvan_bench_rss_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  std::vector<std::string> race = {"--autoplay", "--frames", "1200", "--data-dir", (dir / "data").string()};
  if (state.range(0) < 0) {
    race.insert(race.end(), {"--mode", "endless"});
  } else {
    race.insert(race.end(), {"--level", std::to_string(state.range(0))});
  }
  double windowMb = 0.0, headlessMb = 0.0;
  for (auto _ : state) {
    std::vector<std::string> window = race;
    window.insert(window.end(), {"--window", "720x1280"});
    bench::ProgramRun w = bench::RunZorvan(window, (dir / "window.json").string());
    std::vector<std::string> headless = race;
    headless.insert(headless.end(), {"--headless", "--render-all", "--window", "720x1280"});
    bench::ProgramRun h = bench::RunZorvan(headless, (dir / "headless.json").string());
    if (!w.ok || !h.ok || !w.report.contains("rss_peak_kb") || !h.report.contains("rss_peak_kb")) {
      state.SkipWithError("zorvan did not run to its report");
      break;
    }
    windowMb = std::max(windowMb, w.report["rss_peak_kb"].get<double>() / 1024.0);
    if (w.report.contains("renderer") && w.report["renderer"].is_string())
      state.SetLabel("renderer " + w.report["renderer"].get<std::string>());
    headlessMb = std::max(headlessMb, h.report["rss_peak_kb"].get<double>() / 1024.0);
  }
  state.counters["rss_peak_mb_window"] = windowMb;
  state.counters["rss_peak_mb_headless"] = headlessMb;
  fs::remove_all(dir);
}
BENCHMARK(BM_PeakRss)
    ->Args({-1, 0})
    ->Args({28, 0})
    ->Args({-1, 1})
    ->Args({28, 1})
    ->Args({-1, 2})
    ->Args({28, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
