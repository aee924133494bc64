#!/usr/bin/env bash
# Plays ten minutes of game time on the Home scene headless and reports how
# many times faster than real time it ran (goal: 100x or more, no screenshots).
# Usage: bench/headless_speed.sh [GAME_BINARY [ASSET_DIR]]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/bin/game}
assets=${2:-$(dirname "$(dirname "$game")")/assets/pack-placeholder}
minutes=${MINUTES:-10}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

printf 'wait 3\ndump %s/home.json\nwait %s\ndump %s/end.json\n' "$tmp" "$((minutes * 60))" "$tmp" \
  >"$tmp/script.txt"
start=$(date +%s.%N)
"$game" --headless --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/script.txt" \
  2>"$tmp/err"
end=$(date +%s.%N)
grep -q '"class":"Home"' "$tmp/home.json" || { echo "Home was not reached" >&2; exit 1; }
grep -q "\"time\":$((minutes * 60 + 3))," "$tmp/end.json" || { echo "the run stopped early" >&2; exit 1; }
awk -v s="$start" -v e="$end" -v m="$minutes" 'BEGIN {
  wall = e - s; game = m * 60 + 3;
  printf "headless: %.0f s of game time (%d frames) in %.2f s wall: %.0fx real time, %.1f us per frame\n",
         game, game * 60, wall, game / wall, wall * 1e6 / (game * 60) }'
