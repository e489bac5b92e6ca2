#!/usr/bin/env bash
# Builds the fuzz targets with clang (build/fuzz) and runs each from its committed seed corpus.
#
#   tools/fuzz/fuzz.sh [--seconds S] [--jobs N] [TARGET...]
#
# S seconds per target (default 600: a long run; ./test.sh runs them for a few seconds each).
# New interesting inputs collect in build/fuzz/corpus/<target> (not committed); a crash stops
# the run with its input in build/fuzz/crashes/. A crash found becomes a regression input:
# copy it into tools/fuzz/corpus/<target>/, fix the fault, and the short run keeps it fixed.
set -euo pipefail
cd "$(dirname "$0")/../.."

seconds=600
jobs=$(nproc)
targets=()
while [ $# -gt 0 ]; do
  case "$1" in
    --seconds) seconds="$2"; shift 2 ;;
    --jobs) jobs="$2"; shift 2 ;;
    -h|--help) sed -n '2,10p' "$0"; exit 0 ;;
    *) targets+=("$1"); shift ;;
  esac
done

build=build/fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZORVAN_FUZZ=ON \
  -DZORVAN_TESTS=OFF -DZORVAN_BENCH=OFF >/dev/null
cmake --build "$build" -j"$jobs" --target fuzz_all

if [ ${#targets[@]} -eq 0 ]; then
  for seeds in tools/fuzz/corpus/*/; do targets+=("$(basename "$seeds")"); done
fi

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p "$build/crashes"
failed=()
for t in "${targets[@]}"; do
  work="$build/corpus/$t"
  mkdir -p "$work"
  echo "fuzz: $t for ${seconds}s"
  # -timeout: an input that takes this long is a stall, reported like a crash.
  # -close_fd_mask=2: the game's own messages about broken input (expected by the million)
  # are dropped; libFuzzer's and the sanitizers' reports still reach the log.
  if ! "$build/tools/fuzz/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -close_fd_mask=2 \
      -artifact_prefix="$build/crashes/$t-" -print_final_stats=1 "$work" "tools/fuzz/corpus/$t" \
      >"$build/$t.log" 2>&1; then
    failed+=("$t")
    tail -40 "$build/$t.log"
  else
    grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "$build/$t.log" | tr '\n' ' '; echo
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: FAILED: ${failed[*]} (inputs in $build/crashes/)"
  exit 1
fi
echo "fuzz: all ${#targets[@]} targets ran clean"
