#!/usr/bin/env bash
# A real LV2 host loads both plug-ins: Ardour, headless through its Lua session tool, makes a
# session, puts each plug-in on a track, finds the 30 factory programs among its presets by
# name (Ardour marks them as not the user's), loads one, and saves the session with the
# plug-in's state. Skips (exit 77) where Ardour is not installed.
#   ardour-host.sh BUNDLE
set -euo pipefail
source "$(dirname "$0")/../common/ardour.sh"
ardour_setup
ardour_add_lv2 "$1"
uris=(urn:brightloom:gatewright urn:brightloom:gatewright-stereo)
ardour_probe LV2 "${uris[@]}"
grep -q "^LOADED ${uris[0]} Gatewright controls 60$" <<<"$ardour_log" ||
  fail "Ardour did not load Gatewright with its 60 ports"
grep -q "^LOADED ${uris[1]} Gatewright Stereo controls 62$" <<<"$ardour_log" ||
  fail "Ardour did not load Gatewright Stereo with its 62 ports"
for uri in "${uris[@]}"; do
  grep -q "^PRESET $uri user false loaded true$" <<<"$ardour_log" ||
    fail "Ardour did not list and load $uri's factory preset as a factory preset"
  for n in $(seq 1 30); do
    grep -q "^PROGRAM $uri $n [^ ]* user false " <<<"$ardour_log" ||
      fail "Ardour does not show program $n of $uri as a factory preset"
  done
done
states=$({ grep -l 'urn:brightloom:gatewright:bank' "$ardour_work"/session/plugins/*/state*/state.ttl \
  2>/dev/null || true; } | wc -l)
if [ "$states" -ne 2 ]; then
  find "$ardour_work/session/plugins" -type f 2>/dev/null || true
  fail "the saved session holds $states plug-in states with the bank, not 2"
fi
echo "PASS"
