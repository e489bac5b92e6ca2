#!/usr/bin/env bash
# Builds the browser version of the game into build/web: zorvan.html, .js, .wasm, .data and
# the icon. The WebAssembly libraries come from tools/web/build-libs.sh (cached); the sounds
# and icons the native tools render come from a native build tree, built here first.
#
#   tools/web/build.sh [NATIVE_BUILD_DIR]     default: build/release (configured if missing)
#   ZORVAN_JOBS=N                             parallel jobs (default: the number of cores)
# Prints the download size. Messages go to stderr.
set -euo pipefail
cd "$(dirname "$0")/../.."
exec 3>&1 1>&2
say() { echo "web: $*"; }
jobs="${ZORVAN_JOBS:-$(nproc)}"
native="${1:-build/release}"
out=build/web
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

bash tools/web/setup.sh
start=$(date +%s)
prefix=$(tools/web/build-libs.sh)

if [ ! -f "$native/CMakeCache.txt" ]; then
  say "configuring a native release build in $native for the sounds and icons"
  cmake -S . -B "$native" -DCMAKE_BUILD_TYPE=Release -DZORVAN_TESTS=OFF -DZORVAN_BENCH=OFF >/dev/null
fi
say "rendering the sounds and icons in $native"
cmake --build "$native" -j"$jobs" --target zorvan_assets zorvan_icons | sed -u -e '/Built target/d'

if [ ! -f "$out/CMakeCache.txt" ] || ! grep -q "ZORVAN_WEB_PREFIX:PATH=$prefix\$" "$out/CMakeCache.txt"; then
  say "configuring $out"
  rm -rf "$out"
  emcmake cmake -S . -B "$out" -DCMAKE_BUILD_TYPE=Release \
    -DZORVAN_WEB_PREFIX="$prefix" -DZORVAN_WEB_NATIVE_BUILD="$(cd "$native" && pwd)" >/dev/null
fi
say "building $out with $jobs jobs"
cmake --build "$out" -j"$jobs" --target zorvan | sed -u -e '/Built target/d' -e '/Consolidate compiler generated/d'

size() { stat -c %s "$out/$1"; }
gz() { gzip -9c "$out/$1" | wc -c; }
say "built in $(( $(date +%s) - start )) s"
awk -v wasm="$(size zorvan.wasm)" -v js="$(size zorvan.js)" -v data="$(size zorvan.data)" \
    -v page="$(( $(size zorvan.html) + $(size zorvan.svg) + $(size zorvan.png) ))" \
    -v packed="$(( $(gz zorvan.wasm) + $(gz zorvan.js) + $(gz zorvan.data) ))" 'BEGIN {
  printf "web: download %.1f MB (%.1f MB gzipped): wasm %.1f MB, js %.0f kB, data %.1f MB, page and icon %.0f kB\n",
    (wasm + js + data + page) / 1048576, packed / 1048576, wasm / 1048576, js / 1024, data / 1048576, page / 1024 }'
