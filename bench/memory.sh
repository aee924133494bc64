#!/usr/bin/env bash
# The autoplay's whole route (seed 1): the process's resident memory at the
# end of the route (the autoplay's line at its return to Home) and its peak,
# headless and in a window on a virtual display (Xvfb, in real time: about
# 11 minutes a run), with the plain and the realistic pack. The window mode
# draws as the program chooses (under Xvfb: SDL's software renderer, as the
# display's GL is itself software); window-gl makes it draw with that GL.
# Each figure is shown beside its peers in the same run: the window beside
# headless and beside window-gl, and,
# given a second binary (say a build of an earlier commit), each figure beside
# that binary's as a ratio. The window runs also give the frames over 16.7 ms.
# Usage: bench/memory.sh [GAME_BINARY [PEER_BINARY]]
#   MODES="headless window window-gl" PACKS="pack pack-realistic" pick the runs;
#   ASSETS=DIR is the folder holding the packs (default: the game's build).
#   The runs of one mode go side by side.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
game=${1:-$root/build-release/bin/game}
[ -x "$game" ] || game=$root/build/bin/game
peer=${2:-}
assets=${ASSETS:-$(dirname "$(dirname "$game")")/assets}
modes=${MODES:-headless window window-gl}
packs=${PACKS:-pack pack-realistic}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
export SDL_AUDIODRIVER=dummy
for pack in $packs; do
  [ -d "$assets/$pack" ] || { echo "no asset folder $assets/$pack (cmake --build build --target asset_pack_realistic)" >&2; exit 1; }
done

# run TAG BINARY MODE PACK: leaves TAG.peak (kB), TAG.err
run() {
  local tag=$1 bin=$2 mode=$3 pack=$4
  local args=(--autoplay --seed 1 --assets "$assets/$pack" --settings "$tmp/$tag.db")
  if [ "$mode" = headless ]; then
    SDL_VIDEODRIVER=dummy /usr/bin/time -f '%M' -o "$tmp/$tag.peak" "$bin" --headless "${args[@]}" \
      >/dev/null 2>"$tmp/$tag.err"
  else
    # A peer from before the choice existed draws with GL in both window modes.
    [ "$mode" = window-gl ] && [ "$bin" = "$game" ] && args+=(--drawing gl)
    env -u SDL_VIDEODRIVER xvfb-run -a -s "-screen 0 1280x800x24" \
      /usr/bin/time -f '%M' -o "$tmp/$tag.peak" "$bin" "${args[@]}" >/dev/null 2>"$tmp/$tag.err"
  fi || { tail -5 "$tmp/$tag.err" >&2; echo "the autoplay failed: $tag" >&2; exit 1; }
}

end_kb() { grep '^autoplay: loop 1 ends' "$1" | sed -E 's/.*resident ([0-9]+) kB.*/\1/'; }
over() { grep -o '[0-9]* over 16.7 ms' "$1" | head -1 | cut -d' ' -f1; }

for mode in $modes; do
  pids=()
  for pack in $packs; do
    run "game.$mode.$pack" "$game" "$mode" "$pack" & pids+=($!)
    [ -z "$peer" ] || { run "peer.$mode.$pack" "$peer" "$mode" "$pack" & pids+=($!); }
  done
  for p in "${pids[@]}"; do wait "$p"; done
done

mb() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
printf '%-10s %-15s %10s %10s' mode pack "end MB" "peak MB"
[ -z "$peer" ] || printf ' %10s %10s %9s %9s' "peer end" "peer peak" "end/peer" "peak/peer"
printf ' %s\n' "frames over 16.7 ms"
for mode in $modes; do
  for pack in $packs; do
    g=game.$mode.$pack
    e=$(end_kb "$tmp/$g.err") p=$(cat "$tmp/$g.peak")
    printf '%-10s %-15s %10s %10s' "$mode" "$pack" "$(mb "$e")" "$(mb "$p")"
    if [ -n "$peer" ]; then
      pe=$(end_kb "$tmp/peer.$mode.$pack.err") pp=$(cat "$tmp/peer.$mode.$pack.peak")
      printf ' %10s %10s %9s %9s' "$(mb "$pe")" "$(mb "$pp")" "$(ratio "$e" "$pe")" "$(ratio "$p" "$pp")"
    fi
    if [ "$mode" != headless ]; then
      printf ' %s' "$(over "$tmp/$g.err")"
      [ -z "$peer" ] || printf ' (peer %s)' "$(over "$tmp/peer.$mode.$pack.err")"
    fi
    printf '\n'
  done
done
# One mode's peak beside another's, same binary and pack, when both ran: the
# window beside headless, and drawn in software beside drawn with the GL.
has_mode() { case " $modes " in *" $1 "*) return 0 ;; esac; return 1; }
peak_ratio() {
  has_mode "$1" && has_mode "$2" || return 0
  for pack in $packs; do
    printf '%s/%s %-15s peak %s\n' "$1" "$2" "$pack" \
      "$(ratio "$(cat "$tmp/game.$1.$pack.peak")" "$(cat "$tmp/game.$2.$pack.peak")")"
  done
}
peak_ratio window headless
peak_ratio window window-gl
# The slow frames of the window runs, as the program named them.
for f in "$tmp"/game.window*.err; do
  [ -e "$f" ] && grep '^game: slow frame' "$f" | sed "s|^game: |$(basename "$f" .err): |"
done
exit 0
