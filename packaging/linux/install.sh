#!/bin/sh
# Installs Gatewright from this unpacked tarball into a folder that VST 2 hosts scan:
# ~/.vst/gatewright, or the folder given. Copies the plug-ins, their factory bank, the
# renderer gatewright-render, the user's guide and uninstall.sh (which removes exactly these
# again), and links gatewright-render into ~/.local/bin, so that it runs by its name and
# finds the plug-ins beside itself. The LV2 bundle goes where LV2 hosts look in a home:
# ~/.lv2/gatewright.lv2, the CLAP file where CLAP hosts look in a home: ~/.clap, and the VST 3 bundle
# where VST 3 hosts look: ~/.vst3/Gatewright.vst3.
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
link_record=.gatewright-link
lv2_record=.gatewright-lv2
clap_record=.gatewright-clap
vst3_record=.gatewright-vst3

# Every file is checked before anything is copied.
for file in "$here"/*.so "$here/BLM-Gatewright-default.fxb" "$here/gatewright-render" \
  "$here/gatewright-guide.html" "$here/uninstall.sh"; do
  [ -f "$file" ] || { echo "install.sh: $file is missing from the package" >&2; exit 1; }
done
mkdir -p "$dest"
dest=$(cd "$dest" && pwd)
files=""
for file in "$here"/*.so "$here/BLM-Gatewright-default.fxb" "$here/gatewright-render" \
  "$here/gatewright-guide.html" "$here/uninstall.sh"; do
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

# The LV2 bundle, whole: made beside its place and swapped in.
if [ -d "$here/gatewright.lv2" ] && [ -n "${HOME:-}" ]; then
  lv2=$HOME/.lv2
  mkdir -p "$lv2"
  rm -rf "$lv2/.gatewright.lv2.new"
  cp -R "$here/gatewright.lv2" "$lv2/.gatewright.lv2.new"
  rm -rf "$lv2/gatewright.lv2"
  mv "$lv2/.gatewright.lv2.new" "$lv2/gatewright.lv2"
  # The bundle and its files, for uninstall.sh.
  { printf '%s\n' "$lv2/gatewright.lv2"; (cd "$lv2/gatewright.lv2" && ls -1); } >"$dest/$lv2_record"
  echo "The LV2 plug-ins are in $lv2/gatewright.lv2."
fi

# The CLAP file: copied beside its place and renamed into it.
if [ -f "$here/Gatewright.clap" ] && [ -n "${HOME:-}" ]; then
  clap=$HOME/.clap
  mkdir -p "$clap"
  cp "$here/Gatewright.clap" "$clap/.Gatewright.clap.new"
  mv -f "$clap/.Gatewright.clap.new" "$clap/Gatewright.clap"
  printf '%s\n' "$clap/Gatewright.clap" >"$dest/$clap_record"
  echo "The CLAP plug-ins are in $clap/Gatewright.clap."
fi

# The VST 3 bundle, whole, the same way; its files (paths inside it) for uninstall.sh.
if [ -d "$here/Gatewright.vst3" ] && [ -n "${HOME:-}" ]; then
  vst3=$HOME/.vst3
  mkdir -p "$vst3"
  rm -rf "$vst3/.Gatewright.vst3.new"
  cp -R "$here/Gatewright.vst3" "$vst3/.Gatewright.vst3.new"
  rm -rf "$vst3/Gatewright.vst3"
  mv "$vst3/.Gatewright.vst3.new" "$vst3/Gatewright.vst3"
  { printf '%s\n' "$vst3/Gatewright.vst3"; (cd "$vst3/Gatewright.vst3" && find . -type f); } \
    >"$dest/$vst3_record"
  echo "The VST 3 plug-ins are in $vst3/Gatewright.vst3."
fi

# The renderer by its name: a link in ~/.local/bin, never in place of a file of the user's.
if [ -n "${HOME:-}" ]; then
  bin=$HOME/.local/bin
  if [ -e "$bin/gatewright-render" ] && [ ! -L "$bin/gatewright-render" ]; then
    echo "install.sh: $bin/gatewright-render is a file of yours; it stays, run $dest/gatewright-render"
  else
    mkdir -p "$bin"
    ln -sfn "$dest/gatewright-render" "$bin/gatewright-render"
    printf '%s\n' "$bin/gatewright-render" >"$dest/$link_record"
    echo "gatewright-render is linked in $bin (gatewright-render --help)."
    case ":${PATH:-}:" in
      *":$bin:"*) ;;
      *) echo "$bin is not on your PATH: add it there, or run $dest/gatewright-render" ;;
    esac
  fi
else
  echo "HOME is not set, so gatewright-render is not linked: run $dest/gatewright-render"
fi
echo "The user's guide: $dest/gatewright-guide.html"
echo "To remove it all: $dest/uninstall.sh"
