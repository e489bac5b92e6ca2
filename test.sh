#!/usr/bin/env bash
# Installs what is missing, checks the layering, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer (any warning stops the build), and runs the whole test suite
# under ctest.
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/setup.sh
# What may include what (game/ sees only engine headers, the engine knows no game...).
tools/check_layers.sh
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DZORVAN_SANITIZE=ON -DZORVAN_BENCH=ON -DZORVAN_WERROR=ON
cmake --build build/asan -j"$(nproc)"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy
cd build/asan
ctest --output-on-failure -j"$(nproc)" "$@"
