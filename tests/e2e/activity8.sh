#!/usr/bin/env bash
# Launch -> Home -> play -> activity 8 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

play_activity 8 heighestLevel
check_activity_run 8 110
# Eleven plates, 10 coins each.
contains "$tmp/out" '{"key":"coin","value":110}'
contains "$tmp/out" '{"key":"heighestLevel","value":null}'
[ "$(effect_count m_coin.mp3)" -eq 11 ] || fail "eleven coin rewards expected"
expect_shots activity8_clean activity8_done activity8_complete
echo ok
