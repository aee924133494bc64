#!/usr/bin/env bash
# Idle Home in a window on a virtual display (Xvfb, drawing as the program
# chooses there: SDL's software renderer): the game process's CPU over some
# seconds at Home, beside a minimal SDL program (peers/redraw/redraw60.cpp)
# that redraws at 60 Hz on the same display at the same time, as a ratio.
# Given a second game binary (say a build of an earlier commit), it runs at
# Home beside them too. The figures are user + system time of the process
# alone, as a share of one core.
# Usage: bench/idle_cpu.sh [GAME_BINARY [OTHER_GAME_BINARY]]
#   SECONDS_TO_RUN=N measures N seconds (default 30) after 6 s to reach Home.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build-release/bin/game}
[ -x "$game" ] || game=$root/build/bin/game
other=${2:-}
assets=${ASSETS:-$(dirname "$(dirname "$game")")/assets/pack-placeholder}
seconds=${SECONDS_TO_RUN:-30}
settle=6
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER

c++ -O2 -o "$tmp/redraw60" "$root/bench/peers/redraw/redraw60.cpp" $(sdl2-config --cflags --libs)
printf 'wait %s\ndump %s/home.json\nwait %s\nquit\n' "$settle" "$tmp" "$((seconds + 2))" >"$tmp/script.txt"
[ -z "$other" ] || sed "s|$tmp/home.json|$tmp/other-home.json|" "$tmp/script.txt" >"$tmp/other-script.txt"

# Runs on the virtual display: starts everything, reads each process's CPU
# ticks at the start and the end of the same interval.
cat >"$tmp/measure.sh" <<'INNER'
set -euo pipefail
tmp=$1 game=$2 assets=$3 seconds=$4 settle=$5 other=$6
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
"$game" --assets "$assets" --settings "$tmp/game.db" --script "$tmp/script.txt" >/dev/null 2>"$tmp/game.err" &
pids=($!)
if [ -n "$other" ]; then
  "$other" --assets "$assets" --settings "$tmp/other.db" --script "$tmp/other-script.txt" >/dev/null 2>"$tmp/other.err" &
  pids+=($!)
fi
"$tmp/redraw60" "$((settle + seconds + 2))" &
pids+=($!)
sleep "$settle"
for p in "${pids[@]}"; do ticks "$p" >"$tmp/$p.start"; done
sleep "$seconds"
for p in "${pids[@]}"; do ticks "$p" >"$tmp/$p.end"; done
for p in "${pids[@]}"; do wait "$p"; done
echo "${pids[*]}" >"$tmp/pids"
INNER
xvfb-run -a -s "-screen 0 1280x800x24" bash "$tmp/measure.sh" "$tmp" "$game" "$assets" "$seconds" "$settle" "$other"
grep -q '"class":"Home"' "$tmp/home.json" || { echo "the game was not at Home" >&2; exit 1; }
[ -z "$other" ] || grep -q '"class":"Home"' "$tmp/other-home.json" || { echo "the other game was not at Home" >&2; exit 1; }

read -r -a pids <"$tmp/pids"
hz=$(getconf CLK_TCK)
share() { awk -v a="$(cat "$tmp/$1.start")" -v b="$(cat "$tmp/$1.end")" -v hz="$hz" -v s="$seconds" \
  'BEGIN { printf "%.2f", (b - a) / hz / s * 100 }'; }
g=$(share "${pids[0]}") peer=$(share "${pids[-1]}")
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", (b > 0) ? (a / b) : 0 }'; }
echo "idle Home, $seconds s in a window (Xvfb), share of one core:"
printf '  game            %6s %%   %sx the 60 Hz redraw\n' "$g" "$(ratio "$g" "$peer")"
if [ -n "$other" ]; then
  o=$(share "${pids[1]}")
  printf '  other game      %6s %%   %sx the 60 Hz redraw; game/other %s\n' "$o" "$(ratio "$o" "$peer")" "$(ratio "$g" "$o")"
fi
printf '  60 Hz redraw    %6s %%\n' "$peer"
