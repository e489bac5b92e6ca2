#!/usr/bin/env bash
# Renders every screen of the interface headless, in three screen shapes (tall phone 9:19.5,
# phone 9:16, tablet 3:4) and three languages (English, Japanese, Russian), into
# docs/screenshots/ui/<screen>_<shape>_<lang>.png. Screens are reached as a player reaches
# them: --input scripts press the buttons; race moments are caught by shotgame, which
# watches the race (and the panels) instead of counting frames.
#   tools/shots/ui_shots.sh SHOTGAME [OUT_DIR] [SCREEN...]      (UI_SHOTS_JOBS=N at a time, 4)
# or through the build: cmake --build <dir> --target ui_shots
# A screen whose moment never comes (a panel the game does not have) fails and is named.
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
jobs="${UI_SHOTS_JOBS:-4}"
# The pictures show a returning player (levels passed, runs in the history, cars in the
# garage, stars to spend): the profile is stored in each run's fresh data directory.
profile="$here/returning_player.json"

# name | shotgame scene | game options | input script ("FRAME ACTION [ARGS]" lines, ";" between)
#      | "fresh" for a new player's profile (the endless record needs no best score to beat)
# A new day opens the daily reward over the menu at its first entry; the player claims it
# (frame 90) before going anywhere else. Menu buttons are pressed from frame 200 on. The
# player's last mode is LEVEL; the run history is the ENDLESS mode's, so it switches first.
claim="90 click OnClaim"
screens=(
  "menu|panel:MenuPanel@260||$claim"
  "daily|panel:DailyPanel||"
  "levels|panel:LevelPanel||$claim;200 click OnLevels"
  "garage|panel:SkinsPanel||$claim;200 click OnCars"
  "history|panel:HistoryPanel||$claim;200 click OnSwitchMode;260 click OnRecords"
  "settings|panel:SettingPanel||$claim;200 click OnSettings"
  "howtoplay|panel:HowToPlayPanel||$claim;200 click OnHowToPlay"
  "hud_countdown|countdown||$claim;200 click OnStartGame"
  "hud_drift|drift|--autoplay|$claim;200 click OnStartGame"
  "pause|panel:PausePanel|--autoplay|$claim;200 click OnStartGame;420 key back"
  "rate|panel:RatePanel|--open RatePanel@240|$claim"
  "level_result|shown:LevelPassPanel/card/nextBtn@40|--mode level --level 0 --autoplay|"
  "level_revive|shown:LevelPassPanel/card/reviveBtn@50|--mode level --level 0|"
  "endless_revive|shown:EndlessPassPanel/card/reviveBtn@50|--mode endless --seed 7 --autoplay --drive-until 1500||fresh"
  "endless_record|shown:EndlessPassPanel/card/celebrateGo@40|--mode endless --seed 7 --autoplay --drive-until 1500||fresh"
)

wanted() {
  [ ${#only[@]} -eq 0 ] && return 0
  local s
  for s in "${only[@]}"; do [ "$s" = "$1" ] && return 0; done
  return 1
}

# One picture: screen, shape and language; its log is kept beside the work directory.
shoot() {
  local name="$1" scene="$2" opts="$3" size="$4" code="$5" png="$6" run="$7" who="$8"
  local input=() stored=(--profile "$profile")
  [ -f "$work/$name.input" ] && input=(--input "$work/$name.input")
  [ "$who" = fresh ] && stored=()
  mkdir -p "$work/$run"
  # shellcheck disable=SC2086  # the options are separate words
  if ! "$shotgame" --scene "$scene" --out "$png" --headless --frames 4000 --seed 3 \
        --window "$size" --lang "$code" --data-dir "$work/$run" "${stored[@]}" \
        "${input[@]}" $opts >"$work/$run.log" 2>&1; then
    { echo "ui_shots: $run failed:"; tail -5 "$work/$run.log"; } >&2
    return 1
  fi
}

pids=()
failed=0
reap() {  # waits for the oldest picture in flight
  wait "${pids[0]}" || failed=1
  pids=("${pids[@]:1}")
}
for entry in "${screens[@]}"; do
  IFS='|' read -r name scene opts script who <<<"$entry"
  wanted "$name" || continue
  [ -n "$script" ] && tr ';' '\n' <<<"$script" >"$work/$name.input"
  for shape in "${shapes[@]}"; do
    IFS='|' read -r sname size <<<"$shape"
    for lang in "${langs[@]}"; do
      IFS='|' read -r lname code <<<"$lang"
      shoot "$name" "$scene" "$opts" "$size" "$code" "$out/${name}_${sname}_${lname}.png" \
        "$name-$sname-$lname" "$who" &
      pids+=("$!")
      [ ${#pids[@]} -ge "$jobs" ] && reap
    done
  done
done
while [ ${#pids[@]} -gt 0 ]; do reap; done
exit "$failed"
