#!/usr/bin/env bash
# --record-scene-images without the autoplay: the table of what each scene's
# first frame asks for is written and the program ends with status 0,
# playing nothing.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

set +e
"$game" --assets "$assets" --settings "$tmp/settings.db" --record-scene-images "$tmp/table.txt" \
  >"$tmp/out" 2>"$tmp/err"
status=$?
set -e
expect_status 0
for scene in Home Selection1 Play1 Play8 miniSelection miniPlay7; do
  grep -q "^$scene	" "$tmp/table.txt" || fail "the table has no line of $scene"
done
lacks "$tmp/err" "autoplay"

echo "scene_table: ok"
