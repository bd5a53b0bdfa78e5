#!/usr/bin/env bash
# Checks the two release packages: what each holds, what its binaries import and export,
# and that the Windows package installs as its INSTALL text says (under Wine, in a 64-bit
# prefix for both DLLs and in a 32-bit one for the 32-bit DLL).
# Usage: check-release.sh WINDOWS.zip LINUX.tar.gz. Ends with "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
zip_file=$1
tarball=$2
passed=0
failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >/dev/null 2>&1; then
    passed=$((passed + 1))
  else
    echo "release check failed: $what"
    failed=$((failed + 1))
  fi
}
work=$(mktemp -d)
source scripts/wine-env.sh
trap 'wine_env_cleanup; rm -rf "$work"' EXIT

unzip -q "$zip_file" -d "$work/win"
mkdir -p "$work/linux" && tar -C "$work/linux" -xzf "$tarball"
win="$work/win/Gatewright"
lin="$work/linux/Gatewright"
# The editions' plug-ins (core/Editions.cmake): the Linux file stems and the DLL names.
linux_plugins=()
windows_plugins=()
while read -r _ stem windows_name _; do
  linux_plugins+=("$stem")
  windows_plugins+=("$windows_name")
done < <(bash scripts/editions.sh)

same_files() {  # same_files FOLDER NAME...
  local folder=$1
  shift
  [ "$(cd "$folder" && ls -1 | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}
check "the zip holds the 32-bit and 64-bit folders, the .reg file and the install text" \
  same_files "$win" 32-bit 64-bit CLAP Gatewright.vst3 Gatewright.reg INSTALL.txt
check "the zip's CLAP folder holds Gatewright.clap, exporting clap_entry" \
  bash -c "[ \"\$(ls '$win/CLAP')\" = Gatewright.clap ] && x86_64-w64-mingw32-objdump -p '$win/CLAP/Gatewright.clap' | grep -qw clap_entry"
check "the tarball holds the .so files, the bank, the renderer, the guide, texts and scripts" \
  same_files "$lin" "${linux_plugins[@]/%/.so}" BLM-Gatewright-default.fxb \
  gatewright-render gatewright-guide.html INSTALL.txt install.sh uninstall.sh gatewright.lv2 \
  Gatewright.clap Gatewright.vst3
check "the tarball's Gatewright.clap exports clap_entry" \
  bash -c "nm -D --defined-only '$lin/Gatewright.clap' | grep -qw clap_entry"
check "the zip's VST 3 bundle holds the 64-bit module and moduleinfo.json" \
  bash -c "[ \"\$(cd '$win/Gatewright.vst3' && find . -type f | sort)\" = \"\$(printf '%s\n' ./Contents/Resources/moduleinfo.json ./Contents/x86_64-win/Gatewright.vst3)\" ]"
check "the tarball's VST 3 bundle holds the Linux module and moduleinfo.json" \
  bash -c "[ \"\$(cd '$lin/Gatewright.vst3' && find . -type f | sort)\" = \"\$(printf '%s\n' ./Contents/Resources/moduleinfo.json ./Contents/x86_64-linux/Gatewright.so)\" ]"
check "the tarball's LV2 bundle holds its Turtle files and both libraries" \
  same_files "$lin/gatewright.lv2" manifest.ttl gatewright.ttl gatewright-stereo.ttl shared.ttl \
  presets.ttl gatewright_dsp.so gatewright_ui.so
# Windows line ends on every line of the zip's texts, as Notepad and regedit want them.
windows_lines() { [ -s "$1" ] && ! grep -qv $'\r$' "$1"; }
check "the zip's INSTALL.txt has Windows line ends" windows_lines "$win/INSTALL.txt"
check "the zip's .reg file has Windows line ends" windows_lines "$win/Gatewright.reg"
# The folders the texts suggest are the setup program's.
suggests_setup_folders() {
  grep -qF 'C:\Program Files\VSTPlugins\Gatewright' "$win/INSTALL.txt" &&
    grep -qF 'C:\Program Files (x86)\VSTPlugins\Gatewright' "$win/INSTALL.txt" &&
    grep -qF '"path"="C:\\Program Files\\VSTPlugins\\Gatewright"' "$win/Gatewright.reg" &&
    grep -qF '"path"="C:\\Program Files (x86)\\VSTPlugins\\Gatewright"' "$win/Gatewright.reg" &&
    grep -qF 'PROGRAMFILES64\VSTPlugins\Gatewright' packaging/windows/Gatewright.nsi &&
    grep -qF 'PROGRAMFILES32\VSTPlugins\Gatewright' packaging/windows/Gatewright.nsi
}
check "the zip's texts suggest the setup program's folders" suggests_setup_folders
# The guide names the commands as installed.
check "the tarball's guide names gatewright-render as installed" \
  bash -c "grep -q 'gatewright-render --bpm' '$lin/gatewright-guide.html' && ! grep -q 'build/native/gatewright-render' '$lin/gatewright-guide.html'"

# Each Windows architecture: its folder in the zip, its objdump, its object format and the
# build folder of its gatewright-info.exe; each folder holds the DLLs of windows_plugins.
windows_builds=("32-bit i686-w64-mingw32 pei-i386 release-win32"
  "64-bit x86_64-w64-mingw32 pei-x86-64 release-win64")

only_system_dlls() {  # only_system_dlls OBJDUMP DLL
  local dll
  for dll in $("$1" -p "$2" | sed -nE 's/^\s*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z' | sort -u); do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|msvcrt.dll|ntdll.dll) ;;
      *) echo "unexpected import $dll" >&2; return 1 ;;
    esac
  done
}
exports() {  # exports OBJDUMP DLL NAME
  local table
  table=$("$1" -p "$2") && grep -qE "\] $3\$" <<<"$table"
}
for entry in "${windows_builds[@]}"; do
  read -r folder objdump format _ <<<"$entry"
  objdump="$objdump-objdump"
  check "$folder/ holds the DLLs and the bank" \
    same_files "$win/$folder" "${windows_plugins[@]/%/.dll}" BLM-Gatewright-default.fxb
  for plugin in "${windows_plugins[@]}"; do
    dll="$win/$folder/$plugin.dll"
    what="$folder/$plugin.dll"
    check "$what imports only Windows system DLLs" only_system_dlls "$objdump" "$dll"
    check "$what is a $format module" bash -c "'$objdump' -f '$dll' | grep -q 'file format $format'"
    check "$what exports VSTPluginMain" exports "$objdump" "$dll" VSTPluginMain
    check "$what exports main" exports "$objdump" "$dll" main
  done
