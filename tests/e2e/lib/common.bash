# Shared by the end-to-end scripts: arguments, a scratch folder, checks.
# Usage: source "$(dirname "$0")/lib/common.bash" "$@"   (game binary, asset folder)
game=$(realpath -m "${1:?usage: $0 GAME_BINARY ASSET_DIR}")
assets=$(realpath -m "${2:?usage: $0 GAME_BINARY ASSET_DIR}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Runs without --settings (the option checks) use a default store here, not the
# user's data folder.
export XDG_DATA_HOME="$tmp/data"
# How long a script waits for one short run or one answer of the game before
# it calls the game hung: a guard against a hang only, far beyond what a slow,
# loaded machine needs, so a working run never reaches it.
hang_guard=300

# A cross build's suite runs under a user-mode emulator (GAME_EMULATOR, e.g.
# "qemu-aarch64 -L /usr/aarch64-linux-gnu"): the game is started through it.
if [ -n "${GAME_EMULATOR:-}" ]; then
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$GAME_EMULATOR" "$game" >"$tmp/game"
  chmod +x "$tmp/game"
  game="$tmp/game"
fi

# Ends the script as skipped (status 77) under emulation, with the reason.
skip_under_emulator() {
  if [ -n "${GAME_EMULATOR:-}" ]; then
    echo "skipped under $GAME_EMULATOR: $*"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the game headless on a script text; stdout/stderr/status land in $tmp.
# Extra arguments go to the game.
run_script() {
  local text=$1
  shift
  printf '%s\n' "$text" >"$tmp/script.txt"
  set +e
  "$game" --headless --assets "$assets" --settings "$tmp/settings.db" \
    --script "$tmp/script.txt" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
}

expect_status() {
  [ "$status" -eq "$1" ] || { cat "$tmp/err" >&2; fail "exit status $status, wanted $1"; }
}

# The class of the top scene of a dump (the last "class" in the text).
top_class() { grep -o '"class":"[^"]*"' "$1" | tail -1 | cut -d'"' -f4; }

contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$1" || fail "$1 should not hold: $2"; }

# Selection buttons 1..8 of the activity selection (a point on each button).
activity_button() {
  case "$1" in
    1) echo "518 330" ;; 2) echo "808 330" ;; 3) echo "248 260" ;; 4) echo "163 150" ;;
    5) echo "598 195" ;; 6) echo "798 90" ;; 7) echo "908 230" ;; 8) echo "373 100" ;;
    *) fail "no activity button $1" ;;
  esac
}

# Launch -> Home's play -> activity N -> docs/activityN.script played by hand
# -> its completion popup -> "next". Leaves start.json, popup.json and
# final.json (dumps), out (the answers to SETTINGS...), host.log, audio.log
# and shots/ in $tmp. Usage: play_activity N [SETTING...]
play_activity() {
  local n=$1
  shift
  local script
  script="$(dirname "${BASH_SOURCE[0]}")/../../../docs/activity$n.script"
  [ -r "$script" ] || fail "cannot read $script"
  local settings=""
  for key in coin "$@"; do settings+="setting $key"$'\n'; done
  run_script "# Splash, Home, play; the selection's button $n; the loading scene.
wait 7.5
tap 580 270
wait 7
tap $(activity_button "$n")
wait 11
dump $tmp/start.json
$(cat "$script")
dump $tmp/popup.json
$settings# The popup's next button.
tap 658 285
wait 1.5
dump $tmp/final.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
  expect_status 0
}

# What every activity's run ends with: activity N was open, its popup came
# down over COINS coins, "next" led to the selection, and the host heard the
# launch's, the loading scene's and the activity's adverts in order.
check_activity_run() {
  local n=$1 coins=$2
  [ "$(top_class "$tmp/start.json")" = "Play$n" ] || fail "activity $n not open: $(top_class "$tmp/start.json")"
  grep -q '"fading":false' "$tmp/start.json" || fail "still fading into activity $n"
  contains "$tmp/popup.json" "\"text\":\"$coins\""
  grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
    fail "completion popup not shown at the centre"
  [ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"
  grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 | tr '\n' ' ' >"$tmp/names"
  [ "$(cat "$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot3 cacheSlot2 " ] ||
    fail "host messages: $(cat "$tmp/names")"
  lacks "$tmp/err" "missing asset"
}

# Each name is a screenshot the run must have left in $tmp/shots.
expect_shots() {
  for shot in "$@"; do [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"; done
}

# The number of times the audio log played effect FILE.
effect_count() { grep -c " effect $1\$" "$tmp/audio.log" || true; }
