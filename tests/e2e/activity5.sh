#!/usr/bin/env bash
# Launch -> Home -> play -> activity 5 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way, the sounds of the wash and a
# screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"
play_activity 5
check_activity_run 5 90
# Seven steps and two drops, 10 coins each.
contains "$tmp/out" '{"key":"coin","value":90}'
# One tick counter spaces the sounds of all steps: three shower pick-ups and
# 83 ticks of the spray; 57 of the brushings and 5 of the drying.
[ "$(effect_count m_shower.mp3)" -eq 86 ] || fail "shower sounds: $(effect_count m_shower.mp3)"
[ "$(effect_count m_towel.mp3)" -eq 62 ] || fail "brushing and drying sounds: $(effect_count m_towel.mp3)"
[ "$(effect_count m_pouring.mp3)" -eq 2 ] || fail "shampoo and conditioner poured"
[ "$(effect_count m_done.mp3)" -eq 1 ] || fail "the arrow's sound"
expect_shots activity5 activity5_shower activity5_pouring activity5_shampoo activity5_drops activity5_done \
  activity5_complete
echo ok
