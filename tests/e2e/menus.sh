#!/usr/bin/env bash
# Launch -> splash -> Home -> play -> activity 3 chosen -> loading -> activity 3.
# Checks the scene on top at each stage, the stored choice and the host
# messages of the menus in their order.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

# Game times: Home is created at 1.0 s and its play button grows from 6.9 s;
# the play animation and fade bring the selection at 10.0 s, whose button 3 is
# full size at 12.5 s; the loading scene follows a second after the tap.
run_script "wait 0.5
dump $tmp/splash.json
wait 7.0
dump $tmp/home.json
tap 580 270
wait 3.5
dump $tmp/selection.json
wait 1.1
tap 248 280
wait 1.8
dump $tmp/loading.json
setting character
wait 7.6
dump $tmp/activity.json" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log"
expect_status 0

for stage in splash:SplashScene home:Home selection:Selection1 loading:ProgressClassScene activity:Play3; do
  file=$tmp/${stage%%:*}.json want=${stage#*:}
  [ "$(top_class "$file")" = "$want" ] || fail "${stage%%:*}: $(top_class "$file") on top, wanted $want"
done
grep -q '"scenes":\[{"class":"Play3"' "$tmp/activity.json" || fail "more than one scene under activity 3"
grep -q '"fading":false' "$tmp/activity.json" || fail "still fading into activity 3"
contains "$tmp/out" '{"key":"character","value":2}'

grep -o '"calling_method_name":"[^"]*"' "$tmp/host.log" | cut -d'"' -f4 >"$tmp/names"
# The activity asks the host to get its end-of-activity advert ready.
[ "$(tr '\n' ' ' <"$tmp/names")" = "showAppLink cacheSlot2 showSlot2 cacheSlot3 " ] ||
  fail "host messages: $(tr '\n' ' ' <"$tmp/names")"

# The selection's voice-over and the click of the chosen button were heard.
contains "$tmp/audio.log" " effect m_selection.mp3"
contains "$tmp/audio.log" " effect m_play.mp3"
echo ok
