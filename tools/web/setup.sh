#!/usr/bin/env bash
# Installs what the browser build needs beyond the desktop's: Debian's emscripten, dpkg-dev
# (apt-get source unpacks with it) and, with --browser, Debian's chromium for the browser test.
set -euo pipefail
cd "$(dirname "$0")/../.."
extra=(emscripten dpkg-dev)
[ "${1:-}" = "--browser" ] && extra+=(chromium)
bash cmake/setup.sh "${extra[@]}"
