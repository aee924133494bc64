#!/usr/bin/env bash
# Bad scripts and bad options stop the program with status 2 and one clear line.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

run_script "wait 0.1
tap 10 20
jump 1 2
wait 5"
expect_status 2
contains "$tmp/err" "script.txt:3: unknown command 'jump'"

run_script "# comment

tap 10"
expect_status 2
contains "$tmp/err" "script.txt:3: tap needs X Y"

run_script "wait soon"
expect_status 2
contains "$tmp/err" "script.txt:1: wait: 'soon' is not a number"

run_script "shot x"
expect_status 2
contains "$tmp/err" "script.txt:1: shot needs a screenshot folder"

# The whole file is checked before its first command: nothing ran (no host message).
run_script "wait 3
dump $tmp/early.json
wait 1
bogus" --host-log "$tmp/host.log"
expect_status 2
contains "$tmp/err" "script.txt:4: unknown command 'bogus'"
[ ! -s "$tmp/host.log" ] || fail "commands ran before the bad line: $(cat "$tmp/host.log")"
[ ! -e "$tmp/early.json" ] || fail "the dump before the bad line ran"

# A line too long is refused with its number; the message quotes only its start.
run_script "wait 0.1
tap 1 $(head -c 70000 /dev/zero | tr '\0' 7)"
expect_status 2
contains "$tmp/err" "script.txt:2: the line is longer than 65536 bytes (tap 1 777"
[ "$(wc -c <"$tmp/err")" -lt 400 ] || fail "the message echoes too much: $(wc -c <"$tmp/err") bytes"

# A byte-order mark from another system's editor is not a command.
run_script $'\xEF\xBB\xBFsetting coin'
expect_status 0
contains "$tmp/out" '{"key":"coin","value":null}'

# A named pipe is no script file.
mkfifo "$tmp/pipe.txt"
set +e
"$game" --headless --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/pipe.txt" >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
expect_status 2
contains "$tmp/err" "is not a regular file"

# From standard input the line number counts the lines read.
set +e
printf 'wait 0.1\n\nbogus\n' | "$game" --headless --assets "$assets" \
  --settings "$tmp/settings.db" --script - >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
expect_status 2
contains "$tmp/err" "<stdin>:3: unknown command 'bogus'"

option_error() {
  local want=$1
  shift
  set +e
  "$game" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
  expect_status 2
  contains "$tmp/err" "$want"
  [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "one line expected for $*: $(cat "$tmp/err")"
}
option_error "unknown option '--fly'" --fly
option_error "--video must be" --video maybe
option_error "--seed needs a whole number" --seed x
option_error "asset folder '$tmp/none' does not exist" --assets "$tmp/none"
option_error "cannot read script '$tmp/none.txt'" --headless --assets "$assets" --script "$tmp/none.txt"
option_error "--headless needs --script" --headless --assets "$assets"
option_error "folder of host log" --headless --assets "$assets" --script "$tmp/script.txt" \
  --host-log "$tmp/no/such/dir/h.log"

"$game" --help >"$tmp/out"
contains "$tmp/out" "--headless"
contains "$tmp/out" "drag X1 Y1 X2 Y2 S"
echo ok
