#!/usr/bin/env bash
# A real VST 3 host loads both plug-ins: Ardour, headless, scans the bundle with its VST 3
# scanner, then through its Lua session tool makes a session, puts each plug-in on a track,
# finds a program of the program list among its factory presets by name, loads it, and saves
# the session, whose state of each plug-in is the component state (all programs and the
# bypass). Skips (exit 77) where Ardour is not installed.
#   ardour-host.sh BUNDLE
set -euo pipefail
bundle=$(cd "$1" && pwd)
lua=$(command -v ardour7-lua || command -v ardour8-lua || true)
scanner=$(ls /usr/lib/ardour*/ardour-vst3-scanner 2>/dev/null | head -n 1 || true)
if [ -z "$lua" ] || [ -z "$scanner" ]; then
  echo "SKIP: no Ardour Lua session tool or VST 3 scanner (the Debian package ardour)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/home" "$work/vst3"
cp -R "$bundle" "$work/vst3/Gatewright.vst3"
# Ardour trusts its scan cache only when the plug-in is older than the cache by whole seconds.
touch -d '-10 seconds' "$work/vst3/Gatewright.vst3/Contents"/*/*.so
HOME="$work/home" LD_LIBRARY_PATH="$(dirname "$scanner")" timeout 120 "$scanner" -f \
  "$work/vst3/Gatewright.vst3" >"$work/scan.log" 2>&1 || {
  tail -20 "$work/scan.log"
  echo "FAIL: Ardour's VST 3 scanner failed"
  exit 1
}
ids=(6593B87ECB6C40E2BC4FB5DCAE2FD116 EE54D49F3CDF4848B6004FAAD8812C06)
cat >"$work/probe.lua" <<LUA
AudioEngine:set_backend("None (Dummy)", "", "")
AudioEngine:start(false)
local s = create_session("$work/session", "probe", 44100)
assert(s, "no session")
for _, uid in ipairs({"${ids[0]}", "${ids[1]}"}) do
  local p = ARDOUR.LuaAPI.new_plugin(s, uid, ARDOUR.PluginType.VST3, "")
  if p:isnil() then
    print("MISSING " .. uid)
  else
    local plugin = p:to_insert():plugin(0)
    print("LOADED " .. uid .. " " .. plugin:name() .. " params " .. plugin:parameter_count())
    local tracks = s:new_audio_track(1, 2, nil, 1, "t", ARDOUR.PresentationInfo.max_order,
                                     ARDOUR.TrackMode.Normal, true)
    for t in tracks:iter() do t:add_processor_by_index(p, 0, nil, true) end
    local preset = plugin:preset_by_label("Trance Gate 8ths")
    if preset then
      print("PRESET " .. uid .. " user " .. tostring(preset.user) .. " loaded " ..
            tostring(plugin:load_preset(preset)))
    end
  end
end
s:save_state("", false, false, false, false, false)
close_session()
quit()
LUA
log=$(HOME="$work/home" VST3_PATH="$work/vst3" timeout 300 "$lua" "$work/probe.lua" 2>&1) || {
  echo "$log" | tail -20
  echo "FAIL: $lua ended with an error"
  exit 1
}
grep -E '^(LOADED|PRESET|MISSING)' <<<"$log"
fail() { echo "FAIL: $*"; exit 1; }
# 536 values and the bypass: the program change is the host's preset list, not a control.
grep -q "^LOADED ${ids[0]} Gatewright params 537$" <<<"$log" ||
  fail "Ardour did not load Gatewright with its 537 controls"
grep -q "^LOADED ${ids[1]} Gatewright Stereo params 537$" <<<"$log" ||
  fail "Ardour did not load Gatewright Stereo with its 537 controls"
for id in "${ids[@]}"; do
  grep -q "^PRESET $id user false loaded true$" <<<"$log" ||
    fail "Ardour did not list and load $id's program as a factory preset"
done
# Each saved state is a preset file's bytes whose 'Comp' entry is the component state.
python3 - "$work/session/probe.ardour" <<'PY' || fail "the session does not hold both component states"
import base64, re, struct, sys
text = open(sys.argv[1]).read()
states = 0
for blob in re.findall(r"<chunk[^>]*>\s*([A-Za-z0-9+/=\s]+)</chunk>", text):
    data = base64.b64decode("".join(blob.split()))
    if data[:4] != b"VST3":
        continue
    listAt = struct.unpack_from("<q", data, 40)[0]
    count = struct.unpack_from("<i", data, listAt + 4)[0]
    for k in range(count):
        tag, offset, size = struct.unpack_from("<4sqq", data, listAt + 8 + 20 * k)
        if tag == b"Comp" and size == 69048 + 8 and data[offset:offset + 4] == b"CcnK":
            states += 1
sys.exit(0 if states == 2 else 1)
PY
echo "PASS"
