#!/usr/bin/env bash
# Launch -> Home -> play -> activity 7 played through by hand -> next arrow ->
# completion popup -> "next" -> activity selection. Checks the coins, the host
# messages in order, the scenes on the way and a screenshot of each stage.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

play_activity 7 heighestLevel
check_activity_run 7 0
# The party pays nothing itself; the first bib marks the level.
contains "$tmp/out" '{"key":"coin","value":null}'
contains "$tmp/out" '{"key":"heighestLevel","value":1}'
[ "$(effect_count m_pouring.mp3)" -eq 2 ] || fail "milk and sugar poured"
contains "$tmp/audio.log" " effect m_mixer.mp3"
expect_shots activity7_balloon activity7_blender activity7_mixing activity7_bibs activity7_done activity7_complete
echo ok
