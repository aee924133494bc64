#!/usr/bin/env bash
# Launch through the splash to Home: host messages, music, scene stack, settings.
set -euo pipefail
source "$(dirname "$0")/lib/common.bash" "$@"

run_script "# splash, fade, Home
wait 0.5
dump $tmp/splash.json
wait 0.7
dump $tmp/fade.json
wait 1.3
dump $tmp/home.json
dump -
setting coin
setting no_such_key" --host-log "$tmp/host.log" --audio-log "$tmp/audio.log"
expect_status 0

[ "$(top_class "$tmp/splash.json")" = SplashScene ] || fail "splash not first: $(top_class "$tmp/splash.json")"
[ "$(top_class "$tmp/home.json")" = Home ] || fail "Home not on top after 2.5 s"
grep -q '"scenes":\[{"class":"Home","root":{"kind":"layer"' "$tmp/home.json" || fail "one Home layer expected"
# During the fade the splash is listed as leaving, under Home.
grep -q '"scenes":\[{"class":"SplashScene","leaving":true,.*"class":"Home","root"' "$tmp/fade.json" ||
  fail "the fade's dump: $(head -c 200 "$tmp/fade.json")"

# Standard output: the dump and the two setting lines, one JSON text each.
[ "$(wc -l <"$tmp/out")" -eq 3 ] || fail "three answer lines expected: $(cat "$tmp/out")"
head -1 "$tmp/out" | grep -q '^{"scenes":\[' || fail "dump - not on standard output"
sed -n 2p "$tmp/out" | grep -Eq '^\{"key":"coin","value":(null|-?[0-9]+)\}$' || fail "coin line: $(sed -n 2p "$tmp/out")"
[ "$(sed -n 3p "$tmp/out")" = '{"key":"no_such_key","value":null}' ] || fail "absent key not null"

# Home asks the host for its promotion once, in the bridge envelope.
contains "$tmp/host.log" '{"calling_method_name":"showAppLink","calling_method_params":{"type":"ads"}}'
[ "$(grep -c showAppLink "$tmp/host.log")" -eq 1 ] || fail "showAppLink sent more than once"

# Home starts its looping music when it is created, after the 1 s splash hold.
grep -Eq '^1\.0[0-9]{2} music-loop m_bg\.mp3$' "$tmp/audio.log" || fail "music: $(cat "$tmp/audio.log")"
[ "$(grep -c 'music-loop m_bg.mp3' "$tmp/audio.log")" -eq 1 ] || fail "Home music started twice"
lacks "$tmp/err" "missing asset"

# Without the asset files play goes on, and the missing names are listed at exit.
mkdir "$tmp/empty"
run_script "wait 2.5
dump -" --assets "$tmp/empty"
expect_status 0
contains "$tmp/out" '"class":"Home"'
contains "$tmp/err" "missing assets:"
grep -qx '  Splash.png' "$tmp/err" || fail "Splash.png not listed as missing"
grep -qx '  m_bg.mp3' "$tmp/err" || fail "Home's music not listed as missing"
grep -qx 'missing sound: m_bg.mp3' "$tmp/err" || fail "no log line for the missing music"
echo ok
