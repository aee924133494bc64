#!/usr/bin/env bash
# The autoplay's whole route headless (launch, eight activities, the store,
# the reward video, three mini-games, back to Home): how many times faster
# than real time it runs and the process's peak resident memory. Given a
# second binary (say a build of an earlier commit, with its own scene image
# table beside it), the two run in turn RUNS times each and the medians of
# their wall and CPU times are printed beside each other as ratios.
# Usage: bench/autoplay_speed.sh [GAME_BINARY [ASSET_DIR [PEER_BINARY]]]
#   LOOPS=N repeats the route; RUNS=N runs of each binary with a peer (default 7).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build-release/bin/game}
[ -x "$game" ] || game=$root/build/bin/game
assets=${2:-$(dirname "$(dirname "$game")")/assets/pack-placeholder}
peer=${3:-}
loops=${LOOPS:-1}
runs=${RUNS:-7}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy

# route BINARY TAG: one route; appends "wall user sys peak_kB" to TAG.times.
route() {
  rm -f "$tmp/settings.db"
  /usr/bin/time -f '%e %U %S %M' -a -o "$tmp/$2.times" "$1" --autoplay-loops "$loops" --headless \
    --assets "$assets" --settings "$tmp/settings.db" --seed 1 2>"$tmp/err" >/dev/null ||
    { grep -v '^autoplay: scene' "$tmp/err" | tail -5 >&2; echo "the autoplay failed: $1" >&2; exit 1; }
}

if [ -z "$peer" ]; then
  start=$(date +%s.%N)
  route "$game" game
  end=$(date +%s.%N)
  game_time=$(grep '^autoplay: loop ' "$tmp/err" | tail -1 | sed -E 's/.*game time ([0-9.]+) s(,.*)?$/\1/')
  awk -v s="$start" -v e="$end" -v g="$game_time" -v peak="$(cut -d' ' -f4 "$tmp/game.times")" -v n="$loops" 'BEGIN {
    wall = e - s
    printf "autoplay: %d route(s), %.0f s of game time in %.2f s wall: %.0fx real time; peak resident %.1f MB\n",
           n, g, wall, g / wall, peak / 1024 }'
  exit 0
fi

# In turn, so that a drift of the machine's speed touches both alike.
for _ in $(seq "$runs"); do
  route "$game" game
  route "$peer" peer
done
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { awk -v c="$2" '{ print c == 5 ? $2 + $3 : $c }' "$tmp/$1.times" | median; }
printf '%-6s %9s %9s %9s %9s %9s\n' "" "wall s" "user s" "sys s" "cpu s" "peak MB"
for t in game peer; do
  printf '%-6s %9.3f %9.3f %9.3f %9.3f %9.1f\n' "$t" "$(col $t 1)" "$(col $t 2)" "$(col $t 3)" "$(col $t 5)" \
    "$(awk -v k="$(col $t 4)" 'BEGIN { print k / 1024 }')"
done
awk -v gw="$(col game 1)" -v pw="$(col peer 1)" -v gc="$(col game 5)" -v pc="$(col peer 5)" -v n="$runs" 'BEGIN {
  printf "game beside peer, medians of %d runs each: %.2fx its speed in wall time, %.2fx in CPU time\n",
         n, pw / gw, pc / gc }'
