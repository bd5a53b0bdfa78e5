#!/usr/bin/env bash
# The main job: builds both plug-ins and shows what a host sees when it loads each one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/wine-env.sh
trap wine_env_cleanup EXIT

jobs=$(nproc)
cmake -S . -B build/native -G Ninja -DGATEWRIGHT_TESTS=OFF >/dev/null
cmake --build build/native -j "$jobs" --target gatewright gatewright-info
cmake -S . -B build/win32 -G Ninja -DGATEWRIGHT_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake >/dev/null
cmake --build build/win32 -j "$jobs" --target gatewright gatewright-info

echo
echo "== Linux plug-in: build/native/gatewright.so"
build/native/gatewright-info build/native/gatewright.so
echo
echo "== Windows plug-in: build/win32/Gatewright.dll (under Wine)"
start_wine "$PWD/build/wineprefix"
# Without a display a load-error box (no bank is installed yet) answers at once instead of waiting.
env -u DISPLAY wine build/win32/gatewright-info.exe </dev/null
