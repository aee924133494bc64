#!/usr/bin/env bash
# Background stops game time and keeps input from the game; malformed host
# JSON is reported and play goes on; the exit dialog's "yes" ends the program
# with status 0 before later lines.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

run_script "wait 0.5
background
wait 10
foreground
dump $tmp/a.json
wait 0.4
dump $tmp/b.json
host {not json
wait 2.0
dump $tmp/c.json"
expect_status 0
[ "$(top_class "$tmp/a.json")" = SplashScene ] || fail "background let time pass"
[ "$(top_class "$tmp/b.json")" = SplashScene ] || fail "splash left too early"
[ "$(top_class "$tmp/c.json")" = Home ] || fail "Home expected after the splash"
grep -q '^error: on line 1:' "$tmp/err" || fail "malformed host JSON not reported: $(cat "$tmp/err")"

# In the background no touch or key reaches the game: neither the exit dialog
# nor "rate us" answers, and each dropped command is named on standard error.
# A finger down when the app leaves is cancelled: its later release fires nothing.
run_script "wait 3
background
back
tap 128 90
foreground
wait 0.5
dump $tmp/home.json
down 128 90
background
foreground
up 128 90
wait 0.5" --host-log "$tmp/host.log"
expect_status 0
lacks "$tmp/host.log" rateUs
grep -q '"image":"e_overlay.png"[^}]*"visible":false' "$tmp/home.json" || fail "exit dialog opened in the background"
contains "$tmp/err" "script.txt:3: back dropped: the game is in the background"
contains "$tmp/err" "script.txt:4: tap dropped: the game is in the background"

# Home's exit dialog: the back key opens it, "yes" at (443, 148) ends the game.
run_script "wait 3
back
wait 0.5
tap 443 148
wait 1
setting coin"
expect_status 0
lacks "$tmp/out" '"key":"coin"'
echo ok
