#!/usr/bin/env bash
# The autoplay's whole route headless (launch, eight activities, the store,
# the reward video, three mini-games, back to Home): how many times faster
# than real time it runs and the process's peak resident memory.
# Usage: bench/autoplay_speed.sh [GAME_BINARY [ASSET_DIR]]   (LOOPS=N repeats the route)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build-release/bin/game}
[ -x "$game" ] || game=$root/build/bin/game
assets=${2:-$(dirname "$(dirname "$game")")/assets/pack}
loops=${LOOPS:-1}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

start=$(date +%s.%N)
/usr/bin/time -f '%M' -o "$tmp/peak" "$game" --autoplay-loops "$loops" --headless --assets "$assets" \
  --settings "$tmp/settings.db" --seed 1 2>"$tmp/err" >/dev/null ||
  { grep -v '^autoplay: scene' "$tmp/err" | tail -5 >&2; echo "the autoplay failed" >&2; exit 1; }
end=$(date +%s.%N)
game_time=$(grep '^autoplay: loop ' "$tmp/err" | tail -1 | sed -E 's/.*game time ([0-9.]+) s(,.*)?$/\1/')
awk -v s="$start" -v e="$end" -v g="$game_time" -v peak="$(cat "$tmp/peak")" -v n="$loops" 'BEGIN {
  wall = e - s
  printf "autoplay: %d route(s), %.0f s of game time in %.2f s wall: %.0fx real time; peak resident %.1f MB\n",
         n, g, wall, g / wall, peak / 1024 }'
