# Shared by the end-to-end scripts: arguments, a scratch folder, checks.
# Usage: source "$(dirname "$0")/lib/common.bash" "$@"   (game binary, asset folder)
game=$(realpath -m "${1:?usage: $0 GAME_BINARY ASSET_DIR}")
assets=$(realpath -m "${2:?usage: $0 GAME_BINARY ASSET_DIR}")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-dummy} SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
# Runs without --settings (the option checks) use a default store here, not the
# user's data folder.
export XDG_DATA_HOME="$tmp/data"

# A cross build's suite runs under a user-mode emulator (GAME_EMULATOR, e.g.
# "qemu-aarch64 -L /usr/aarch64-linux-gnu"): the game is started through it.
if [ -n "${GAME_EMULATOR:-}" ]; then
  printf '#!/bin/sh\nexec %s "%s" "$@"\n' "$GAME_EMULATOR" "$game" >"$tmp/game"
  chmod +x "$tmp/game"
  game="$tmp/game"
fi

# Ends the script as skipped (status 77) under emulation, with the reason.
skip_under_emulator() {
  if [ -n "${GAME_EMULATOR:-}" ]; then
    echo "skipped under $GAME_EMULATOR: $*"
    exit 77
  fi
}

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# Runs the game headless on a script text; stdout/stderr/status land in $tmp.
# Extra arguments go to the game.
run_script() {
  local text=$1
  shift
  printf '%s\n' "$text" >"$tmp/script.txt"
  set +e
  "$game" --headless --assets "$assets" --settings "$tmp/settings.db" \
    --script "$tmp/script.txt" "$@" >"$tmp/out" 2>"$tmp/err"
  status=$?
  set -e
}

expect_status() {
  [ "$status" -eq "$1" ] || { cat "$tmp/err" >&2; fail "exit status $status, wanted $1"; }
}

# The class of the top scene of a dump (the last "class" in the text).
top_class() { grep -o '"class":"[^"]*"' "$1" | tail -1 | cut -d'"' -f4; }

contains() { grep -qF -- "$2" "$1" || fail "$1 lacks: $2"; }
lacks() { ! grep -qF -- "$2" "$1" || fail "$1 should not hold: $2"; }
