#!/usr/bin/env bash
# Commands read from standard input as they arrive; answers come back at once.
# Home's promotion request goes out 0.2 s after Home is made (1.0 s into the run).
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

coproc GAME { "$game" --headless --assets "$assets" --settings "$tmp/settings.db" \
  --host-log "$tmp/host.log" --script - 2>"$tmp/err"; }
ask() {
  printf '%s\n' "$@" >&"${GAME[1]}"
  local line
  IFS= read -r -t 30 line <&"${GAME[0]}" || fail "no answer to: $*"
  printf '%s\n' "$line"
}

ask "wait 1.1" "setting coin" >/dev/null
lacks "$tmp/host.log" showAppLink
ask "wait 0.2" "setting coin" >/dev/null
contains "$tmp/host.log" '"calling_method_name":"showAppLink"'
dump=$(ask "wait 1.5" "dump -")
case "$dump" in *'"class":"Home"'*) ;; *) fail "Home expected: ${dump:0:200}" ;; esac
printf 'quit\n' >&"${GAME[1]}"
wait "$GAME_PID" || fail "exit status $?"
echo ok
