#!/usr/bin/env bash
# A real VST 3 host loads both plug-ins: Ardour, headless, scans the bundle with its VST 3
# scanner, then through its Lua session tool makes a session, puts each plug-in on a track,
# finds the 30 programs of the program list among its factory presets by name, each at its
# place in the list, loads one, and saves the session, whose state of each plug-in is the
# component state (all programs and the bypass). Skips (exit 77) where Ardour is not
# installed.
#   ardour-host.sh BUNDLE
set -euo pipefail
source "$(dirname "$0")/../common/ardour.sh"
ardour_setup
ardour_add_vst3 "$1"
ids=(6593B87ECB6C40E2BC4FB5DCAE2FD116 EE54D49F3CDF4848B6004FAAD8812C06)
ardour_probe VST3 "${ids[@]}"
# 536 values and the bypass: the program change is the host's preset list, not a control.
grep -q "^LOADED ${ids[0]} Gatewright controls 537$" <<<"$ardour_log" ||
  fail "Ardour did not load Gatewright with its 537 controls"
grep -q "^LOADED ${ids[1]} Gatewright Stereo controls 537$" <<<"$ardour_log" ||
  fail "Ardour did not load Gatewright Stereo with its 537 controls"
for id in "${ids[@]}"; do
  grep -q "^PRESET $id user false loaded true$" <<<"$ardour_log" ||
    fail "Ardour did not list and load $id's program as a factory preset"
  # The program list whole, in its order: program N is the list's entry N - 1.
  for n in $(seq 1 30); do
    grep -q "^PROGRAM $id $n VST3-P:$id:$(printf %04d $((n - 1))) user false " <<<"$ardour_log" ||
      fail "Ardour does not show program $n of $id as the program list's entry $((n - 1))"
  done
done
# Each saved state is a preset file's bytes whose 'Comp' entry is the component state.
python3 - "$ardour_work/session/probe.ardour" <<'PY' || fail "the session does not hold both component states"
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
