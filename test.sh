#!/usr/bin/env bash
# Installs what is missing, checks the layering, runs every fuzz target for a few seconds
# from its committed seeds (clang build in build/fuzz; ZORVAN_FUZZ_SECONDS changes the time,
# 0 skips them), builds with AddressSanitizer and UndefinedBehaviorSanitizer (any warning
# stops the build), runs the whole test suite under ctest, then builds the browser version
# and plays it in headless Chromium (tests/web/run.sh).
set -euo pipefail
cd "$(dirname "$0")"
# Xvfb: the window tests draw in a real (virtual) X window.
bash cmake/setup.sh xvfb
# What may include what (game/ sees only engine headers, the engine knows no game...).
tools/check_layers.sh
fuzz_seconds="${ZORVAN_FUZZ_SECONDS:-5}"
if [ "$fuzz_seconds" != 0 ]; then
  bash tools/fuzz/fuzz.sh --seconds "$fuzz_seconds"
fi
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DZORVAN_SANITIZE=ON -DZORVAN_BENCH=ON -DZORVAN_WERROR=ON
cmake --build build/asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
(cd build/asan && ctest --output-on-failure -j"$(nproc)" "$@")
# The browser build played in a real browser (tests/web/run.sh): after the whole suite only,
# not when ctest was asked for a part of it.
if [ $# -gt 0 ]; then
  echo "test.sh: the browser test is not run with ctest arguments; run tests/web/run.sh for it"
elif [ "${ZORVAN_SKIP_WEB:-}" = 1 ]; then
  echo "test.sh: the browser test is not run (ZORVAN_SKIP_WEB=1)"
else
  bash tests/web/run.sh build/asan
fi
