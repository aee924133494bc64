#!/usr/bin/env bash
# Screenshots of the current frame: full design-size PNG files.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

run_script "wait 0.2
shot splash
wait 3
shot home" --shots "$tmp/shots"
expect_status 0
for name in splash home; do
  f="$tmp/shots/$name.png"
  [ -s "$f" ] || fail "$f missing"
  [ "$(head -c 8 "$f" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "$f is not a PNG"
  # IHDR width and height, big-endian, at bytes 16..23.
  [ "$(od -An -tu1 -j16 -N8 "$f" | tr -s ' ' | sed 's/^ //')" = "0 0 4 72 0 0 2 128" ] ||
    fail "$f is not 1096 x 640"
done
cmp -s "$tmp/shots/splash.png" "$tmp/shots/home.png" && fail "splash and home look the same"
echo ok
