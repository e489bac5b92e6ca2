// Start-up and exit of the real program, headless: each run starts `zorvan --headless
// --frames 1` in a fresh process (its own data directory, so the first run is a first start
// and later ones find their saves), and times from just before the process is made to the
// end of its first frame (start_ms), and from the end of its frame loop to the process being
// gone (exit_ms). The program's report gives the two moments on the system's monotonic
// clock, the clock this benchmark reads too.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench/FrameSamples.h"
#include "bench/RunProgram.h"

namespace {

struct Times {
  double startMs = 0.0, exitMs = 0.0;
  bool ok = false;
};

Times RunOnce(const std::filesystem::path& dataDir, const std::filesystem::path& report, bool draw, int frames) {
  std::vector<std::string> args = {"--headless", "--frames", std::to_string(frames), "--data-dir", dataDir.string()};
  if (draw) args.push_back("--render-all");
  bench::ProgramRun run = bench::RunZorvan(args, report.string());
  Times t;
  const nlohmann::json& j = run.report;
  if (!run.ok || !j.contains("clock_first_frame_ns") || !j.contains("clock_loop_end_ns")) return t;
  const long long first = j["clock_first_frame_ns"].get<long long>();
  const long long loopEnd = j["clock_loop_end_ns"].get<long long>();
  if (first <= run.startedNs || loopEnd < first || run.goneNs < loopEnd) return t;
  t.startMs = static_cast<double>(first - run.startedNs) / 1e6;
  t.exitMs = static_cast<double>(run.goneNs - loopEnd) / 1e6;
  t.ok = true;
  return t;
}

// First argument 0: the frames are not drawn (a headless run); 1: they are (--render-all).
// Second argument: how many frames the run lasts. One frame times the start and the exit
// right after it; 240 frames let the segment cache fill in the menu (it makes a copy a
// frame after start-up), so the exit tears down the whole cache as a real session's does.
void BM_StartAndExit(benchmark::State& state) {
  namespace fs = std::filesystem;
  const bool draw = state.range(0) != 0;
  const int frames = static_cast<int>(state.range(1));
  const fs::path dir = fs::temp_directory_path() / ("zorvan_bench_start_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir / "data");
  bench::FrameSamples start(static_cast<size_t>(state.max_iterations)), exit(static_cast<size_t>(state.max_iterations));
  double firstStart = 0.0;
  for (auto _ : state) {
    Times t = RunOnce(dir / "data", dir / "report.json", draw, frames);
    if (!t.ok) {
      state.SkipWithError("zorvan did not run to its report");
      break;
    }
    if (start.count() == 0) firstStart = t.startMs;
    start.Add(t.startMs);
    exit.Add(t.exitMs);
  }
  state.counters["start_ms_first_run"] = firstStart;
  state.counters["start_ms_median"] = start.Quantile(0.5);
  state.counters["start_ms_max"] = start.Quantile(1.0);
  state.counters["exit_ms_median"] = exit.Quantile(0.5);
  state.counters["exit_ms_max"] = exit.Quantile(1.0);
  fs::remove_all(dir);
}
BENCHMARK(BM_StartAndExit)
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({0, 240})
    ->ArgNames({"draw", "frames"})
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
