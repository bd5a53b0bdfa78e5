#!/usr/bin/env bash
# Renders one song through gatewright.so with the native tool and through Gatewright.dll
# with the Windows tool under Wine, and compares the two output files byte for byte.
# Usage: linux_windows_identity.sh NATIVE_BUILD WINDOWS_BUILD. Exit 77 (skipped) when the
# native build has no tool yet.
set -uo pipefail
native=$1
windows=$2
if [ ! -x "$native/gatewright-render" ] || [ ! -f "$native/gatewright.so" ]; then
  echo "skipped: no native gatewright-render in $native (build it first, or set GATEWRIGHT_NATIVE_BUILD)"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Every sound parameter and step is given, so the result does not depend on which default
# bank each plug-in found; the song has a negative start, a loop, a tempo change and a stop.
song=(--bpm 132 --start -2 --loop 4,12 --tempo-at 8=100 --stop-at 14,0.3 --bits 24 --quiet
      --param Attack=1 --param Release=0.3 --param Smooth=0.4 --param Factor=0.2727
      --param Shuffle=0.35 --param Cutoff=0.6 --param Rez=0.7 --param Filter=0.5)
for step in $(seq 32 79); do song+=(--param "$step=0.$(( (step * 37) % 10 ))"); done

"$native/gatewright-render" --synth-pad "$work/pad.wav" || exit 1
"$native/gatewright-render" "${song[@]}" "$work/pad.wav" "$work/linux.wav" 2>/dev/null || { echo "native render failed"; exit 1; }
# Without a display, the plug-in's load-error box (when no bank is installed) answers at once.
env -u DISPLAY wine "$windows/gatewright-render.exe" "${song[@]}" "$(winepath -w "$work/pad.wav" 2>/dev/null)" \
  "$(winepath -w "$work/windows.wav" 2>/dev/null)" </dev/null 2>/dev/null || { echo "Windows render failed"; exit 1; }
if cmp "$work/linux.wav" "$work/windows.wav"; then
  echo "identical: $(stat -c %s "$work/linux.wav") bytes"
else
  echo "the Linux and Windows renders differ"
  exit 1
fi
