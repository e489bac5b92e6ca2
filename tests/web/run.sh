#!/usr/bin/env bash
# The browser test: builds the browser version (tools/web/build.sh, taking the sounds and
# icons the native build NATIVE_DIR rendered), installs puppeteer-core from npm (pinned in
# package.json and package-lock.json) and plays the game in Debian's headless Chromium
# (browser_test.mjs).
#   tests/web/run.sh [NATIVE_DIR]        default: build/asan
# Skips, saying so, only when a Debian package it needs cannot be installed here.
set -euo pipefail
cd "$(dirname "$0")/../.."
native="${1:-build/asan}"
start=$(date +%s)
if ! bash tools/web/setup.sh --browser; then
  echo "web: SKIPPED: the browser test's Debian packages (emscripten, dpkg-dev, chromium) cannot be installed here; the lines above say why"
  exit 0
fi
tools/web/build.sh "$native"
echo "web: installing puppeteer-core into tests/web/node_modules" >&2
(cd tests/web && npm ci --no-audit --no-fund --loglevel=error >&2)
echo "web: playing the browser build in headless Chromium" >&2
code=0
ZORVAN_WEB_DIR="$PWD/build/web" timeout 900 node --test tests/web/browser_test.mjs || code=$?
echo "web: build and browser test took $(( $(date +%s) - start )) s" >&2
exit $code
