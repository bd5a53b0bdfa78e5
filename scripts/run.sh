#!/usr/bin/env bash
# The main job: installs what the build needs, builds the plug-ins and the offline renderer,
# renders the built-in demo (a synthesised chord pad, 4 bars at 128 bpm, in stereo) through
# Gatewright Stereo with a factory program, and says where the sound and its picture are.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh

jobs=$(nproc)
# A fresh build folder leaves the tests out; one the test command made keeps them.
tests_off=()
[ -f build/native/CMakeCache.txt ] || tests_off=(-DGATEWRIGHT_TESTS=OFF)
cmake -S . -B build/native -G Ninja "${tests_off[@]}" >/dev/null
targets=(gatewright gatewright-render)
# The factory bank goes beside the plug-in, where every new instance loads it; every
# edition's plug-in beside the renderer, which renders the (stereo) demo through the stereo
# one.
available=$(cmake --build build/native --target help)
for t in factory_bank $(bash scripts/editions.sh | cut -d' ' -f2); do
  if grep -q "^$t:" <<<"$available"; then targets+=("$t"); fi
done
cmake --build build/native -j "$jobs" --target "${targets[@]}"

echo
build/native/gatewright-render --demo build/native/demo.wav --plot build/native/demo.png
echo
echo "The demo: $PWD/build/native/demo.wav"
echo "Its plot: $PWD/build/native/demo.png (input and output over time, step grid and bars)"
echo "Render your own files: build/native/gatewright-render --help"
