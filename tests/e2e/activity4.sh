#!/usr/bin/env bash
# Two launches on one store. The first plays activity 1 (170 coins). The
# second: selection -> activity 4 -> litter (70) -> buy a 100-coin item ->
# too few coins for a 300-coin one -> store popup -> video granted (+20) and
# declined (+0) -> mini-games and back -> close the store -> one item of each
# tab -> next arrow -> completion popup -> next. Checks coins, the purchase,
# the host messages in order, sounds and the scenes on the way.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
docs=$(dirname "$0")/../../docs
for f in activity1 activity4; do [ -r "$docs/$f.script" ] || fail "cannot read $docs/$f.script"; done

run_script "wait 7.5
tap 580 270
wait 7
tap 518 330
wait 11
$(grep -v '^shot' "$docs/activity1.script")
setting coin"
expect_status 0
contains "$tmp/out" '{"key":"coin","value":170}'

run_script "# Home, play, selection button 4, loading, activity 4.
wait 7.5
tap 580 270
wait 7
tap 163 150
wait 11
dump $tmp/start.json
$(cat "$docs/activity4.script")
dump $tmp/popup.json
setting coin
setting fan1
setting fan2
setting reward
setting rewardVideo
setting COINS
setting selectedGame
tap 658 285
wait 1.5
dump $tmp/final.json" --video silent --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
expect_status 0

[ "$(top_class "$tmp/start.json")" = Play4 ] || fail "activity 4 not open: $(top_class "$tmp/start.json")"
# 170 + 70 for the litter - 100 for the item + 20 for the granted video.
contains "$tmp/out" '{"key":"coin","value":160}'
contains "$tmp/out" '{"key":"fan1","value":100}'
contains "$tmp/out" '{"key":"fan2","value":null}'
contains "$tmp/out" '{"key":"reward","value":0}'
contains "$tmp/out" '{"key":"rewardVideo","value":"showVideo"}'
contains "$tmp/out" '{"key":"COINS","value":null}'  # nothing won, nothing written
contains "$tmp/out" '{"key":"selectedGame","value":1}'
[ "$(top_class "$tmp/popup.json")" = Play4 ] || fail "left activity 4 before the popup"
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
contains "$tmp/popup.json" '"text":"160"'
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"

grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 >"$tmp/names"
want=(showAppLink cacheSlot2 showSlot2 cacheSlot3 nativeTestMethod nativeTestMethod showSlot1 showSlot1 showSlot3 showSlot3 cacheSlot2)
[ "$(tr '\n' ' ' <"$tmp/names")" = "${want[*]} " ] ||
  fail "host messages: $(tr '\n' ' ' <"$tmp/names"), wanted ${want[*]}"
grep -q '"calling_method_params":{"test_double":3.1400000000000001,"test_message":"Hello from your game!"}' "$tmp/host.log" ||
  fail "video request parameters"

# One purchase, no error sound (the short item costs 300), the mini-games' music and back.
[ "$(grep -c ' effect m_items_drop.mp3' "$tmp/audio.log")" -eq 7 ] || fail "seven pieces into the bin"
lacks "$tmp/audio.log" " effect m_error.mp3"
contains "$tmp/audio.log" " music-loop mg_bg.mp3"
[ "$(grep ' music-loop ' "$tmp/audio.log" | tail -1 | awk '{print $3}')" = m_bg.mp3 ] ||
  fail "the activity's music did not come back"
for shot in activity4_litter activity4_mud activity4_tab activity4_buy activity4_store minigame_selection \
  activity4_done activity4_complete; do
  [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"
done
lacks "$tmp/err" "missing asset"
echo ok
