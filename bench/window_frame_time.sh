#!/usr/bin/env bash
# Runs the game in a window on a virtual display (Xvfb) for some seconds on
# the Home scene and prints the program's own frame statistics: the time each
# frame takes to handle events, step and draw, without the wait for the next.
# Usage: bench/window_frame_time.sh [GAME_BINARY [ASSET_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/bin/game}
assets=${2:-$(dirname "$(dirname "$game")")/assets/pack-placeholder}
seconds=${SECONDS_TO_RUN:-20}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

printf 'wait %s\nquit\n' "$seconds" >"$tmp/script.txt"
start=$(date +%s.%N)
xvfb-run -a -s "-screen 0 1280x800x24" "$game" --assets "$assets" --settings "$tmp/settings.db" \
  --script "$tmp/script.txt" >/dev/null 2>"$tmp/err"
end=$(date +%s.%N)
grep '^game: .*frames' "$tmp/err" | sed 's/^game: /window (Xvfb): /'
awk -v s="$start" -v e="$end" -v n="$seconds" 'BEGIN {
  printf "window (Xvfb): %d s of game time in %.2f s wall\n", n, e - s }'
