#!/usr/bin/env bash
# Runs the benchmarks behind the README's performance table and prints each row's figures:
# the race step (back to back and paced) and the drawing RUNS times each, since a single run
# moves by up to a tenth with the machine's load, then start and exit, and peak memory in a
# window.
#
#   bench/table.sh [build dir, default build/rel] [runs of the race step and the drawing, default 5]
#
# The tree must be a release tree with the benchmarks (see the README). The window row needs
# xvfb-run (Debian: xvfb) and is skipped without it. Prints the load average beside each
# run: compare figures only from runs made in the same minutes.
set -euo pipefail
build=${1:-build/rel}
runs=${2:-5}
for b in bench_race_endless bench_race_draw bench_start_exit bench_window_rss; do
  [ -x "$build/$b" ] || { echo "table: no $build/$b (build the release tree with -DZORVAN_BENCH=ON)"; exit 1; }
done
load() { cut -d' ' -f1 /proc/loadavg; }
# Picks counters out of a Google Benchmark line: key=value pairs, printed in the order asked.
pick() {
  local line=$1; shift
  for k in "$@"; do printf '%s=%s ' "$k" "$(grep -o "$k=[0-9.e+-]*" <<<"$line" | head -1 | cut -d= -f2)"; done
}
# min–max and median of the numbers on stdin
spread() { sort -g | awk '{v[NR]=$1} END {if (NR) printf "%.1f–%.1f (median %.1f)", v[1], v[NR], (NR%2 ? v[(NR+1)/2] : (v[NR/2]+v[NR/2+1])/2)}'; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
echo "race step, $runs runs (each: 100,000 frames back to back, then 800 paced 16 ms apart)"
for i in $(seq "$runs"); do
  l=$(load)
  "$build/bench_race_endless" >"$out/race$i.txt" 2>&1
  step=$(grep '^BM_RaceStep/' "$out/race$i.txt")
  paced=$(grep '^BM_RaceStepPaced' "$out/race$i.txt")
  echo "  run $i (load $l)"
  echo "    back to back: $(pick "$step" game_us_median box2d_us_median ratio_median ratio_mean allocs_total restarts cars_racing_mean)"
  echo "    paced:        $(pick "$paced" game_us_median box2d_us_median ratio_median allocs_total restarts cars_racing_mean)"
  grep -o 'ratio_median=[0-9.]*' <<<"$step" | cut -d= -f2 >>"$out/ratio"
  grep -o 'game_us_median=[0-9.]*' <<<"$paced" | cut -d= -f2 >>"$out/paced"
done
echo "  back to back ratio to bare Box2D: $(spread <"$out/ratio")×"
echo "  paced game step: $(spread <"$out/paced") µs"

# Drawing moves with the host's memory traffic as much as the paced step does, so it is run
# as many times too, and its row is the spread of the runs' medians.
echo "drawing at 720x1280 in software, $runs runs"
for i in $(seq "$runs"); do
  l=$(load)
  draw=$("$build/bench_race_draw" 2>&1 | grep '^BM_RaceDraw')
  echo "  run $i (load $l): $(pick "$draw" draw_ms_median_scenery draw_ms_p99_scenery draw_ms_median_bare draw_ms_p99_bare)"
  grep -o 'draw_ms_median_scenery=[0-9.]*' <<<"$draw" | cut -d= -f2 >>"$out/draw"
done
echo "  drawing with scenery: $(spread <"$out/draw") ms"

l=$(load)
echo "start and exit, headless (load $l):"
"$build/bench_start_exit" 2>&1 | grep '^BM_StartAndExit' | while read -r line; do
  echo "  ${line%%/iterations*}: $(pick "$line" start_ms_median start_ms_max exit_ms_median exit_ms_max)"
done

if command -v xvfb-run >/dev/null; then
  l=$(load)
  echo "peak RSS in a window 720x1280 (load $l; level -1 is ENDLESS; renderer 0 the game's choice, 1 software, 2 OpenGL):"
  xvfb-run -a -s "-screen 0 800x1400x24" "$build/bench_window_rss" 2>&1 | grep '^BM_PeakRss' | while read -r line; do
    echo "  ${line%%/iterations*}: $(pick "$line" rss_peak_mb_window rss_peak_mb_headless) $(grep -o 'renderer [a-z0-9]*' <<<"$line" || true)"
  done
else
  echo "peak RSS in a window: skipped (no xvfb-run)"
fi
