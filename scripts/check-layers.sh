#!/usr/bin/env bash
# Checks the layers of the plug-in's folders (CONTRIBUTING.md, "The tree"): every
# `#include "folder/..."` of a product folder names a folder that the table below allows it,
# no product folder but platform/ includes an operating system's header, and the
# format-neutral folders name no VST 2 type, constant or key code (in comments neither). Lists every offence and
# exits 1 if there is one. Run by the test command and by ctest (test "layers").
#   check-layers.sh [ROOT]   (default: the tree this script is in)
set -uo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root" || exit 2

# folder: the folders its files may include (besides its own). Header-only engine headers
# (the value mappings, the step pattern) are shared with model/.
layers=(
  "engine:"
  "model: engine"
  "platform:"
  "controls: platform resources"
  "editor: controls model platform"
  "core: engine model platform"
  "vst: "
  "vst2: vst core editor controls engine model platform"
  "clap: core editor controls engine model platform"
  "vst3: core editor controls engine model platform"
  "lv2: core editor controls engine model platform"
  "plugin: vst2 core editor controls engine model platform"
)
# Folders that name no plug-in format: no VST 2 include, type, constant or key code.
neutral=(engine model controls editor core)
# Operating-system headers, as they are included (platform/ alone may).
os_headers='windows\.h|windowsx\.h|win[a-z0-9]*\.h|shlobj\.h|shellapi\.h|objbase\.h|mmsystem\.h|commctrl\.h|X11/|xcb/|wayland-|unistd\.h|dlfcn\.h|pthread\.h|fcntl\.h|poll\.h|sys/|mach/|mach-o/|Cocoa/|AppKit/|CoreFoundation/|Carbon/'
# What a VST 2 type, constant or key code looks like.
vst_names='\bvst::|\bAEffect\b|\bVstTimeInfo\b|\bERect\b|\baudioMaster[A-Z]|\beff[A-Z][A-Za-z]+\b|\bkVst[A-Z]|\bVKEY_|\bMODIFIER_(SHIFT|ALTERNATE|COMMAND|CONTROL)\b'

offences=0
offend() {
  echo "layers: $1"
  offences=$((offences + 1))
}

sources_of() {  # sources_of FOLDER: its C++ files, tracked or not, generated ones left out
  find "$1" -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) 2>/dev/null | sort
}

for entry in "${layers[@]}"; do
  folder=${entry%%:*}
  allowed=" $folder ${entry#*:} "
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    while IFS=: read -r line target; do
      [ -n "$target" ] || continue
      case "$allowed" in
        *" $target "*) ;;
        *) offend "$file:$line includes $target/, which $folder/ may not include" ;;
      esac
    done < <(grep -nE '^\s*#\s*include\s+"[^"/]+/' "$file" |
      sed -E 's/^([0-9]+):\s*#\s*include\s+"([^"/]+)\/.*/\1:\2/')
    if [ "$folder" != platform ]; then
      while IFS= read -r hit; do
        offend "$file:${hit%%:*} includes an operating system's header: ${hit#*:}"
      done < <(grep -nE "^\s*#\s*include\s*<($os_headers)" "$file")
    fi
  done < <(sources_of "$folder")
done

for folder in "${neutral[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r file; do
    while IFS= read -r hit; do
      offend "$file:${hit%%:*} names VST 2: ${hit#*:}"
    done < <(grep -nE "$vst_names" "$file")
  done < <(sources_of "$folder")
done

if [ "$offences" -eq 0 ]; then
  echo "layers: every product folder keeps to its layer"
else
  echo "layers: $offences offences (CONTRIBUTING.md, \"The tree\", says which folder may include which)"
  exit 1
fi
