#!/bin/sh
# Removes a Gatewright installation made by install.sh: exactly the files it copied (listed in
# the folder's .gatewright-files), its link to gatewright-render when that still points here,
# then the folder if nothing else is left in it.
# Usage: uninstall.sh [FOLDER]   (default: the folder this script is in)
set -eu
if [ $# -gt 1 ]; then
  echo "usage: $0 [FOLDER]" >&2
  exit 1
fi
dest=${1:-$(cd "$(dirname "$0")" && pwd)}
dest=$(cd "$dest" 2>/dev/null && pwd) || { echo "uninstall.sh: no folder $1" >&2; exit 1; }
manifest=.gatewright-files
link_record=.gatewright-link
lv2_record=.gatewright-lv2
clap_record=.gatewright-clap
vst3_record=.gatewright-vst3
if [ ! -f "$dest/$manifest" ]; then
  echo "uninstall.sh: no Gatewright installation in $dest (no $manifest)" >&2
  exit 1
fi
if [ -f "$dest/$link_record" ]; then
  link=$(head -n 1 "$dest/$link_record")
  # Only a link to this installation's renderer: another installation's, or a file put
  # there since, stays.
  if [ -L "$link" ] && [ "$(readlink "$link")" = "$dest/gatewright-render" ]; then
    rm -f "$link"
  fi
  rm -f "$dest/$link_record"
fi
# The LV2 bundle install.sh put in ~/.lv2: its files, then the bundle if nothing else is in it.
if [ -f "$dest/$lv2_record" ]; then
  bundle=$(head -n 1 "$dest/$lv2_record")
  tail -n +2 "$dest/$lv2_record" | while IFS= read -r name; do
    case "$name" in
      "" | */* | .*) ;;
      *) rm -f "$bundle/$name" ;;
    esac
  done
  rmdir "$bundle" 2>/dev/null || true
  rm -f "$dest/$lv2_record"
fi
# The CLAP file install.sh put in ~/.clap, then that folder if nothing else is in it.
if [ -f "$dest/$clap_record" ]; then
  clap=$(head -n 1 "$dest/$clap_record")
  case "$clap" in
    */Gatewright.clap) rm -f "$clap"; rmdir "$(dirname "$clap")" 2>/dev/null || true ;;
  esac
  rm -f "$dest/$clap_record"
fi
# The VST 3 bundle install.sh put in ~/.vst3: its files, then its folders that are empty.
if [ -f "$dest/$vst3_record" ]; then
  bundle=$(head -n 1 "$dest/$vst3_record")
  tail -n +2 "$dest/$vst3_record" | while IFS= read -r name; do
    case "$name" in
      ./*..* | ./*/.*) ;;
      ./?*) rm -f "$bundle/${name#./}" ;;
    esac
  done
  for folder in Contents/Resources Contents/x86_64-linux Contents ""; do
    rmdir "$bundle/$folder" 2>/dev/null || true
  done
  rm -f "$dest/$vst3_record"
fi
while IFS= read -r name; do
  case "$name" in
    "" | */* | .*) echo "uninstall.sh: skipping the odd entry '$name'" >&2 ;;
    *) if [ -f "$dest/$name" ] || [ -L "$dest/$name" ]; then rm -f "$dest/$name"; fi ;;
  esac
done <"$dest/$manifest"
rm -f "$dest/$manifest"
# Only when empty: a user's own files keep their folder.
rmdir "$dest" 2>/dev/null || echo "uninstall.sh: $dest still holds other files; it stays"
echo "Gatewright removed from $dest."
