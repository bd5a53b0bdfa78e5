#!/usr/bin/env bash
# A real host's scanner over Gatewright.clap: Qtractor's plug-in scanner (Debian's qtractor
# package) must find both plug-ins, with their audio ports and their 536 parameters.
# Usage: qtractor_scan.sh BUILD_FOLDER. Exit 77 (skipped) without the scanner.
set -uo pipefail
clap="$1/Gatewright.clap"
scanner=$(dpkg -L qtractor 2>/dev/null | grep '/qtractor_plugin_scan$' | head -n1)
if [ -z "$scanner" ] || [ ! -x "$scanner" ]; then
  echo "skipped: no qtractor_plugin_scan (bash scripts/install-deps.sh installs qtractor)"
  exit 77
fi
out=$(echo "CLAP:$clap" | timeout 60 "$scanner" 2>/dev/null)
echo "$out"
# Name | audio in:out | MIDI in:out | parameters in:out | flags | file | index | id.
fail=0
grep -q "^CLAP|Gatewright|1:1|0:0|536:0|GUI,EXT,RT|$clap|0|" <<<"$out" || { echo "mono plug-in not found as expected"; fail=1; }
grep -q "^CLAP|Gatewright Stereo|2:2|0:0|536:0|GUI,EXT,RT|$clap|1|" <<<"$out" || { echo "stereo plug-in not found as expected"; fail=1; }
[ "$(grep -c '^CLAP|' <<<"$out")" -eq 2 ] || { echo "not exactly two plug-ins"; fail=1; }
exit $fail
