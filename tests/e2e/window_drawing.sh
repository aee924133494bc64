#!/usr/bin/env bash
# On a display whose GL is itself software (Xvfb's), the window draws with
# SDL's software renderer and the game's process never loads the GL library:
# the probe that asks which GL the display has runs in a child process.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
skip_under_emulator "the window opens the audio device, whose thread the emulator cannot start"
command -v xvfb-run >/dev/null || { echo "skipped: no xvfb-run"; exit 77; }
unset SDL_VIDEODRIVER
export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")/../support" && pwd)/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

printf 'wait 0.5\nsetting coin\n' >"$tmp/script.txt"
# run NAME ARGS...: the game in a virtual window; its dynamic loader's record
# of the libraries it opened goes to $tmp/NAME.ld.PID, one file per process.
run() {
  local name=$1
  shift
  set +e
  xvfb-run -a -s "-screen 0 1280x800x24" env LD_DEBUG=files LD_DEBUG_OUTPUT="$tmp/$name.ld" \
    "$game" --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/script.txt" "$@" \
    >"$tmp/$name.out" 2>"$tmp/err"
  status=$?
  set -e
  expect_status 0
  mv "$tmp/err" "$tmp/$name.err"
  contains "$tmp/$name.out" '{"key":"coin","value":'
}
# Lines of the game's own process (not the probe's) naming a GL library.
gl_loads() {
  local f
  f=$(ls "$tmp/$1".ld.*)
  grep -c "^ *${f##*.}:.*file=lib\(GL\|GLX\|LLVM\)[^ ]*\.so" "$f" || true
}

# Xvfb's GL is Mesa's software rasterizer wherever Mesa is installed.
compgen -G '/usr/lib/*/libGLX_mesa.so.*' >/dev/null || { echo "skipped: no Mesa GL here"; exit 77; }

# A loaded machine may take seconds to load Mesa in the probe: a wait that
# only a hang reaches.
run auto --probe-wait 300
contains "$tmp/auto.err" "window: drawing in software: the display's GL is itself software ("
[ "$(gl_loads auto)" -eq 0 ] || fail "the game's process loaded GL: $(grep -m1 'file=libGL' "$tmp"/auto.ld.*)"

run software --drawing software
[ "$(gl_loads software)" -eq 0 ] || fail "--drawing software loaded GL"
grep -q "drawing in software" "$tmp/software.err" && fail "--drawing software probed the display"
echo ok
