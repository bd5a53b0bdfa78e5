#!/usr/bin/env bash
# Checks the two release packages: what each holds, what its binaries import and export,
# and that the Windows package installs as its INSTALL text says (under Wine).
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

same_files() {  # same_files FOLDER NAME...
  local folder=$1
  shift
  [ "$(cd "$folder" && ls -1 | sort)" = "$(printf '%s\n' "$@" | sort)" ]
}
check "the zip holds the DLL, the bank, the .reg file and the install text" \
  same_files "$win" Gatewright.dll BLM-Gatewright-default.fxb Gatewright.reg INSTALL.txt
check "the tarball holds the .so, the bank, the renderer and the install text" \
  same_files "$lin" gatewright.so BLM-Gatewright-default.fxb gatewright-render INSTALL.txt

dll_imports() { i686-w64-mingw32-objdump -p "$win/Gatewright.dll" | sed -nE 's/^\s*DLL Name: (.*)$/\1/p' | tr 'A-Z' 'a-z' | sort -u; }
only_system_dlls() {
  local dll
  for dll in $(dll_imports); do
    case "$dll" in
      kernel32.dll|user32.dll|gdi32.dll|advapi32.dll|msvcrt.dll|ntdll.dll) ;;
      *) echo "unexpected import $dll" >&2; return 1 ;;
    esac
  done
}
check "the DLL imports only Windows system DLLs" only_system_dlls
check "the DLL is a 32-bit module" bash -c "i686-w64-mingw32-objdump -f '$win/Gatewright.dll' | grep -q 'pei-i386'"
check "the DLL exports main" bash -c "i686-w64-mingw32-objdump -p '$win/Gatewright.dll' | grep -qE '\] main$'"

check "the .so exports VSTPluginMain" bash -c "nm -D --defined-only '$lin/gatewright.so' | grep -qw VSTPluginMain"
check "the .so exports main" bash -c "nm -D --defined-only '$lin/gatewright.so' | grep -qw main"
only_runtime_deps() {
  local lib
  for lib in $(readelf -d "$lin/gatewright.so" | sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p'); do
    case "$lib" in
      libc.so.*|libm.so.*|libstdc++.so.*|libgcc_s.so.*|libX11.so.*|ld-linux-x86-64.so.*) ;;
      *) echo "unexpected dependency $lib" >&2; return 1 ;;
    esac
  done
}
check "the .so needs only the C and C++ runtimes and X11" only_runtime_deps
check "every library the .so needs resolves" bash -c "! ldd '$lin/gatewright.so' | grep -q 'not found'"
check "the renderer runs and loads the packaged plug-in" \
  bash -c "'$lin/gatewright-render' --list --plugin '$lin/gatewright.so' | grep -q Attack"

# The Windows package installed as its INSTALL text says: the .reg file imported, the files
# copied into the folder it names; the plug-in then loads its bank without a message.
windows_install_loads_bank() {
  start_wine "$work/prefix"
  wine regedit /s "$(winepath -w "$win/Gatewright.reg")" </dev/null
  local folder
  folder=$(winepath -u 'C:\Program Files (x86)\Gatewright')
  mkdir -p "$folder"
  cp "$win/Gatewright.dll" "$win/BLM-Gatewright-default.fxb" "$folder/"
  local info
  info=$(env -u DISPLAY wine build/win32/gatewright-info.exe "$(winepath -w "$folder/Gatewright.dll")" </dev/null 2>&1) || return 1
  # Without a display a load-error box cannot be seen; the factory program names show
  # that the bank was found and loaded.
  grep -q "programs:     30" <<<"$info" && ! grep -qE "^ +0 Init 1$" <<<"$info"
}
check "the Windows package installs and loads its factory bank" windows_install_loads_bank

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
