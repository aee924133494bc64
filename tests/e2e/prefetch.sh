#!/usr/bin/env bash
# Pictures decoded ahead change nothing a player or the host can see: the same
# launch through Home, the selection, the loading bar and activity 2 gives the
# same answers, dumps, host messages and sounds with the build's scene image
# table as with none. A table that cannot be read stops the program.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
# A cross build records no table, and the emulator cannot start the worker.
skip_under_emulator "the prefetch worker is a thread, which the emulator never returns from creating"
table=$(dirname "$(dirname "$game")")/assets/scene-images.txt
[ -r "$table" ] || fail "the build recorded no scene image table at $table"
# Played with the autoplay, the build's table also lists the pictures scenes
# show only later: activity 8's smiles, activity 3's readings, a blink.
for row in "Play8	p8_smile_2.png" "Play3	p3_bp2.png" "Play1	p1_eyes_closed.png"; do
  grep -qxF "$row" "$table" || fail "the table lacks '$row'"
done

for mode in table none; do
  mkdir -p "$tmp/$mode"
  text="wait 7.5
dump $tmp/$mode/home.json
tap 580 270
wait 7
dump $tmp/$mode/selection.json
tap $(activity_button 2)
wait 1.2
dump $tmp/$mode/loading.json
wait 7.5
dump $tmp/$mode/activity.json
setting coin
back
wait 1.5
dump $tmp/$mode/back.json"
  if [ $mode = table ]; then arg=$table; else arg=none; fi
  rm -f "$tmp/settings.db"
  run_script "$text" --seed 7 --scene-images "$arg" --host-log "$tmp/$mode/host.log" \
    --audio-log "$tmp/$mode/audio.log"
  expect_status 0
  cp "$tmp/out" "$tmp/$mode/out"
  cp "$tmp/err" "$tmp/$mode/err"
done
[ "$(top_class "$tmp/table/activity.json")" = Play2 ] || fail "activity 2 was not reached"
for f in home.json selection.json loading.json activity.json back.json host.log audio.log out err; do
  cmp -s "$tmp/table/$f" "$tmp/none/$f" || fail "$f differs with the table: $(diff "$tmp/table/$f" "$tmp/none/$f" | head -5)"
done

# A table that does not read stops the program with one line.
printf 'Home h_bg.png\n' >"$tmp/bad.txt"
run_script "wait 0.1" --scene-images "$tmp/bad.txt"
expect_status 2
contains "$tmp/err" "scene image table '$tmp/bad.txt': line 1: expected <scene><TAB><file>"
run_script "wait 0.1" --scene-images "$tmp/absent.txt"
expect_status 2
contains "$tmp/err" "cannot read scene image table '$tmp/absent.txt'"
echo ok
