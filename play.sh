#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# Arguments go to the game: ./play.sh --headless --frames 10 --report -
set -euo pipefail
cd "$(dirname "$0")"
bash cmake/setup.sh
mkdir -p build
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DZORVAN_TESTS=OFF -DZORVAN_BENCH=OFF > build/release.log 2>&1 || { cat build/release.log; exit 1; }
cmake --build build/release -j"$(nproc)" --target zorvan >> build/release.log 2>&1 || { tail -50 build/release.log; exit 1; }
rm -f build/release.log
exec ./build/release/zorvan "$@"
