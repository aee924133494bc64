#!/usr/bin/env bash
# Launch -> Home -> play -> activity 7 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
activity=$(dirname "$0")/../../docs/activity7.script
[ -r "$activity" ] || fail "cannot read $activity"

run_script "wait 7.5
tap 580 270
wait 7
tap 908 230
wait 11
dump $tmp/start.json
$(cat "$activity")
dump $tmp/popup.json
setting coin
setting heighestLevel
tap 658 285
wait 1.5
dump $tmp/final.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
expect_status 0
[ "$(top_class "$tmp/start.json")" = Play7 ] || fail "activity 7 not open: $(top_class "$tmp/start.json")"
contains "$tmp/popup.json" '"text":"0"'
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"
grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 | tr '\n' ' ' >"$tmp/names"
[ "$(cat "$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot3 cacheSlot2 " ] ||
  fail "host messages: $(cat "$tmp/names")"
# The party pays nothing itself; the first bib marks the level.
contains "$tmp/out" '{"key":"coin","value":null}'
contains "$tmp/out" '{"key":"heighestLevel","value":1}'
[ "$(grep -c ' effect m_pouring.mp3' "$tmp/audio.log")" -eq 2 ] || fail "milk and sugar poured"
contains "$tmp/audio.log" " effect m_mixer.mp3"
for shot in activity7_balloon activity7_blender activity7_mixing activity7_bibs activity7_done activity7_complete; do
  [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"
done
lacks "$tmp/err" "missing asset"
echo ok
