#!/usr/bin/env bash
# Installs what is missing, builds a release build and starts the game.
# Arguments go to the game: ./play.sh --headless --frames 10 --report -
# Set-up and build messages go to stderr, so the game's stdout (a --report -) stays clean.
set -euo pipefail
cd "$(dirname "$0")"

BUILD_DIR=build/release
GAME="$BUILD_DIR/zorvan"
JOBS="${ZORVAN_JOBS:-$(nproc)}"

for a in "$@"; do
  if [ "$a" = "--help" ] || [ "$a" = "-h" ]; then
    cat <<EOF
usage: ./play.sh [game options]
       ./play.sh --web [--port N] [--lan]
Installs the Debian packages that are missing (as root, through sudo, or by telling you the
command to run as root), builds the game into $BUILD_DIR and starts it with the options given.
The first run builds for a couple of minutes; later runs start at once.
Set ZORVAN_JOBS to limit the build's parallel jobs (default: the number of cores).

--web builds the browser version into build/web (the first time also its libraries, from
Debian's sources: about 10 minutes) and serves it on 127.0.0.1, printing the address to open;
--lan serves it to the whole network, for a phone's browser. Game options go in the address:
zorvan.html?mode=level&level=3&autoplay is --mode level --level 3 --autoplay.

EOF
    if [ -x "$GAME" ]; then
      exec "$GAME" --help
    fi
    echo "The game's own options and controls: '$GAME --help' once it is built (README.md has the common ones)."
    exit 0
  fi
done

if [ "${1:-}" = "--web" ]; then
  shift
  serve=()
  while [ $# -gt 0 ]; do
    case "$1" in
      --port) [ $# -ge 2 ] || { echo "play.sh: --port needs a number" >&2; exit 2; }; serve+=(--port "$2"); shift 2 ;;
      --lan) serve+=(--lan); shift ;;
      *) echo "play.sh: --web takes --port N and --lan; game options go in the page's address" >&2; exit 2 ;;
    esac
  done
  tools/web/build.sh "$BUILD_DIR"
  exec python3 tools/web/serve.py build/web "${serve[@]}"
fi

bash cmake/setup.sh

say() { echo "play.sh: $*" >&2; }
if [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
  say "configuring a release build in $BUILD_DIR"
  if ! cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DZORVAN_TESTS=OFF -DZORVAN_BENCH=OFF >&2; then
    say "configuring failed (the messages above say why); remove $BUILD_DIR to start over"
    exit 1
  fi
  say "building the game and rendering its sounds (about 2 minutes the first time, with $JOBS jobs)"
else
  say "bringing the build in $BUILD_DIR up to date"
fi
# CMake's own progress lines, less the ones that only say a target is already built.
if ! cmake --build "$BUILD_DIR" -j"$JOBS" --target zorvan 2>&1 |
    sed -u -e '/Built target/d' -e '/Consolidate compiler generated/d' >&2; then
  say "the build failed (the messages above say why)"
  exit 1
fi
say "starting $GAME $*"
exec "$GAME" "$@"