done

only_runtime_deps() {  # only_runtime_deps SO
  local lib
  for lib in $(readelf -d "$1" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    case "$lib" in
      libc.so.*|libm.so.*|libstdc++.so.*|libgcc_s.so.*|libX11.so.*|ld-linux-x86-64.so.*) ;;
      *) echo "unexpected dependency $lib" >&2; return 1 ;;
    esac
  done
}
for plugin in "${linux_plugins[@]}"; do
  so="$lin/$plugin.so"
  check "$plugin.so exports VSTPluginMain" \
    bash -c "nm -D --defined-only '$so' | grep -qw VSTPluginMain"
  check "$plugin.so exports main" bash -c "nm -D --defined-only '$so' | grep -qw main"
  check "$plugin.so needs only the C and C++ runtimes and X11" only_runtime_deps "$so"
  check "every library $plugin.so needs resolves" bash -c "! ldd '$so' | grep -q 'not found'"
  check "the renderer runs and loads the packaged $plugin.so" \
    bash -c "'$lin/gatewright-render' --list --plugin '$so' | grep -q Attack"
done

# The Windows package installed as its INSTALL text says: the .reg file imported, the files
# of one folder copied where the text puts them; that DLL then loads its bank without a
# message. In the 64-bit prefix one architecture is installed at a time, so a DLL that read
# the other view of the registry would find no bank.
# installs_and_loads_bank PACKAGE_FOLDER WINDOWS_FOLDER INFO_BUILD
installs_and_loads_bank() {
  local folder info plugin
  folder=$(winepath -u "$2")
  rm -rf "$(winepath -u 'C:\Program Files\VSTPlugins')" "$(winepath -u 'C:\Program Files (x86)\VSTPlugins')"
  mkdir -p "$folder"
  cp "$win/$1"/* "$folder/"
  for plugin in "${windows_plugins[@]}"; do
    info=$(env -u DISPLAY wine "build/$3/gatewright-info.exe" "$(winepath -w "$folder/$plugin.dll")" </dev/null 2>&1) || return 1
    info=${info//$'\r'/}  # Windows line ends
    # Without a display a load-error box cannot be seen; the factory program names show
    # that the bank was found and loaded.
    grep -q "programs:     30" <<<"$info" && ! grep -qE "^ +0 Init 1$" <<<"$info" || return 1
  done
}
# import_reg [/reg:64]: imports the .reg file. Wine's launcher starts its 32-bit reg and
# regedit even in a 64-bit prefix; /reg:64 imports as the 64-bit regedit of a double-click
# on 64-bit Windows does.
import_reg() {
  wine reg import "$(winepath -w "$win/Gatewright.reg")" "$@" </dev/null
}

start_wine "$work/prefix64" win64
import_reg /reg:64
check "64-bit Windows: the 64-bit DLLs install and load their factory bank" \
  installs_and_loads_bank 64-bit 'C:\Program Files\VSTPlugins\Gatewright' release-win64
check "64-bit Windows: the 32-bit DLLs install and load their factory bank" \
  installs_and_loads_bank 32-bit 'C:\Program Files (x86)\VSTPlugins\Gatewright' release-win32
stop_wine
start_wine "$work/prefix32" win32
import_reg
check "32-bit Windows: the 32-bit DLLs install and load their factory bank" \
  installs_and_loads_bank 32-bit 'C:\Program Files\VSTPlugins\Gatewright' release-win32

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
