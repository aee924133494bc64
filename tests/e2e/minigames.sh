#!/usr/bin/env bash
# Activity 4 -> its mini-store -> the mini-game selection -> mini-games 1, 3
# and 7 in turn, each played to its end and left through its done button ->
# back at the selection with the winnings added to "COINS" -> close -> the
# activity's coin check moves the winnings into "coin" and its counter.
# The game is driven line by line (--script -): each move is chosen from a
# scene dump, as a child looks at the screen.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
docs=$(dirname "$0")/../../docs
# The activity's opening up to its first tab, from the played-through script.
opening=$(sed -n '/^shot activity4$/,/^shot activity4_tab$/p' "$docs/activity4.script" | grep -v '^shot')
[ -n "$opening" ] || fail "cannot read the opening of $docs/activity4.script"

mkfifo "$tmp/to_game" "$tmp/from_game"
"$game" --headless --assets "$assets" --settings "$tmp/settings.db" --seed 7 \
  --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" --script - <"$tmp/to_game" >"$tmp/from_game" 2>"$tmp/err" &
game_pid=$!
exec 3>"$tmp/to_game" 4<"$tmp/from_game"

send() { printf '%s\n' "$@" >&3; }
# Sends the commands; the last one answers (a dump or a setting) into $answer.
ask() {
  send "$@"
  IFS= read -r -t "$hang_guard" answer <&4 || fail "no answer to: ${*: -1}"
}
setting() {
  ask "setting $1"
  sed -E 's/.*"value":([^}]*)}.*/\1/' <<<"$answer"
}
top_of() { grep -o '"class":"[^"]*"' <<<"$1" | tail -1 | cut -d'"' -f4; }
# The nodes of dump $1 showing an image that matches $2, one a line:
# image x y visible box-x box-y box-width box-height
nodes() {
  grep -oE "\"image\":\"$2\",\"x\":[^{}]*" <<<"$1" |
    sed -E 's/^"image":"([^"]*)","x":([^,]*),"y":([^,]*),.*"visible":(true|false),.*"box":\[([^],]*),([^],]*),([^],]*),([^]]*)\].*/\1 \2 \3 \4 \5 \6 \7 \8/'
}
# The middle of the first visible node showing $2.
middle_of() { nodes "$1" "$2" | awk '$4 == "true" { print $5 + $7 / 2, $6 + $8 / 2; exit }'; }
# The text of the label at ($2, $3).
label_at() { grep -oE "\"kind\":\"label\",\"image\":null,\"x\":$2,\"y\":$3,[^{}]*" <<<"$1" | sed -E 's/.*"text":"([^"]*)".*/\1/'; }
# Taps the done button showing $1 and comes back to the selection, which shows $2 coins.
done_to_selection() {
  local at
  at=$(middle_of "$answer" "$1")
  [ -n "$at" ] || fail "no done button $1"
  send "tap $at"
  ask "wait 1.5" "dump -"
  [ "$(top_of "$answer")" = miniSelection ] || fail "$1 did not lead to the selection: $(top_of "$answer")"
  [ "$(label_at "$answer" 148 586)" = "$2" ] || fail "the selection shows $(label_at "$answer" 148 586) coins, wanted $2"
}

# Launch, activity 4, its litter (70 coins), a 100-coin item: too few, the mini-store.
send "wait 7.5" "tap 580 270" "wait 7" "tap 163 150" "wait 11"
while IFS= read -r line; do send "$line"; done <<<"$opening"
ask "tap 138 257" "wait 1.5" "tap 476 240" "wait 1.5" "tap 548 190" "wait 1.5" "dump -"
[ "$(top_of "$answer")" = miniSelection ] || fail "no mini-game selection: $(top_of "$answer")"
[ "$(setting coin)" = 70 ] || fail "70 coins expected before the mini-games"
[ "$(setting COINS)" = null ] || fail "no winnings expected yet"
[ "$(label_at "$answer" 148 586)" = 0 ] || fail "the selection shows winnings before any game"

# Mini-game 1: after the intro, six grids solved by tapping each odd cell.
ask "tap 298 230" "wait 3.5" "dump -"
[ "$(top_of "$answer")" = miniPlay1 ] || fail "mini-game 1 did not open"
for grid in 1 2 3 4 5 6; do
  odd=$(nodes "$answer" 'mgp1_item[246]\.png' | awk '$4 == "true" { print $2, $3 }')
  [ -n "$odd" ] || fail "grid $grid has no odd cell"
  while read -r x y; do send "tap $x $y"; done <<<"$odd"
  ask "wait 0.6" "dump -"
done
[ "$(label_at "$answer" 98 220)" = 6 ] || fail "mini-game 1 score $(label_at "$answer" 98 220), wanted 6"
ask "wait 60" "dump -"
[ -n "$(middle_of "$answer" 'mg_over_bg\.png')" ] || fail "mini-game 1 shows no finish panel"
[ "$(setting COINS)" = 12 ] || fail "mini-game 1 should pay 12"
done_to_selection 'done_button\.png' 12

