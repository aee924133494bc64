#!/usr/bin/env bash
# Two launches on one store. The first plays activity 1 (170 coins). The
# second: activity 6's pockets (80) and phone as in docs/activity6.script,
# then its catalogue: a 100-coin hair style bought and worn, a 300-coin apron
# refused for too few coins, the mini-store, the mini-games and back, the
# store closed, a free apron, the next arrow, the popup and "next".
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
docs=$(dirname "$0")/../../docs
for f in activity1 activity6; do [ -r "$docs/$f.script" ] || fail "cannot read $docs/$f.script"; done

run_script "wait 7.5
tap 580 270
wait 7
tap $(activity_button 1)
wait 11
$(grep -v '^shot' "$docs/activity1.script")
setting coin"
expect_status 0
contains "$tmp/out" '{"key":"coin","value":170}'

# The pockets and the phone, up to the catalogue.
stages=$(sed '/^# The catalogue/,$d' "$docs/activity6.script")
run_script "wait 7.5
tap 580 270
wait 7
tap $(activity_button 6)
wait 11
dump $tmp/start.json
$stages
# Hair style 3 costs 100: the buy popup, bought; touched again, worn.
tap 138 505
wait 0.6
tap 138 257
wait 1.5
shot buy
tap 466 260
wait 0.5
tap 138 257
wait 1.5
# Apron 4 costs 300: too few coins, so the mini-store drops in.
tap 138 381
wait 0.6
tap 138 130
wait 1.5
tap 466 260
wait 1.5
shot store
# The mini-games, closed again; the store closed; a free apron.
tap 548 240
wait 1.5
dump $tmp/minigames.json
tap 998 570
wait 0.5
tap 838 580
wait 0.5
tap 138 505
wait 0.5
tap 978 540
wait 4
dump $tmp/popup.json
setting coin
setting hair1
setting apran2
tap 658 285
wait 1.5
dump $tmp/final.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
expect_status 0

[ "$(top_class "$tmp/start.json")" = Play6 ] || fail "activity 6 not open: $(top_class "$tmp/start.json")"
[ "$(top_class "$tmp/minigames.json")" = miniSelection ] || fail "no mini-game selection: $(top_class "$tmp/minigames.json")"
# 170 + 80 for the pockets - 100 for the hair style; the apron was refused.
contains "$tmp/out" '{"key":"coin","value":150}'
contains "$tmp/out" '{"key":"hair1","value":100}'
contains "$tmp/out" '{"key":"apran2","value":null}'
contains "$tmp/popup.json" '"text":"150"'
contains "$tmp/popup.json" '"image":"p6_hair_3.png"'
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1"
grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 | tr '\n' ' ' >"$tmp/names"
[ "$(cat "$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot1 showSlot3 showSlot3 cacheSlot2 " ] ||
  fail "host messages: $(cat "$tmp/names")"
# A 300-coin item refused plays no error sound; the purchase plays the coin sound.
lacks "$tmp/audio.log" " effect m_error.mp3"
expect_shots buy store
lacks "$tmp/err" "missing asset"
echo ok
