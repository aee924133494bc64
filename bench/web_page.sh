#!/usr/bin/env bash
# The web page's figures beside the desktop program's, in one run:
# - download size of the page with the plain pack: game.wasm, game.js,
#   game.data (and the page's own files), raw, gzip and brotli;
# - time from opening the page (a fresh profile, served from 127.0.0.1) to the
#   game's first frame and to Home's first frame, in headless chromium;
# - work per frame (mean, p99, max, frames over 16.7 ms and over 50 ms) over
#   the autoplay's route, seed 1, in real time (one game step per animation
#   frame) in the page at CPU throttle 1x and 4x (chromium's
#   Emulation.setCPUThrottlingRate), and in the desktop program's window
#   under Xvfb (the same route, same seed).
# The route is 635 s of game time: the run takes about 22 minutes.
# Usage: bench/web_page.sh [WEB_BUILD_DIR [DESKTOP_GAME]]   (ROUTE=0 skips the route)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web=$(realpath "${1:-$root/build-web}")
game=$(realpath "${2:-$root/build-release/bin/game}")
pack=$(dirname "$(dirname "$game")")/assets/pack
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

echo "download size (bytes; the build's own gzip and brotli copies):"
total=0 totalz=0 totalb=0
for f in index.html host.js standin.js packlinks.js icon-192.png icon-512.png manifest.webmanifest sw.js game.js game.wasm game.data; do
  raw=$(stat -c %s "$web/site/$f")
  z=$(stat -c %s "$web/site/$f.gz")
  b=$(stat -c %s "$web/site/$f.br")
  total=$((total + raw)) totalz=$((totalz + z)) totalb=$((totalb + b))
  printf '  %-20s %10d raw %10d gzip %10d brotli\n' "$f" "$raw" "$z" "$b"
done
printf '  %-20s %10d raw %10d gzip %10d brotli\n' "all" "$total" "$totalz" "$totalb"

if [ "${ROUTE:-1}" != 0 ]; then
  (export SDL_AUDIODRIVER=dummy; unset SDL_VIDEODRIVER
   xvfb-run -a -s "-screen 0 1280x800x24" "$game" --assets "$pack" --settings "$tmp/settings.db" \
     --autoplay --seed 1 >/dev/null 2>"$tmp/desktop.err") &
  desktop=$!
fi
/usr/bin/python3 "$root/bench/web_page.py" "$web/site" "${ROUTE:-1}"
if [ "${ROUTE:-1}" != 0 ]; then
  wait $desktop
  /usr/bin/python3 "$root/bench/web_page.py" --summary "desktop window (Xvfb), autoplay route" <"$tmp/desktop.err"
fi
