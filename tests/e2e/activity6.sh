#!/usr/bin/env bash
# Launch -> Home -> play -> activity 6 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

play_activity 6
check_activity_run 6 80
# Four pocket items, 20 coins each; the free items cost nothing.
contains "$tmp/out" '{"key":"coin","value":80}'
[ "$(effect_count m_coin.mp3)" -eq 4 ] || fail "four coin rewards expected"
expect_shots activity6_pockets activity6_pockets_done activity6_phone activity6_catalogue activity6_done \
  activity6_complete
echo ok
