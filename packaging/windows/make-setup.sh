#!/usr/bin/env bash
# Builds the Windows setup program with NSIS from Gatewright.nsi beside this script.
# Usage: make-setup.sh --version V --bank FXB --guide HTML --out SETUP.exe
#          [--dll64 DLL]... [--dll32 DLL]... [--icon ICO] [--wizard BMP] [--clap FILE]
#          [--vst3 BUNDLE]
# Each --dll64 goes into the 64-bit folder, each --dll32 into the 32-bit folder, under its
# own file name; the uninstaller removes exactly those. The icon and the pages' picture are
# the product's own (resources/release, drawn by gatewright-setup-art) unless given. The
# --clap file goes into the 64-bit Common Files folder's CLAP folder, where CLAP hosts look;
# the 64-bit --vst3 bundle into its VST3 folder (64-bit Windows only).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version="" bank="" guide="" out="" clap=""
icon=$here/../../resources/release/setup.ico
wizard=$here/../../resources/release/setup-wizard.bmp
dlls64=() dlls32=() vst3=""
while [ $# -gt 0 ]; do
  case "$1" in
    --version) version=$2 ;;
    --bank) bank=$2 ;;
    --guide) guide=$2 ;;
    --out) out=$2 ;;
    --dll64) dlls64+=("$2") ;;
    --dll32) dlls32+=("$2") ;;
    --icon) icon=$2 ;;
    --wizard) wizard=$2 ;;
    --clap) clap=$2 ;;
    --vst3) vst3=$2 ;;
    *) echo "make-setup: unknown argument $1" >&2; exit 1 ;;
  esac
  shift 2
done
for required in version bank guide out; do
  [ -n "${!required}" ] || { echo "make-setup: --$required is missing" >&2; exit 1; }
done
[ ${#dlls32[@]} -gt 0 ] || { echo "make-setup: no 32-bit DLL given" >&2; exit 1; }
for file in "$icon" "$wizard"; do
  [ -f "$file" ] || { echo "make-setup: $file does not exist" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# install_macros NAME DLL...: the install and remove macros of one folder.
install_macros() {
  local name=$1 dll base
  shift
  echo "!macro InstallFiles$name"
  for dll in "$@"; do
    [ -f "$dll" ] || { echo "make-setup: $dll does not exist" >&2; return 1; }
    base=$(basename "$dll")
    if [[ ! "$base" =~ ^[A-Za-z0-9._-]+\.dll$ ]]; then
      echo "make-setup: unusual name $base" >&2
      return 1
    fi
    echo "  File \"/oname=$base\" \"$(realpath "$dll")\""
  done
  echo "!macroend"
  echo "!macro RemoveFiles$name folder"
  for dll in "$@"; do echo "  Delete \"\${folder}\\$(basename "$dll")\""; done
  echo "!macroend"
}
# The formats the welcome page names, from the files installed.
formats() {
  local file seen=()
  for file in "$@"; do
    case "$file" in
      *.dll) seen+=("VST 2") ;;
      *.clap) seen+=("CLAP") ;;
      *.vst3) seen+=("VST 3") ;;
    esac
  done
  printf '%s\n' "${seen[@]}" | awk '!done[$0]++' | paste -sd, | sed 's/,/, /g'
}
# vst3_macros [BUNDLE]: the bundle's folders and files under $COMMONFILES64\VST3, and their
# removal (files, then the folders deepest first, each only when empty).
vst3_macros() {
  local bundle=${1:-} name folder file
  echo "!macro InstallVst3"
  if [ -n "$bundle" ]; then
    name=$(basename "$bundle")
    while IFS= read -r folder; do
      folder=${folder#.}
      echo "  SetOutPath \"\$COMMONFILES64\\VST3\\$name${folder//\//\\}\""
      while IFS= read -r file; do
        echo "  File \"$(realpath "$bundle$folder/$file")\""
      done < <(cd "$bundle$folder" && find . -maxdepth 1 -type f -printf '%f\n' | sort)
    done < <(cd "$bundle" && find . -type d | sort)
  fi
  echo "!macroend"
  echo "!macro RemoveVst3"
  if [ -n "$bundle" ]; then
    while IFS= read -r file; do
      file=${file#./}
      echo "  Delete \"\$COMMONFILES64\\VST3\\$name\\${file//\//\\}\""
    done < <(cd "$bundle" && find . -type f | sort)
    while IFS= read -r folder; do
      folder=${folder#.}
      echo "  RMDir \"\$COMMONFILES64\\VST3\\$name${folder//\//\\}\""
    done < <(cd "$bundle" && find . -type d | sort -r)
  fi
  echo "!macroend"
}
{
  install_macros 64 "${dlls64[@]}"
  install_macros 32 "${dlls32[@]}"
  echo "!define FORMATS \"$(formats "${dlls64[@]}" "${dlls32[@]}" ${clap:+"$clap"} ${vst3:+"$vst3"})\""
  vst3_macros "$vst3"
} >"$work/files.nsh"

mkdir -p "$(dirname "$out")"
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DOUTFILE=$(realpath -m "$out")" "-DBANK=$(realpath "$bank")" \
  "-DGUIDE=$(realpath "$guide")" "-DICON=$(realpath "$icon")" "-DWIZARD=$(realpath "$wizard")" \
  "-DFILES=$work/files.nsh" ${clap:+"-DCLAP=$(realpath "$clap")"} "$here/Gatewright.nsi"
