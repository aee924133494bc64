#!/usr/bin/env bash
# Window mode on SDL's dummy video driver: a script runs in real time, host
# messages are printed, and with commands from standard input standard output
# carries only the answers.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
skip_under_emulator "the window opens the audio device, whose thread the emulator cannot start"
export SDL_VIDEODRIVER=dummy

printf 'wait 1.3\ndump -\nsetting coin\n' >"$tmp/script.txt"
set +e
"$game" --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/script.txt" \
  --host-log "$tmp/host.log" --audio-log "$tmp/audio.log" >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
expect_status 0
contains "$tmp/out" 'host <- {"calling_method_name":"showAppLink","calling_method_params":{"type":"ads"}}'
contains "$tmp/out" '"class":"Home"'
contains "$tmp/out" '{"key":"coin","value":'
contains "$tmp/host.log" '"calling_method_name":"showAppLink"'
grep -Eq '^1\.0[0-9]{2} music-loop m_bg\.mp3$' "$tmp/audio.log" || fail "music not logged in window mode"
grep -Eq '^game: [0-9]+ frames; work per frame' "$tmp/err" || fail "no frame statistics"

set +e
printf 'wait 1.3\nsetting coin\n' | "$game" --assets "$assets" --settings "$tmp/settings.db" \
  --script - >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
expect_status 0
[ "$(cat "$tmp/out")" = '{"key":"coin","value":null}' ] || fail "stdout: $(cat "$tmp/out")"
contains "$tmp/err" 'host <- {"calling_method_name":"showAppLink"'
echo ok
