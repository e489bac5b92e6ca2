#!/usr/bin/env bash
# Renders the game's screenshots headless: one shotgame run per picture, each with a fresh
# profile, at the game's phone-shaped window size.
#   tools/shots/shots.sh SHOTGAME [OUT_DIR]      (OUT_DIR defaults to docs/screenshots)
# or through the build: cmake --build <dir> --target shots
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
shotgame="${1:?usage: shots.sh SHOTGAME [OUT_DIR]}"
out="${2:-$here/../../docs/screenshots}"
mkdir -p "$out"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# name | scene | game options
shots=(
  "endless_start|start|--mode endless --seed 7 --autoplay"
  "drift|drift|--mode endless --seed 5 --autoplay"
  "sand|sand|--mode level --level 10 --autoplay"
  "ice|ice|--mode level --level 16 --autoplay"
  "narrow|narrow|--mode level --level 9 --autoplay"
  "crossing|crossing|--mode level --level 18 --autoplay"
  "finish|finish|--mode level --level 0 --autoplay"
  "crash|crash|--mode endless --seed 7"
)

failed=0
for entry in "${shots[@]}"; do
  IFS='|' read -r name scene opts <<<"$entry"
  mkdir -p "$work/$name"
  # shellcheck disable=SC2086  # the options are separate words
  if ! "$shotgame" --scene "$scene" --out "$out/$name.png" --headless --frames 6000 \
        --data-dir "$work/$name" $opts >"$work/$name.log" 2>&1; then
    echo "shots: $name failed:" >&2
    tail -5 "$work/$name.log" >&2
    failed=1
    continue
  fi
  grep -E "^$scene: frame" "$work/$name.log" || true
done
exit "$failed"
