#!/usr/bin/env bash
# Builds both plug-ins and packs the release: a Windows zip and a Linux tarball in
# build/release/. Each package is then checked by scripts/check-release.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

version=$(sed -nE 's/^project\(Gatewright VERSION ([0-9.]+).*/\1/p' CMakeLists.txt)
jobs=$(nproc)
cmake -S . -B build/native -G Ninja -DGATEWRIGHT_TESTS=OFF >/dev/null
cmake --build build/native -j "$jobs" --target gatewright gatewright-render
cmake -S . -B build/win32 -G Ninja -DGATEWRIGHT_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/win32 -j "$jobs" --target gatewright gatewright-info

bank=resources/factory/BLM-Gatewright-default.fxb
out=build/release
rm -rf "$out"
mkdir -p "$out/win32/Gatewright" "$out/linux/Gatewright"

cp build/win32/Gatewright.dll "$bank" resources/release/Gatewright.reg "$out/win32/Gatewright/"
cp resources/release/INSTALL-windows.txt "$out/win32/Gatewright/INSTALL.txt"
(cd "$out/win32" && zip -q -X -r "../Gatewright-$version-win32.zip" Gatewright)

cp build/native/gatewright.so build/native/gatewright-render "$bank" "$out/linux/Gatewright/"
cp resources/release/INSTALL-linux.txt "$out/linux/Gatewright/INSTALL.txt"
tar -C "$out/linux" --owner=0 --group=0 --sort=name -czf "$out/Gatewright-$version-linux-x86_64.tar.gz" Gatewright

rm -rf "$out/win32" "$out/linux"
echo "release packages:"
ls -1 "$out"/*.zip "$out"/*.tar.gz
bash scripts/check-release.sh "$out/Gatewright-$version-win32.zip" "$out/Gatewright-$version-linux-x86_64.tar.gz"
