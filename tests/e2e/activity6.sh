#!/usr/bin/env bash
# Launch -> Home -> play -> activity 6 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
activity=$(dirname "$0")/../../docs/activity6.script
[ -r "$activity" ] || fail "cannot read $activity"

run_script "wait 7.5
tap 580 270
wait 7
tap 798 90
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
[ "$(top_class "$tmp/start.json")" = Play6 ] || fail "activity 6 not open: $(top_class "$tmp/start.json")"
contains "$tmp/popup.json" '"text":"80"'
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"
grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 | tr '\n' ' ' >"$tmp/names"
[ "$(cat "$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot3 cacheSlot2 " ] ||
  fail "host messages: $(cat "$tmp/names")"
# Four pocket items, 20 coins each; the free items cost nothing.
contains "$tmp/out" '{"key":"coin","value":80}'
[ "$(grep -c ' effect m_coin.mp3' "$tmp/audio.log")" -eq 4 ] || fail "four coin rewards expected"
contains "$tmp/audio.log" " effect m_sparking.mp3"
for shot in activity6_pockets activity6_pockets_done activity6_phone activity6_catalogue activity6_done \
  activity6_complete; do
  [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"
done
lacks "$tmp/err" "missing asset"
echo ok
