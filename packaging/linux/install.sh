#!/bin/sh
# Installs Gatewright from this unpacked tarball into a folder that VST 2 hosts scan:
# ~/.vst/gatewright, or the folder given. Copies the plug-ins and their factory bank, and
# uninstall.sh, which removes exactly these files again.
# Usage: ./install.sh [FOLDER]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -gt 1 ]; then
  echo "usage: $0 [FOLDER]" >&2
  exit 1
fi
if [ $# -eq 1 ]; then
  dest=$1
elif [ -n "${HOME:-}" ]; then
  dest=$HOME/.vst/gatewright
else
  echo "install.sh: HOME is not set; name the folder: $0 FOLDER" >&2
  exit 1
fi
manifest=.gatewright-files

mkdir -p "$dest"
files=""
for file in "$here"/*.so "$here/BLM-Gatewright-default.fxb" "$here/uninstall.sh"; do
  [ -f "$file" ] || { echo "install.sh: $file is missing from the package" >&2; exit 1; }
  name=$(basename "$file")
  # Copied beside its place and renamed into it: a host that has the old plug-in loaded
  # keeps its file until it lets go.
  cp "$file" "$dest/.$name.new"
  mv -f "$dest/.$name.new" "$dest/$name"
  files="$files$name
"
done
# Over an earlier installation the list keeps its entries, so that uninstall.sh also removes
# a file that this version no longer has.
if [ -f "$dest/$manifest" ]; then
  files="$files$(cat "$dest/$manifest")
"
fi
printf '%s' "$files" | sort -u | grep -v '^$' >"$dest/.$manifest.new"
mv -f "$dest/.$manifest.new" "$dest/$manifest"
echo "Gatewright installed in $dest; let your host rescan its plug-ins."
echo "To remove it: $dest/uninstall.sh"
