#!/usr/bin/env bash
# Each answer of the stand-in host (--video) drives the video reward scene
# through its real path: activity 4 with too few coins for an item, the
# mini-store, the video button, and the verdict 2 s of game time later.
# Only "granted" pays (20 coins, once); every mode ends back at the store.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
docs=$(dirname "$0")/../../docs
# The activity's opening up to its first tab, from the played-through script.
opening=$(sed -n '/^shot activity4$/,/^shot activity4_tab$/p' "$docs/activity4.script" | grep -v '^shot')
[ -n "$opening" ] || fail "cannot read the opening of $docs/activity4.script"

for mode in granted declined no-video offline silent; do
  rm -f "$tmp"/settings.db*
  run_script "wait 7.5
tap 580 270
wait 7
tap 163 150
wait 11
$opening
# Item 3 costs 100 and 70 coins are too few: the mini-store, then the video.
tap 138 257
wait 1.5
tap 476 240
wait 1.5
tap 553 390
wait 0.5
dump $tmp/video.json
wait 2.5
dump $tmp/after.json
setting coin
setting reward
setting fan1" --video "$mode" --host-log "$tmp/host.log"
  expect_status 0
  [ "$(top_class "$tmp/video.json")" = Win_Coins ] || fail "$mode: no video scene: $(top_class "$tmp/video.json")"
  grep -c '"calling_method_name":"nativeTestMethod"' "$tmp/host.log" | grep -qx 1 || fail "$mode: one video request expected"
  # The flag is written only for a granted video, and cleared once paid.
  if [ "$mode" = granted ]; then flag=0; else flag=null; fi
  contains "$tmp/out" "{\"key\":\"reward\",\"value\":$flag}"
  contains "$tmp/out" '{"key":"fan1","value":null}'
  if [ "$mode" = silent ]; then
    # No verdict: the scene waits (its close button comes after a few seconds).
    [ "$(top_class "$tmp/after.json")" = Win_Coins ] || fail "silent: the video scene closed by itself"
    contains "$tmp/out" '{"key":"coin","value":70}'
  else
    [ "$(top_class "$tmp/after.json")" = Play4 ] || fail "$mode: not back at the activity: $(top_class "$tmp/after.json")"
    grep -q '"image":"c_store_bg.png","x":548,"y":320,[^{}]*"visible":true' "$tmp/after.json" ||
      fail "$mode: the store popup is not open any more"
    if [ "$mode" = granted ]; then want=90; else want=70; fi
    contains "$tmp/out" "{\"key\":\"coin\",\"value\":$want}"
  fi
done
echo ok
