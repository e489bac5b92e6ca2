#!/usr/bin/env bash
# What may include what. Exits non-zero, naming each file and line, when
#   - a game/ or app/ file includes an SDL, Box2D or MD5 header (the game sees only the
#     engine's headers; the standard library and nlohmann-json are fine);
#   - an engine/ file includes anything from game/;
#   - a race/ or vehicles/ file includes anything from ui/ (the race defines interfaces that
#     the screens implement, never the other way round);
#   - the folders of engine/ include each other in a circle.
# Run from anywhere: tools/check_layers.sh [repository root]. test.sh runs it.
set -uo pipefail
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

failed=0
fault() {
  echo "check_layers: $1" >&2
  failed=1
}

# Include lines of the C++ sources under the given folders, as "file:line:text".
includes() {
  grep -rnE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "$@" 2>/dev/null
}

# 1. The game sees only the engine's headers.
while IFS= read -r hit; do
  fault "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): includes a library the engine keeps to itself (SDL, Box2D, MD5): ${hit#*:*:}"
done < <(includes game app | grep -E '#[[:space:]]*include[[:space:]]*[<"](SDL[^>"]*|box2d/[^>"]*|md5\.h)[>"]')

# 2. The engine knows nothing of the game.
while IFS= read -r hit; do
  fault "${hit%%:*}:$(cut -d: -f2 <<<"$hit"): the engine includes the game: ${hit#*:*:}"
done < <(includes engine | grep -E '#[[:space:]]*include[[:space:]]*"game/')

# 3. The race and the cars never include the screens; they reach them through interfaces
# they define (RaceHud...). The start-up script below still builds the UI root directly; it
# leaves this list when that moves to the game's start-up, and no file may be added.
ui_exempt=(
  game/race/InitScript.cpp
)
while IFS= read -r hit; do
  file="${hit%%:*}"
  exempt=0
  for e in "${ui_exempt[@]}"; do [[ "$file" == "$e" ]] && exempt=1; done
  ((exempt)) && continue
  fault "$file:$(cut -d: -f2 <<<"$hit"): the race or a car includes the screens: ${hit#*:*:}"
done < <(includes game/race game/vehicles | grep -E '#[[:space:]]*include[[:space:]]*"game/ui/')

# 4. No circles between engine folders: every "engine/A includes engine/B" as an edge, and
# tsort finds any loop.
edges="$(includes engine | sed -nE 's#^engine/([^/:]+)/[^:]*:[0-9]+:.*"engine/([^/"]+)/.*#\1 \2#p' |
         awk '$1 != $2' | sort -u)"
if [[ -n "$edges" ]]; then
  loop="$(tsort <<<"$edges" 2>&1 >/dev/null | sed -nE 's/^tsort: ([a-z0-9_]+)$/\1/p' | tr '\n' ' ')"
  if [[ -n "$loop" ]]; then
    fault "engine folders include each other in a circle: ${loop% }"
    for a in $loop; do
      for b in $loop; do
        [[ "$a" == "$b" ]] && continue
        grep -qx "$a $b" <<<"$edges" || continue
        files="$(includes "engine/$a" | grep -E "\"engine/$b/" | cut -d: -f1 | sort -u | tr '\n' ' ')"
        echo "check_layers:   engine/$a -> engine/$b in ${files% }" >&2
      done
    done
  fi
fi

exit $failed
