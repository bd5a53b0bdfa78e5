#!/usr/bin/env bash
# Builds the plug-ins and packs the release: a Windows zip (32-bit/ and 64-bit/ folders, each
# with its DLL and the bank) and a Linux tarball in build/release/. Each package is then
# checked by scripts/check-release.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

version=$(sed -nE 's/^project\(Gatewright VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
jobs=$(nproc)
cmake -S . -B build/native -G Ninja -DGATEWRIGHT_TESTS=OFF >/dev/null
cmake --build build/native -j "$jobs" --target gatewright gatewright-render
# Each Windows architecture: its build folder, its toolchain and its folder in the zip; and
# the plug-ins every architecture folder holds (CMake target, then DLL name).
windows_builds=("win32 mingw-i686 32-bit" "win64 mingw-x86_64 64-bit")
windows_plugins=("gatewright Gatewright")
plugin_targets=()
for plugin in "${windows_plugins[@]}"; do plugin_targets+=("${plugin%% *}"); done
for entry in "${windows_builds[@]}"; do
  read -r build toolchain _ <<<"$entry"
  cmake -S . -B "build/$build" -G Ninja -DGATEWRIGHT_TESTS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake" >/dev/null
  cmake --build "build/$build" -j "$jobs" --target "${plugin_targets[@]}" gatewright-info
done

bank=resources/factory/BLM-Gatewright-default.fxb
out=build/release
rm -rf "$out"
mkdir -p "$out/win/Gatewright" "$out/linux/Gatewright"

for entry in "${windows_builds[@]}"; do
  read -r build _ folder <<<"$entry"
  mkdir -p "$out/win/Gatewright/$folder"
  for plugin in "${windows_plugins[@]}"; do
    cp "build/$build/${plugin##* }.dll" "$out/win/Gatewright/$folder/"
  done
  cp "$bank" "$out/win/Gatewright/$folder/"
done
cp resources/release/Gatewright.reg "$out/win/Gatewright/"
cp resources/release/INSTALL-windows.txt "$out/win/Gatewright/INSTALL.txt"
(cd "$out/win" && zip -q -X -r "../Gatewright-$version-windows.zip" Gatewright)

cp build/native/gatewright.so build/native/gatewright-render "$bank" "$out/linux/Gatewright/"
cp resources/release/INSTALL-linux.txt "$out/linux/Gatewright/INSTALL.txt"
tar -C "$out/linux" --owner=0 --group=0 --sort=name -czf "$out/Gatewright-$version-linux-x86_64.tar.gz" Gatewright

rm -rf "$out/win" "$out/linux"
echo "release packages:"
ls -1 "$out"/*.zip "$out"/*.tar.gz
bash scripts/check-release.sh "$out/Gatewright-$version-windows.zip" "$out/Gatewright-$version-linux-x86_64.tar.gz"
