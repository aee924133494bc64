#!/usr/bin/env bash
# Two game processes on one settings store, as the desktop program started
# twice: both play activity 1 at the same time from a fresh store. Each keeps
# its own copy of the values in memory, yet every reward is a transaction on
# the stored coins, so the store ends with both runs' 170 coins.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
activity=$(dirname "$0")/../../docs/activity1.script
[ -r "$activity" ] || fail "cannot read $activity"

printf '%s\n' "# Splash, Home, play; the selection's first button; the loading scene.
wait 7.5
tap 580 270
wait 4
tap 518 330
wait 9.5
$(cat "$activity")
wait 1" >"$tmp/script.txt"
for run in a b; do
  "$game" --headless --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/script.txt" \
    --shots "$tmp/shots.$run" >"$tmp/out.$run" 2>"$tmp/err.$run" &
  pids+=($!)
done
for pid in "${pids[@]}"; do wait "$pid" || fail "a run failed: $(cat "$tmp"/err.*)"; done

printf 'setting coin\n' >"$tmp/read.txt"
"$game" --headless --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/read.txt" >"$tmp/out" 2>"$tmp/err" ||
  fail "reading the store: $(cat "$tmp/err")"
grep -qF '{"key":"coin","value":340}' "$tmp/out" || fail "coins after both runs: $(cat "$tmp/out")"
echo ok
