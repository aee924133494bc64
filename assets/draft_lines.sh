#!/usr/bin/env bash
# Prints draft manifest lines for the asset names quoted in game sources that
# assets/manifest.txt does not list yet, ready to paste under a new scene's
# "## <scene>" header. Images come out at 100 x 100 in grey: give each one the
# size its scene's layout needs. Names built at run time ("p1_mud_" + i + ".png")
# cannot be found this way; list them by hand.
#
#   assets/draft_lines.sh [source files...]    (default: every file under game/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
manifest="$root/assets/manifest.txt"
if [ "$#" -eq 0 ]; then
  mapfile -t files < <(find "$root/game" -name '*.cpp' -o -name '*.h')
else
  files=("$@")
fi
[ "${#files[@]}" -gt 0 ] || exit 0
# The second word of each line; a quoted name keeps its blanks.
listed="$(sed -nE '/^[[:space:]]*#/d; s/^[[:space:]]*[a-z]+[[:space:]]+("([^"]+)"|([^[:space:]]+)).*/\2\3/p' "$manifest")"
grep -ohE '"[A-Za-z0-9_][A-Za-z0-9_ ()-]*\.(png|PNG|jpg|mp3|wav|plist|ttf|otf)"' "${files[@]}" | tr -d '"' | sort -u |
while IFS= read -r name; do
  grep -qxF "$name" <<<"$listed" && continue
  case "$name" in
    *" "*.png|*" "*.PNG|*" "*.jpg) echo "image \"$name\" 100 100 #c0c0c0" ;;
    *.png|*.PNG|*.jpg) echo "image $name 100 100 #c0c0c0" ;;
    *.ttf|*.otf)       echo "font $name" ;;
    *.plist)           echo "particles $name sparkle" ;;
    *" "*.mp3|*" "*.wav) echo "sound \"$name\"" ;;
    *.mp3|*.wav)       echo "sound $name" ;;
  esac
done
