#!/usr/bin/env bash
# Launch -> Home -> play -> activity 1 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the host messages
# in order, the coins, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
activity=$(dirname "$0")/../../docs/activity1.script
[ -r "$activity" ] || fail "cannot read $activity"

run_script "# Splash and Home; play appears 5.9 s into Home.
wait 7.5
tap 580 270
# Activity selection after the play animation and its fade; its first button.
wait 4
dump $tmp/selection.json
tap 518 330
# A second later the loading scene, 6.8 s of it, then the fade into activity 1.
wait 9.5
dump $tmp/start.json
$(cat "$activity")
dump $tmp/popup.json
setting coin
# The popup's next button.
tap 658 285
wait 1.5
dump $tmp/final.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --shots "$tmp/shots"
expect_status 0

[ "$(top_class "$tmp/selection.json")" = Selection1 ] || fail "no activity selection: $(top_class "$tmp/selection.json")"
[ "$(top_class "$tmp/start.json")" = Play1 ] || fail "activity 1 not open: $(top_class "$tmp/start.json")"
grep -q '"fading":false' "$tmp/start.json" || fail "still fading into activity 1"

# The popup has dropped to the centre over a full dish, and the balance holds
# the 170 coins of one play-through.
[ "$(top_class "$tmp/popup.json")" = Play1 ] || fail "left activity 1 before the popup"
grep -q '"image":"c_complete.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/popup.json" ||
  fail "completion popup not shown at the centre"
contains "$tmp/popup.json" '"image":"p1_plate1.png"'
contains "$tmp/popup.json" '"text":"170"'
contains "$tmp/out" '{"key":"coin","value":170}'

# "next" fades back to activity selection.
[ "$(top_class "$tmp/final.json")" = Selection1 ] || fail "next did not lead to Selection1: $(top_class "$tmp/final.json")"
grep -q '"scenes":\[{"class":"Selection1"' "$tmp/final.json" || fail "more than one scene left"

# Host messages: promotion, loading-screen advert, end-of-activity advert, in this order.
grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 >"$tmp/names"
want=(showAppLink cacheSlot2 showSlot2 cacheSlot3 showSlot3)
i=0
while read -r name; do
  [ $i -lt ${#want[@]} ] && [ "$name" = "${want[$i]}" ] && i=$((i + 1))
done <"$tmp/names"
[ $i -eq ${#want[@]} ] || fail "host messages out of order (matched $i of ${want[*]}): $(tr '\n' ' ' <"$tmp/names")"
[ "$(grep -c '^showSlot3$' "$tmp/names")" -eq 1 ] || fail "showSlot3 sent more than once"

# Sounds of the stages: the dryer, the cap, the plate, the celebration once.
for s in m_dryer.mp3 m_cap_nice.mp3 m_popUp.mp3 m_plate.mp3 m_scene_done.mp3; do
  contains "$tmp/audio.log" " effect $s"
done
[ "$(grep -c ' effect m_coin.mp3' "$tmp/audio.log")" -eq 12 ] || fail "twelve coin rewards expected"
[ "$(grep -c ' effect m_scene_done.mp3' "$tmp/audio.log")" -eq 1 ] || fail "celebration twice"

for shot in activity1_mud activity1_bits activity1_cap activity1_plate activity1_plate_full \
  activity1_done activity1_complete; do
  [ -s "$tmp/shots/$shot.png" ] || fail "no screenshot $shot"
done
lacks "$tmp/err" "missing asset"

# A quit while the first food placed still flies to the plate: its 20 coins are
# on disk when the program has ended (70 before it, paid when it lands).
rm -f "$tmp"/settings.db*
first_food=$(sed -n '/^down 133 485/,/^drag 278 420/p' "$activity" | grep -v '^shot ')
run_script "wait 7.5
tap 580 270
wait 4
tap 518 330
wait 9.5
$first_food
wait 0.3
setting coin
quit"
expect_status 0
contains "$tmp/out" '{"key":"coin","value":70}'
run_script "setting coin"
expect_status 0
contains "$tmp/out" '{"key":"coin","value":90}'
echo ok
