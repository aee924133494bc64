#!/usr/bin/env bash
# Commands read from standard input as they arrive; answers come back at once.
# Home's promotion request goes out 0.2 s after Home is made (1.0 s into the run).
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

# The game talks through two named pipes in this test's own folder. (A bash
# coprocess would unset its pid and close its pipes as soon as it exits,
# which races with the wait below.)
mkfifo "$tmp/to_game" "$tmp/from_game"
"$game" --headless --assets "$assets" --settings "$tmp/settings.db" \
  --host-log "$tmp/host.log" --script - <"$tmp/to_game" >"$tmp/from_game" 2>"$tmp/err" &
game_pid=$!
exec 3>"$tmp/to_game" 4<"$tmp/from_game"

ask() {
  printf '%s\n' "$@" >&3
  local line
  IFS= read -r -t "$hang_guard" line <&4 || fail "no answer to: $*"
  printf '%s\n' "$line"
}

ask "wait 1.1" "setting coin" >/dev/null
lacks "$tmp/host.log" showAppLink
ask "wait 0.2" "setting coin" >/dev/null
contains "$tmp/host.log" '"calling_method_name":"showAppLink"'
dump=$(ask "wait 1.5" "dump -")
case "$dump" in *'"class":"Home"'*) ;; *) fail "Home expected: ${dump:0:200}" ;; esac
printf 'quit\n' >&3
exec 3>&-
set +e
wait "$game_pid"
status=$?
set -e
expect_status 0
# Nothing after the answers.
IFS= read -r -t "$hang_guard" extra <&4 && fail "unexpected output after quit: $extra"
exec 4<&-
echo ok
