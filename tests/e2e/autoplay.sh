#!/usr/bin/env bash
# The autoplay plays from launch through every activity and mini-game back to
# Home, finding what to touch in the live scene graph: with seeds 1 to 5 on
# the default pack, again with a pack whose pictures have other sizes, and it
# stops with a non-zero status naming the step when a button has no picture.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
# The build's asset generator beside the game binary (run through the
# emulator too when the suite runs under one).
assetgen_bin=$(dirname "$(realpath -m "$1")")/assetgen
assetgen() { ${GAME_EMULATOR:-} "$assetgen_bin" "$@"; }
manifest=$(dirname "$0")/../../assets/manifest.txt

# Runs the autoplay headless; its report lands in $tmp/err. Extra arguments go to the game.
autoplay() {
  local pack=$1
  shift
  rm -f "$tmp/settings.db"
  set +e
  "$game" --autoplay --headless --assets "$pack" --settings "$tmp/settings.db" \
    --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
}

# The coins on each return to the selection, from what each activity pays:
# activity 1 170; activity 4 70, less 100 for its item, 20 for the video and
# the mini-games' winnings; 2 110; 3 80; 5 90; 6 80 less 100 for its item; 7 0; 8 110.
check_route() {
  local what=$1
  expect_status 0
  for scene in SplashScene Home Selection1 ProgressClassScene Play1 Play2 Play3 Play4 Play5 Play6 \
    Play7 Play8 Win_Coins miniSelection miniPlay1 miniPlay3 miniPlay7; do
    grep -q "^autoplay: scene $scene," "$tmp/err" || fail "$what: never saw $scene"
  done
  local won
  won=$(grep -o '^autoplay: scene Play4, coins [0-9]*, winnings [0-9]*' "$tmp/err" | tail -1 | awk '{ print $NF }')
  [ -n "$won" ] && [ "$won" -gt 0 ] || fail "$what: no mini-game winnings reached activity 4: '$won'"
  local want="170 $((160 + won)) $((270 + won)) $((350 + won)) $((440 + won)) $((420 + won)) $((420 + won)) $((530 + won)) "
  grep '^autoplay: scene Selection1,' "$tmp/err" | sed -n '2,$p' | sed -E 's/.*coins ([0-9]+).*/\1/' |
    tr '\n' ' ' >"$tmp/balances"
  [ "$(cat "$tmp/balances")" = "$want" ] || fail "$what: balances $(cat "$tmp/balances"), wanted $want"
  tail -1 "$tmp/err" | grep -q "^autoplay: loop 1 ends at Home: .*coins $((530 + won))," ||
    fail "$what: the run did not end on Home with $((530 + won)) coins: $(tail -1 "$tmp/err")"
  [ "$(grep -c '"calling_method_name":"showSlot3"' "$tmp/host.log")" -ge 8 ] || fail "$what: an activity's advert is missing"
}

# Under an emulator every run costs some 8 s: two seeds keep the stage within
# its time, and the other cases below run as everywhere.
seeds="1 2 3 4 5"
[ -z "${GAME_EMULATOR:-}" ] || seeds="1 5"
for seed in $seeds; do
  autoplay "$assets" --seed "$seed"
  check_route "seed $seed"
  lacks "$tmp/err" "missing asset"
done

# With --shots it leaves a picture of every scene and stage docs/ shows.
autoplay "$assets" --seed 4 --shots "$tmp/shots"
check_route "seed 4 with shots"
for picture in "$(dirname "$0")"/../../docs/*.png; do
  [ -s "$tmp/shots/$(basename "$picture")" ] || fail "the autoplay made no $(basename "$picture")"
done

# A seeded run repeats exactly: the same sounds at the same game times.
autoplay "$assets" --seed 3
cp "$tmp/audio.log" "$tmp/audio.first"
autoplay "$assets" --seed 3
cmp -s "$tmp/audio.log" "$tmp/audio.first" || fail "two runs with seed 3 differ"

# Other art: a copy of the pack where some pictures are larger or smaller.
cp -r "$assets" "$tmp/pack"
awk '$1 == "image" && $2 ~ /^(h_play|s1_btn_3|s1_btn_6|p1_dryer|p1_mud_1|p1_plate_2|p2_trash_1|p2_chair_3|p3_tool_3|p4_btn_1_3|c_coin_buy|c_btn_store_2|c_next|p5_handSpray|p6_item_1|p7_milk|p8_brush|tool_2|vidor)/ {
       k = NR % 2 ? 1.5 : 0.6; $3 = int($3 * k); $4 = int($4 * k); print }' "$manifest" >"$tmp/manifest.txt"
[ "$(wc -l <"$tmp/manifest.txt")" -ge 15 ] || fail "too few pictures resized"
assetgen "$tmp/manifest.txt" "$tmp/resized" >/dev/null || fail "the asset generator failed"
cp "$tmp/resized"/*.png "$tmp/pack/"
cmp -s "$assets/p1_dryer.png" "$tmp/pack/p1_dryer.png" && fail "the dryer's picture was not replaced"
autoplay "$tmp/pack" --seed 2
check_route "resized pictures"

# Stuck: Home's play button has no picture, so its box is empty.
cp -r "$assets" "$tmp/nobutton"
rm "$tmp/nobutton/h_play.png"
autoplay "$tmp/nobutton" --seed 1 --shots "$tmp/stuck"
[ "$status" -ne 0 ] || fail "a run without the play button's picture should fail"
contains "$tmp/err" "autoplay: stuck at step"
contains "$tmp/err" "(Home: tap h_play.png): no 'h_play.png' to be seen"
[ -s "$tmp/stuck/autoplay_stuck.png" ] || fail "no picture of where the autoplay got stuck"
echo ok
