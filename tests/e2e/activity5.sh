#!/usr/bin/env bash
# Launch -> Home -> play -> activity 5 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way, the sounds of the wash and a
# screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
activity=$(dirname "$0")/../../docs/activity5.script
[ -r "$activity" ] || fail "cannot read $activity"

run_script "wait 7.5
tap 580 270
wait 7
tap 598 195
wait 11
dump $tmp/start.json
$(cat "$activity")
dump $tmp/popup.json
setting coin
tap 658 285
wait 1.5
dump $tmp/final.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
expect_status 0
[ "$(top_class "$tmp/start.json")" = Play5 ] || fail "activity 5 not open: $(top_class "$tmp/start.json")"
# Seven steps and two drops, 10 coins each.
contains "$tmp/out" '{"key":"coin","value":90}'
contains "$tmp/popup.json" '"text":"90"'
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"
grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 | tr '\n' ' ' >"$tmp/names"
[ "$(cat "$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot3 cacheSlot2 " ] ||
  fail "host messages: $(cat "$tmp/names")"
# One tick counter spaces the sounds of all steps: three shower pick-ups and
# 83 ticks of the spray; 57 of the brushings and 5 of the drying.
effects() { grep -c " effect $1\$" "$tmp/audio.log" || true; }
[ "$(effects m_shower.mp3)" -eq 86 ] || fail "shower sounds: $(effects m_shower.mp3)"
[ "$(effects m_towel.mp3)" -eq 62 ] || fail "brushing and drying sounds: $(effects m_towel.mp3)"
[ "$(effects m_pouring.mp3)" -eq 2 ] || fail "shampoo and conditioner poured"
[ "$(effects m_done.mp3)" -eq 1 ] || fail "the arrow's sound"
for shot in activity5 activity5_shower activity5_pouring activity5_shampoo activity5_drops activity5_done \
  activity5_complete; do
  [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"
done
lacks "$tmp/err" "missing asset"
echo ok
