#!/usr/bin/env bash
# A real LV2 host loads both plug-ins: Ardour, headless through its Lua session tool, makes a
# session, puts each plug-in on a track, finds a factory preset by its name (Ardour marks it
# as not the user's), loads it, and saves the session with the plug-in's state. Skips (exit
# 77) where Ardour is not installed.
#   ardour-host.sh BUNDLE
set -euo pipefail
bundle=$(cd "$1" && pwd)
lua=$(command -v ardour7-lua || command -v ardour8-lua || true)
if [ -z "$lua" ]; then
  echo "SKIP: no Ardour Lua session tool (the Debian package ardour)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/lv2"
ln -s "$bundle" "$work/lv2/gatewright.lv2"
cat >"$work/probe.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = create_session("$work/session", "probe", 44100)
assert(s, "no session")
for _, uri in ipairs({"urn:brightloom:gatewright", "urn:brightloom:gatewright-stereo"}) do
  local p = ARDOUR.LuaAPI.new_plugin(s, uri, ARDOUR.PluginType.LV2, "")
  if p:isnil() then
    print("MISSING " .. uri)
  else
    local plugin = p:to_insert():plugin(0)
    print("LOADED " .. uri .. " " .. plugin:name() .. " ports " .. plugin:parameter_count())
    local tracks = s:new_audio_track(1, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order,
                                     ARDOUR.TrackMode.Normal, true)
    for t in tracks:iter() do t:add_processor_by_index(p, 0, nil, true) end
    local preset = plugin:preset_by_label("Trance Gate 8ths")
    if preset then
      print("PRESET " .. uri .. " user " .. tostring(preset.user) .. " loaded " ..
            tostring(plugin:load_preset(preset)))
    end
  end
end
s:save_state("", false, false, false, false, false)
close_session()
quit()
LUA
log=$(HOME="$work/home" LV2_PATH="$work/lv2" timeout 300 "$lua" "$work/probe.lua" 2>&1) || {
  echo "$log" | tail -20
  echo "FAIL: $lua ended with an error"
  exit 1
}
grep -E '^(LOADED|PRESET|MISSING)' <<<"$log"
fail() { echo "FAIL: $*"; exit 1; }
grep -q '^LOADED urn:brightloom:gatewright Gatewright ports 60$' <<<"$log" ||
  fail "Ardour did not load Gatewright with its 60 ports"
grep -q '^LOADED urn:brightloom:gatewright-stereo Gatewright Stereo ports 62$' <<<"$log" ||
  fail "Ardour did not load Gatewright Stereo with its 62 ports"
for uri in urn:brightloom:gatewright urn:brightloom:gatewright-stereo; do
  grep -q "^PRESET $uri user false loaded true$" <<<"$log" ||
    fail "Ardour did not list and load $uri's factory preset as a factory preset"
done
states=$(grep -l 'urn:brightloom:gatewright:bank' "$work"/session/plugins/*/state*/state.ttl 2>/dev/null |
  wc -l)
[ "$states" -eq 2 ] || fail "the saved session holds $states plug-in states with the bank, not 2"
echo "PASS"
