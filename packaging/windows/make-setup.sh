#!/usr/bin/env bash
# Builds the Windows setup program with NSIS from Gatewright.nsi beside this script.
# Usage: make-setup.sh --version V --bank FXB --guide HTML --out SETUP.exe
#          [--dll64 DLL]... [--dll32 DLL]... [--icon ICO] [--wizard BMP] [--clap FILE]
# Each --dll64 goes into the 64-bit folder, each --dll32 into the 32-bit folder, under its
# own file name; the uninstaller removes exactly those. The icon and the pages' picture are
# the product's own (resources/release, drawn by gatewright-setup-art) unless given. The
# --clap file goes into the 64-bit Common Files folder's CLAP folder, where CLAP hosts look.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
version="" bank="" guide="" out="" clap=""
icon=$here/../../resources/release/setup.ico
wizard=$here/../../resources/release/setup-wizard.bmp
dlls64=() dlls32=()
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
{
  install_macros 64 "${dlls64[@]}"
  install_macros 32 "${dlls32[@]}"
  echo "!define FORMATS \"$(formats "${dlls64[@]}" "${dlls32[@]}" ${clap:+"$clap"})\""
} >"$work/files.nsh"

mkdir -p "$(dirname "$out")"
makensis -V2 -WX -INPUTCHARSET UTF8 \
  "-DVERSION=$version" "-DOUTFILE=$(realpath -m "$out")" "-DBANK=$(realpath "$bank")" \
  "-DGUIDE=$(realpath "$guide")" "-DICON=$(realpath "$icon")" "-DWIZARD=$(realpath "$wizard")" \
  "-DFILES=$work/files.nsh" ${clap:+"-DCLAP=$(realpath "$clap")"} "$here/Gatewright.nsi"
