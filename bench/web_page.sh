#!/usr/bin/env bash
# The web page's figures beside the desktop program's, in one run:
# - download size of the page with the plain pack: game.wasm, game.js,
#   game.data (and the page's own files), raw and gzip -9;
# - time from opening the page (a fresh profile, served from 127.0.0.1) to the
#   game's first frame and to Home's first frame, in headless chromium;
# - work per frame (mean, p99, max) over the autoplay's route, seed 1, in real
#   time (one game step per animation frame) in the page, and in the desktop
#   program's window under Xvfb (the same route, same seed).
# The route is 635 s of game time: the run takes about 11 minutes (both at once).
# Usage: bench/web_page.sh [WEB_BUILD_DIR [DESKTOP_GAME]]   (ROUTE=0 skips the route)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$(realpath "${1:-$root/build-web}")
game=$(realpath "${2:-$root/build-release/bin/game}")
pack=$(dirname "$(dirname "$game")")/assets/pack
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "download size (bytes):"
total=0 totalz=0
for f in index.html host.js standin.js game.js game.wasm game.data; do
  raw=$(stat -c %s "$web/site/$f")
  z=$(gzip -9 -c "$web/site/$f" | wc -c)
  total=$((total + raw)) totalz=$((totalz + z))
  printf '  %-12s %10d raw %10d gzip\n' "$f" "$raw" "$z"
done
printf '  %-12s %10d raw %10d gzip\n' "all" "$total" "$totalz"

if [ "${ROUTE:-1}" != 0 ]; then
  (export SDL_AUDIODRIVER=dummy; unset SDL_VIDEODRIVER
   xvfb-run -a -s "-screen 0 1280x800x24" "$game" --assets "$pack" --settings "$tmp/settings.db" \
     --autoplay --seed 1 >/dev/null 2>"$tmp/desktop.err") &
  desktop=$!
fi
/usr/bin/python3 "$root/bench/web_page.py" "$web/site" "${ROUTE:-1}"
if [ "${ROUTE:-1}" != 0 ]; then
  wait $desktop
  grep '^game: .*work per frame' "$tmp/desktop.err" | sed 's/^game: /desktop window (Xvfb), autoplay route: /'
fi
