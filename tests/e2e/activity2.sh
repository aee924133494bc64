#!/usr/bin/env bash
# Launch -> Home -> play -> activity 2 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

play_activity 2
check_activity_run 2 110
# Seven pieces of litter and four chair parts, 10 coins each.
contains "$tmp/out" '{"key":"coin","value":110}'
[ "$(effect_count m_items_drop.mp3)" -eq 7 ] || fail "seven pieces into the bin"
[ "$(effect_count m_set.mp3)" -eq 4 ] || fail "four chair parts set"
[ "$(effect_count m_coin.mp3)" -eq 11 ] || fail "eleven coin rewards expected"
expect_shots activity2_litter activity2_chair activity2_chair_done activity2_done activity2_complete
echo ok
