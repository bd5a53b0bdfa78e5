#!/usr/bin/env bash
# Redraws the README's pictures with the renderer: the editor as it looks with the factory
# bank (the mono plug-in's window, and both looks at 100 % and 200 %), and a factory program
# at work over the demo pad.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# A fresh build folder leaves the tests out; one the test command made keeps them.
tests_off=()
[ -f build/native/CMakeCache.txt ] || tests_off=(-DGATEWRIGHT_TESTS=OFF)
cmake -S . -B build/native -G Ninja "${tests_off[@]}" >/dev/null
cmake --build build/native -j "$(nproc)" --target $(bash scripts/editions.sh | cut -d' ' -f2) \
  gatewright-render factory_bank
render=build/native/gatewright-render
bank=resources/factory/BLM-Gatewright-default.fxb
"$render" --bank "$bank" --program 2 --editor-png docs/editor.png
for look in classic clear; do
  for scale in 100 200; do
    "$render" --bank "$bank" --program 2 --scale "$scale" --look "$look" \
      --editor-png "docs/editor-$look-$scale.png"
  done
done
"$render" --demo build/native/docs-demo.wav --program 2 --plot docs/program-at-work.png --quiet
echo "docs/editor.png, docs/editor-{classic,clear}-{100,200}.png and docs/program-at-work.png redrawn"
