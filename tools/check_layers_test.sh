#!/usr/bin/env bash
# Checks tools/check_layers.sh on small trees: a clean one passes, and each fault fails with
# the offending file named.
set -uo pipefail
check="$(cd "$(dirname "$0")" && pwd)/check_layers.sh"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
bad=0

tree() {  # a fresh, clean tree
  rm -rf "$tmp/t" && mkdir -p "$tmp/t"/{engine/core,engine/render,engine/ui,game/race,game/ui,app}
  printf '#include <vector>\n#include "engine/core/Math.h"\n' >"$tmp/t/engine/render/Draw.h"
  printf '#include <SDL.h>\n#include <box2d/box2d.h>\n' >"$tmp/t/engine/render/Device.cpp"
  printf '#include "engine/render/Draw.h"\n' >"$tmp/t/engine/ui/Panel.h"
  printf '#include <nlohmann/json.hpp>\n#include "engine/ui/Panel.h"\n' >"$tmp/t/game/ui/Hud.cpp"
  printf '#include "engine/core/Math.h"\n' >"$tmp/t/game/race/Race.cpp"
}

expect() {  # expect PASS|FAIL [text the message must hold]
  local out rc
  out="$("$check" "$tmp/t" 2>&1)"
  rc=$?
  if [[ "$1" == PASS && $rc -ne 0 ]] || [[ "$1" == FAIL && $rc -eq 0 ]]; then
    echo "FAILED ($2): expected $1, got exit $rc: $out" >&2
    bad=1
  elif [[ -n "${3:-}" && "$out" != *"$3"* ]]; then
    echo "FAILED ($2): message lacks '$3': $out" >&2
    bad=1
  fi
}

tree; expect PASS "clean tree"
tree; printf '#include <SDL.h>\n' >>"$tmp/t/game/race/Race.cpp"; expect FAIL "SDL in game" "game/race/Race.cpp:2"
tree; printf '#include "SDL_image.h"\n' >"$tmp/t/game/ui/Pic.h"; expect FAIL "SDL_image in game" "game/ui/Pic.h:1"
tree; printf '  #  include <box2d/box2d.h>\n' >"$tmp/t/app/main.cpp"; expect FAIL "Box2D in app" "app/main.cpp:1"
tree; printf '#include "game/race/Race.h"\n' >"$tmp/t/engine/core/Scene.cpp"; expect FAIL "engine includes game" "engine/core/Scene.cpp:1"
tree; printf '#include "game/ui/Hud.h"\n' >"$tmp/t/game/race/Lap.cpp"; expect FAIL "race includes ui" "game/race/Lap.cpp:1"
tree; printf '#include "engine/ui/Panel.h"\n' >"$tmp/t/engine/render/Over.cpp"; expect FAIL "engine circle" "engine/render -> engine/ui"
exit $bad
