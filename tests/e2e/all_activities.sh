#!/usr/bin/env bash
# One launch, all eight activities in a row, each played through by hand
# (docs/activityN.script) to its completion popup, whose "next" leads back to
# the selection for the next one. Activity 4 comes second, while the balance
# is short of its 300-coin item, and takes the reward video on the way.
# Checks the class of every activity opened and the final balance.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
docs=$(dirname "$0")/../../docs

text="# Splash, Home, play.
wait 7.5
tap 580 270
wait 2.5"
for n in 1 4 2 3 5 6 7 8; do
  [ -r "$docs/activity$n.script" ] || fail "cannot read $docs/activity$n.script"
  text+="
# The selection's buttons have grown; button $n, the loading scene, activity $n.
wait 4.5
tap $(activity_button "$n")
wait 11
dump $tmp/open$n.json
$(cat "$docs/activity$n.script")
setting coin
tap 658 285"
done
text+="
wait 1.5
dump $tmp/final.json"
run_script "$text" --video silent --host-log "$tmp/host.log" --shots "$tmp/shots"
expect_status 0

for n in 1 4 2 3 5 6 7 8; do
  [ "$(top_class "$tmp/open$n.json")" = "Play$n" ] || fail "activity $n not open: $(top_class "$tmp/open$n.json")"
done
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "the last next did not lead to Selection1"
# 170, then 70 - 100 + 20 for the video, 110, 80, 90, 80, 0 and 110.
grep -o '"value":[0-9]*' "$tmp/out" | cut -d: -f2 | tr '\n' ' ' >"$tmp/balances"
[ "$(cat "$tmp/balances")" = "170 160 270 350 440 520 520 630 " ] || fail "balances: $(cat "$tmp/balances")"
[ "$(grep -c '"calling_method_name":"showSlot3"' "$tmp/host.log")" -ge 8 ] || fail "an activity's advert is missing"
lacks "$tmp/err" "missing asset"
echo ok
