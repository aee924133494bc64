#!/usr/bin/env bash
# Launch -> Home -> play -> activity 3 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

play_activity 3
check_activity_run 3 80
# Eight steps, 10 coins each.
contains "$tmp/out" '{"key":"coin","value":80}'
[ "$(effect_count m_thermo.mp3)" -eq 50 ] || fail "fifty thermometer steps"
[ "$(effect_count m_pouring.mp3)" -eq 2 ] || fail "milk and sugar poured"
[ "$(effect_count m_juice.mp3)" -eq 3 ] || fail "three sips"
expect_shots activity3_thermometer activity3_cuff activity3_syringe activity3_blender activity3_pouring \
  activity3_juice activity3_done activity3_complete
echo ok
