#!/usr/bin/env bash
# The window on a virtual display (Xvfb), played in real time from launch
# through Home and the selection into each activity (played by hand with
# docs/activityN.script to its completion popup, whose "next" leads back to
# the selection; its screenshots left out), then the program's frame statistics: mean, 95th and 99th
# percentile, max, the frames over 16.7 ms and what happened in each.
# Usage: bench/window_scene_tour.sh [GAME_BINARY [ASSET_DIR [GAME OPTIONS...]]]
#   ACTIVITIES="1 2" plays only those (default: all eight, about 9 minutes).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build/bin/game}
assets=${2:-$(dirname "$(dirname "$game")")/assets/pack-realistic}
shift $(($# < 2 ? $# : 2))
activities=${ACTIVITIES:-1 2 3 4 5 6 7 8}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
unset SDL_VIDEODRIVER
[ -d "$assets" ] || { echo "no asset folder $assets (cmake --build build --target asset_pack_realistic)" >&2; exit 1; }

button() {
  case "$1" in
    1) echo "518 330" ;; 2) echo "808 330" ;; 3) echo "248 260" ;; 4) echo "163 150" ;;
    5) echo "598 195" ;; 6) echo "798 90" ;; 7) echo "908 230" ;; 8) echo "373 100" ;;
  esac
}
text="# Splash, Home, play.
wait 7.5
tap 580 270
wait 2.5"
for n in $activities; do
  text+="
wait 4.5
tap $(button "$n")
wait 11
dump $tmp/open$n.json
$(grep -v '^shot ' "$root/docs/activity$n.script")
tap 658 285"
done
text+="
wait 1.5"
printf '%s\n' "$text" >"$tmp/script.txt"
start=$(date +%s.%N)
xvfb-run -a -s "-screen 0 1280x800x24" "$game" --assets "$assets" --settings "$tmp/settings.db" \
  --video silent --script "$tmp/script.txt" "$@" >/dev/null 2>"$tmp/err" || { tail -5 "$tmp/err" >&2; exit 1; }
end=$(date +%s.%N)
for n in $activities; do
  grep -q "\"class\":\"Play$n\"" "$tmp/open$n.json" || echo "note: activity $n was not open when expected" >&2
done
grep '^game: .*frames;\|^game: .*slow frame' "$tmp/err" | sed 's/^game: /window (Xvfb): /'
awk -v s="$start" -v e="$end" 'BEGIN { printf "window (Xvfb): the tour took %.1f s wall\n", e - s }'
