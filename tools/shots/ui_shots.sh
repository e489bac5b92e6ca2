#!/usr/bin/env bash
# Renders every screen of the interface headless, in three screen shapes (tall phone 9:19.5,
# phone 9:16, tablet 3:4) and three languages (English, Japanese, Russian), into
# docs/screenshots/ui/<screen>_<shape>_<lang>.png. Screens are reached as a player reaches
# them: --input scripts press the buttons; race moments are caught by shotgame, which
# watches the race (and the panels) instead of counting frames.
#   tools/shots/ui_shots.sh SHOTGAME [OUT_DIR] [SCREEN...]
# or through the build: cmake --build <dir> --target ui_shots
set -euo pipefail

here="$(cd "$(dirname "$0")" && pwd)"
shotgame="${1:?usage: ui_shots.sh SHOTGAME [OUT_DIR] [SCREEN...]}"
out="${2:-$here/../../docs/screenshots/ui}"
shift $(( $# >= 2 ? 2 : 1 ))
only=("$@")
mkdir -p "$out"
export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-dummy}" SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

shapes=("tall|540x1170" "phone|540x960" "tablet|720x960")
langs=("en|en_US" "ja|ja_JP" "ru|ru_RU")

# name | shotgame scene | game options | input script ("FRAME ACTION [ARGS]" lines, ";" between)
# The menu needs a moment to come in; buttons are pressed from frame 90 on.
screens=(
  "menu|panel:MenuPanel||"
  "levels|panel:LevelPanel||90 click OnLevels"
  "garage|panel:SkinsPanel||90 click OnCars"
  "daily|panel:DailyPanel|--open DailyPanel|"
  "history|panel:HistoryPanel||90 click OnRecords"
  "settings|panel:SettingPanel||90 click OnSettings"
  "howtoplay|panel:HowToPlayPanel||90 click OnHowToPlay"
  "hud_countdown|countdown||90 click OnStartGame"
  "hud_drift|drift|--autoplay|90 click OnStartGame"
  "pause|panel:PausePanel||90 click OnStartGame;400 click OnPause"
  "rate|panel:RatePanel|--open RatePanel|"
  "level_result|panel:LevelPassPanel|--mode level --level 0 --autoplay|"
  "level_revive|panel:LevelPassPanel|--mode level --level 0|"
  "endless_record|panel:EndlessPassPanel|--mode endless --seed 7|"
)

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local s
  for s in "${only[@]}"; do [ "$s" = "$1" ] && return 0; done
  return 1
}

failed=0
for entry in "${screens[@]}"; do
  IFS='|' read -r name scene opts script <<<"$entry"
  wanted "$name" || continue
  input=()
  if [ -n "$script" ]; then
    tr ';' '\n' <<<"$script" >"$work/$name.input"
    input=(--input "$work/$name.input")
  fi
  for shape in "${shapes[@]}"; do
    IFS='|' read -r sname size <<<"$shape"
    for lang in "${langs[@]}"; do
      IFS='|' read -r lname code <<<"$lang"
      run="$name-$sname-$lname"
      mkdir -p "$work/$run"
      # shellcheck disable=SC2086  # the options are separate words
      if ! "$shotgame" --scene "$scene" --out "$out/${name}_${sname}_${lname}.png" --headless --frames 4000 \
            --seed 3 --window "$size" --lang "$code" --data-dir "$work/$run" "${input[@]}" $opts \
            >"$work/$run.log" 2>&1; then
        echo "ui_shots: $run failed:" >&2
        tail -5 "$work/$run.log" >&2
        failed=1
      fi
    done
  done
done
exit "$failed"
