#!/usr/bin/env bash
# The layer check finds what it is there to find: in a small tree of its own, a forbidden
# include, an operating system's header outside platform/ and a VST 2 name in a neutral
# folder are each reported, with their file and line; the allowed ones are not.
set -uo pipefail
check=$(cd "$(dirname "$0")/../.." && pwd)/scripts/check-layers.sh
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree"/{engine,model,core,editor,platform,vst2}
printf '#include "engine/Lanes.h"\n#include <cmath>\n' >"$tree/engine/Fine.h"
printf '#include "model/Parameters.h"\n#include "engine/FilterType.h"\n' >"$tree/model/Fine.h"
printf '#include <windows.h>\n#include <X11/Xlib.h>\n' >"$tree/platform/Window.cpp"
printf '#include "vst2/GateEffect.h"\n#include "vst/vst2.h"\n' >"$tree/vst2/Glue.cpp"
printf '#include "core/GateCore.h"\n#include "vst/vst2.h"\n' >"$tree/core/Bad.cpp"
printf '#include "model/EditedEffect.h"\n\n#include <unistd.h>\n' >"$tree/editor/Bad.cpp"
printf 'int x = 0;\nconst vst::VstTimeInfo* info = nullptr;\n' >"$tree/core/Names.h"

output=$(bash "$check" "$tree")
status=$?
expected=(
  "layers: core/Bad.cpp:2 includes vst/, which core/ may not include"
  "layers: editor/Bad.cpp:3 includes an operating system's header: #include <unistd.h>"
  "layers: core/Names.h:2 names VST 2: const vst::VstTimeInfo* info = nullptr;"
  "layers: 3 offences"
)
failed=0
[ "$status" -eq 1 ] || { echo "exit status $status, not 1"; failed=1; }
for line in "${expected[@]}"; do
  grep -qF "$line" <<<"$output" || { echo "missing: $line"; failed=1; }
done
[ "$(grep -c '^layers: .*:[0-9]' <<<"$output")" -eq 3 ] || { echo "other offences reported"; failed=1; }

# A tree that keeps its layers passes.
rm "$tree/core/Bad.cpp" "$tree/editor/Bad.cpp" "$tree/core/Names.h"
bash "$check" "$tree" >/dev/null || { echo "a clean tree fails"; failed=1; }
[ "$failed" -eq 0 ] && echo "check-layers finds each kind of offence" || { echo "$output"; exit 1; }
