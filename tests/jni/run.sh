#!/usr/bin/env bash
# Runs the Java test host under -Xcheck:jni; any warning of the checks fails it.
# Usage: run.sh JAVA CLASSPATH LIBGAME LIBGAMETEST ASSET_DIR ACTIVITY4_SCRIPT MODE
set -euo pipefail
java=$1 classpath=$2
shift 2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# Under the sanitizers their runtime goes first, and the Java VM's own use of
# faults and its memory that lives to the end are not reported.
preload=()
if [ -n "${GAME_PRELOAD:-}" ]; then
  preload=(env "LD_PRELOAD=$GAME_PRELOAD" "ASAN_OPTIONS=handle_segv=0:allow_user_segv_handler=1:detect_leaks=0")
fi
set +e
"${preload[@]}" "$java" -Xcheck:jni -cp "$classpath" jnitest.Host "$@" "$tmp" >"$tmp/out" 2>&1
status=$?
set -e
cat "$tmp/out"
if grep -q 'WARNING' "$tmp/out"; then
  echo "FAIL: -Xcheck:jni reported warnings" >&2
  exit 1
fi
exit $status
