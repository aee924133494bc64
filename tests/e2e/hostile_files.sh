#!/usr/bin/env bash
# The store and the logs must be regular files or new ones: anything else
# (a pipe, a device, a link to either or to nothing) stops the program at once
# with one line naming it and status 2, and opens nothing. A log that cannot
# be written (a full disk) says so once and the run ends with status 2.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

printf 'wait 3\nsetting coin\n' >"$tmp/script.txt"
mkfifo "$tmp/fifo"
ln -s "$tmp/fifo" "$tmp/link-to-fifo"
ln -s /dev/null "$tmp/link-to-null"
ln -s "$tmp/nothing/here" "$tmp/dangling"
kinds=("fifo:is a FIFO" "link-to-fifo:links to a FIFO" "link-to-null:links to a character device"
       "dangling:is a link to nothing")
# A block device node of its own, where it may be made (as root): nothing is behind it.
if mknod "$tmp/disk" b 7 200 2>/dev/null; then
  ln -s "$tmp/disk" "$tmp/link-to-disk"
  kinds+=("link-to-disk:links to a block device")
fi

for option in --settings --host-log --audio-log; do
  for kind in "${kinds[@]}"; do
    name=${kind%%:*} says=${kind#*:}
    args=(--settings "$tmp/settings.db")
    [ "$option" = --settings ] && args=()
    set +e
    timeout "$hang_guard" "$game" --headless --assets "$assets" --script "$tmp/script.txt" "${args[@]}" \
      "$option" "$tmp/$name" >"$tmp/out" 2>"$tmp/err"
    status=$?
    set -e
    [ "$status" -ne 124 ] || fail "$option $name: the program hung"
    expect_status 2
    contains "$tmp/err" "$tmp/$name"
    contains "$tmp/err" "$says"
    [ "$(wc -l <"$tmp/err")" -eq 1 ] || fail "$option $name: more than one line: $(cat "$tmp/err")"
    for side in "" -wal -shm -journal; do
      [ -e "$tmp/nothing/here$side" ] && fail "$option $name: made $tmp/nothing/here$side"
      [ "$option" = --settings ] && [ -e "$tmp/$name$side" ] && [ -n "$side" ] && fail "$option $name: made $name$side"
    done
    [ -p "$tmp/fifo" ] || fail "$option $name: the FIFO was replaced"
    [ ! -e "$tmp/disk" ] || [ -b "$tmp/disk" ] || fail "$option $name: the device node was replaced"
  done
done

# A log on a disk that takes nothing more (a file size limit of 0 here; the
# program's output goes through a pipe, which the limit does not touch).
for option in --host-log --audio-log; do
  rm -f "$tmp/full.log"
  set +e
  (trap '' XFSZ; ulimit -f 0
   exec "$game" --headless --assets "$assets" --settings "$tmp/settings.db" --script "$tmp/script.txt" \
     "$option" "$tmp/full.log" 2>&1) | cat >"$tmp/err"
  status=${PIPESTATUS[0]}
  set -e
  expect_status 2
  [ "$(grep -c "failed (File too large); its later lines are lost" "$tmp/err")" -eq 1 ] ||
    fail "$option: the failed write is not reported once: $(cat "$tmp/err")"
  contains "$tmp/err" "$tmp/full.log"
  contains "$tmp/err" '{"key":"coin","value":null}'
done
echo ok
