#!/usr/bin/env bash
# Distinct cache lines a cold paced frame of the race touches, counted by callgrind's cache
# simulation: the paced benchmark reads a buffer twice the simulated last-level cache before
# each frame (ZORVAN_BENCH_SWEEP_MB), so every line the frame reads or writes misses that level
# once. The count is deterministic (the same binary gives the same figure), so a change of a
# few lines shows where the timed paced run is too noisy to tell.
#
#   bench/cold_lines.sh [build dir, default build/rel] [functions to list, default 25]
#   (ZORVAN_COLD_LINES_KEEP=dir keeps the callgrind output there for callgrind_annotate)
#
# Prints instruction lines and data lines per frame, then the functions that first touched
# the most lines (self, not inclusive). Needs valgrind (apt install valgrind); the tree must
# have been built with the valgrind headers present, or the simulation never starts.
set -euo pipefail
build=${1:-build/rel}
top=${2:-25}
bench="$build/bench_race_endless"
[ -x "$bench" ] || { echo "cold_lines: no $bench (build the release tree with -DZORVAN_BENCH=ON)"; exit 1; }
command -v valgrind >/dev/null || { echo "cold_lines: valgrind is not installed"; exit 1; }
out=${ZORVAN_COLD_LINES_KEEP:-$(mktemp -d)}; mkdir -p "$out"
[ -n "${ZORVAN_COLD_LINES_KEEP:-}" ] || trap 'rm -rf "$out"' EXIT
ZORVAN_BENCH_SWEEP_MB=16 valgrind --tool=callgrind --instr-atstart=no --cache-sim=yes \
  --I1=32768,8,64 --D1=32768,8,64 --LL=8388608,16,64 \
  --toggle-collect='*PacedFrame*' --callgrind-out-file="$out/cg.out" \
  "$bench" --benchmark_filter=Paced >"$out/bench.txt" 2>"$out/valgrind.txt" \
  || { cat "$out/valgrind.txt" "$out/bench.txt"; exit 1; }
frames=$(grep -o 'frames=[0-9]*' "$out/bench.txt" | head -1 | cut -d= -f2)
[ -n "$frames" ] && [ "$frames" -gt 0 ] || { echo "cold_lines: the benchmark reported no frames"; cat "$out/bench.txt"; exit 1; }
grep -o 'restarts=[0-9]*\|cars_racing_mean=[0-9.]*\|allocs_total=[0-9]*' "$out/bench.txt" | tr '\n' ' '; echo
callgrind_annotate --show=Ir,ILmr,DLmr,DLmw --sort=ILmr,DLmr,DLmw --threshold=100 "$out/cg.out" 2>/dev/null \
  | sed -E 's/\([ 0-9.]*%\)//g' >"$out/annotate.txt"
awk -v frames="$frames" -v top="$top" '
  function num(s) { gsub(/,/, "", s); return s + 0 }
  /PROGRAM TOTALS/ { ir = num($1); il = num($2); dl = num($3) + num($4)
    if (il + dl == 0) { print "cold_lines: nothing collected (bench built without the valgrind headers?)"; exit 1 }
    printf "per frame (%d frames): %.0f instructions, %.0f instruction lines, %.0f data lines, %.0f lines in all\n", frames, ir / frames, il / frames, dl / frames, (il + dl) / frames
    printf "%8s %8s %8s  %s\n", "I lines", "D lines", "all", "function (self)"; next }
  /^-+$/ { sep++; next }
  sep >= 4 && NF >= 5 && $1 != "Ir" && shown < top {
    il = num($2); dl = num($3) + num($4); name = $0; sub(/^ *([0-9,.]+ +){4}/, "", name)
    printf "%8.1f %8.1f %8.1f  %s\n", il / frames, dl / frames, (il + dl) / frames, substr(name, 1, 110); shown++ }
' "$out/annotate.txt"