# Mini-game 3: eight tools, each swiped toward the side of its box.
ask "tap 548 230" "wait 1.5" "dump -"
[ "$(top_of "$answer")" = miniPlay3 ] || fail "mini-game 3 did not open"
for sort in 1 2 3 4 5 6 7 8; do
  tool=$(nodes "$answer" 'tool_[0-7]\.png' | awk '$2 == 548 && $3 == 180 { print $1 }')
  [ -n "$tool" ] || fail "sort $sort: no tool on the stage spot"
  box_x=$(nodes "$answer" "box_$tool" | awk '{ print $2; exit }')
  if [ "$box_x" = 368 ]; then to=300; else to=800; fi
  send "drag 548 180 $to 180 0.1"
  ask "wait 0.3" "dump -"
done
[ "$(label_at "$answer" 98 220)" = 16 ] || fail "mini-game 3 score $(label_at "$answer" 98 220), wanted 16"
ask "wait 30" "dump -"
[ -n "$(middle_of "$answer" 'gameOver_bg\.png')" ] || fail "mini-game 3 shows no game-over panel"
[ "$(setting COINS)" = 20 ] || fail "mini-game 3 should pay 8"
[ "$(setting HighestScoreTools)" = 16 ] || fail "the best score is not kept"
send "tap 548 120"  # the done button is hit-tested as it stands, grown or not
ask "wait 1.5" "dump -"
[ "$(top_of "$answer")" = miniSelection ] || fail "mini-game 3's done button did not lead to the selection"
[ "$(label_at "$answer" 148 586)" = 20 ] || fail "the selection shows $(label_at "$answer" 148 586), wanted 20"

# Mini-game 7: the fish waits above the lanes, dives for a food when no other
# fish swims near it and comes back up; twice, then the clock runs out.
steer() { send "down 548 630" "move $1 $2" "up $1 $2"; }
ask "tap 798 230" "wait 1.2" "dump -"
[ "$(top_of "$answer")" = miniPlay7 ] || fail "mini-game 7 did not open"
steer 548 620
ask "wait 0.6" "dump -"
eaten=0
for step in $(seq 1 2000); do
  [ "$eaten" -lt 2 ] || break
  [ -z "$(middle_of "$answer" 'mg_over_bgww\.png')" ] || fail "the fish was caught after $eaten meals"
  food=$(nodes "$answer" 'mp7_food_[123]\.png' | awk '$4 == "true" { print $2, $3; exit }')
  if [ -z "$food" ]; then
    ask "wait 0.2" "dump -"
    continue
  fi
  read -r fx fy <<<"$food"
  fish=$(nodes "$answer" 'mp7_fish\.png' | awk '{ print $2, $3 }')
  if [ "$fish" != "$fx 620" ]; then
    steer "$fx" 620
    ask "wait 2.1" "dump -"
    continue
  fi
  clear=$(nodes "$answer" 'mp7_fish_[1-4]\.png' |
    awk -v x="$fx" -v y="$fy" 'BEGIN { ok = 1 } $6 + $8 >= y - 50 && x > $5 - 430 && x < $5 + $7 + 430 { ok = 0 } END { print ok }')
  if [ "$clear" != 1 ]; then
    ask "wait 0.05" "dump -"
    continue
  fi
  steer "$fx" "$fy"
  send "wait 0.5"
  steer "$fx" 620
  ask "wait 0.6" "dump -"
  eaten=$(label_at "$answer" 198 550)
done
[ "$eaten" = 2 ] || fail "the fish ate $eaten foods"
ask "wait 62" "dump -"
[ -n "$(middle_of "$answer" 'mg_over_bgww\.png')" ] || fail "mini-game 7 shows no results"
[ "$(label_at "$answer" 178 272)" = 3 ] || fail "two foods score 3, the panel counted $(label_at "$answer" 178 272)"
[ "$(setting COINS)" = 22 ] || fail "mini-game 7 should pay 2"
done_to_selection 'mg_btn_done\.png' 22

# Close: back at the activity, whose coin check moves the winnings into "coin".
ask "tap 998 570" "wait 0.5" "dump -"
[ "$(top_of "$answer")" = Play4 ] || fail "close did not lead back to the activity"
[ "$(setting coin)" = 92 ] || fail "coin should be 70 + 22"
[ "$(setting COINS)" = 0 ] || fail "COINS should read 0 once collected"
grep -q '"kind":"label","image":null,[^{}]*"text":"92"' <<<"$answer" || fail "the activity's counter does not show 92"

send quit
exec 3>&-
set +e
wait "$game_pid"
status=$?
set -e
expect_status 0
exec 4<&-
# The mini-games' music plays on through the games; the activity's comes back.
contains "$tmp/audio.log" " music-loop mg_bg.mp3"
[ "$(grep ' music-loop ' "$tmp/audio.log" | tail -1 | awk '{print $3}')" = m_bg.mp3 ] ||
  fail "the activity's music did not come back"
for sound in ready.mp3 go.mp3 click.wav "m_scene_done (2).mp3" f.mp3; do contains "$tmp/audio.log" " effect $sound"; done
lacks "$tmp/err" "missing asset"
echo ok
