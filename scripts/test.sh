#!/usr/bin/env bash
# Checks the style and the layers, builds every plug-in and every test, and runs them all:
# natively, the 32- and 64-bit Windows builds under Wine, the sanitizer builds, the bank and
# chunk fuzzers for a bounded time, and the release packages and installers. Ends with one
# line: "N passed, N failed".
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
source scripts/wine-env.sh
trap wine_env_cleanup EXIT

jobs=$(nproc)
passed=0
failed=0
log=$(mktemp)

# run_ctest DIR [JOBS]: runs a ctest suite and adds its counts to the totals.
run_ctest() {
  ctest --test-dir "$1" --output-on-failure -j "${2:-$jobs}" --timeout 900 2>&1 | tee "$log"
  local line total bad
  line=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
  if [ -z "$line" ]; then
    failed=$((failed + 1))
    return
  fi
  total=$(sed -E 's/.*out of ([0-9]+).*/\1/' <<<"$line")
  bad=$(sed -E 's/.*passed, ([0-9]+) tests? failed.*/\1/' <<<"$line")
  passed=$((passed + total - bad))
  failed=$((failed + bad))
}

# build DIR [cmake options...]: configures and builds; a failed build counts as a failure.
build() {
  local dir=$1
  shift
  if ! { cmake -S . -B "$dir" -G Ninja -DGATEWRIGHT_TESTS=ON "$@" && cmake --build "$dir" -j "$jobs"; }; then
    echo "build of $dir failed"
    failed=$((failed + 1))
    return 1
  fi
}

echo "== style: the C++ sources follow .clang-format"
if bash scripts/check-style.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

echo "== layers: each product folder includes only what CONTRIBUTING.md allows it"
if bash scripts/check-layers.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi

# One X server for every stage: the window tests, and Wine's message boxes and windows.
start_xvfb

echo "== native build and tests"
build build/native && run_ctest build/native

# windows_stage BUILD TOOLCHAIN WINEARCH: a Windows build and its tests under Wine, in a
# fresh prefix of the build's architecture; one program at a time, since they share the
# prefix's registry value and its display.
windows_stage() {
  if build "build/$1" -DCMAKE_TOOLCHAIN_FILE="cmake/$2.cmake"; then
    start_wine "$(mktemp -d)" "$3"
    run_ctest "build/$1" 1
    stop_wine
  fi
}

echo "== 32-bit Windows build, tests under Wine"
windows_stage win32 mingw-i686 win32

echo "== 64-bit Windows build, tests under Wine in a 64-bit prefix"
windows_stage win64 mingw-x86_64 win64

echo "== sanitizer build (address, undefined): tests, then fuzzing"
fuzz_seconds=${GW_FUZZ_SECONDS:-30}
if build build/sanitize -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGATEWRIGHT_FUZZ=ON \
    -DGATEWRIGHT_TESTS=ON -DGATEWRIGHT_SANITIZE=address,undefined; then
  run_ctest build/sanitize
  # Every target starts from the factory bank and an instance's chunks; the bank reader also
  # from small banks. Inputs may be as long as a bank file around a whole bank chunk. The
  # targets that load the plug-in keep its load messages off standard error (-close_fd_mask).
  seeds=$(mktemp -d)
  build/sanitize/tests/fuzz/write_plugin_seeds "$seeds"
  for target in bank_reader chunk_reader default_bank dispatcher_chunk; do
    corpus=$(mktemp -d)
    cp "$seeds"/* "$corpus"/
    [ "$target" = bank_reader ] && build/sanitize/tests/fuzz/write_seed_banks "$corpus"
    if build/sanitize/tests/fuzz/${target}_fuzz -max_total_time="$fuzz_seconds" -max_len=70000 \
        -close_fd_mask=2 -print_final_stats=1 "$corpus" >"$log" 2>&1; then
      runs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}')
      cov=$(grep -E '^#[0-9]+[[:space:]]+DONE ' "$log" | sed -E 's/.* cov: ([0-9]+) ft: ([0-9]+).*/\1 edges, \2 features/')
      echo "$target fuzzing: ${runs:-?} inputs in ${fuzz_seconds} s, coverage ${cov:-?}, no crash"
      passed=$((passed + 1))
    else
      tail -n 40 "$log"
      echo "$target fuzzing found a crash"
      failed=$((failed + 1))
    fi
    rm -rf "$corpus"
  done
  rm -rf "$seeds"
fi

echo "== release packages: packed and checked"
bash scripts/release.sh 2>&1 | tee "$log"
release_line=$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)
if [ -n "$release_line" ]; then
  passed=$((passed + $(cut -d' ' -f1 <<<"$release_line")))
  failed=$((failed + $(cut -d' ' -f3 <<<"$release_line")))
else
  echo "release packages could not be made"
  failed=$((failed + 1))
fi

echo "== thread sanitizer build: the editor and the audio path under concurrent threads"
tsan_targets=($(bash scripts/editions.sh | cut -d' ' -f2) editor_tests editor_thread_stress_tests
  hostile_suite chunk_thread_tests gatewright-vst3 vst3_view_tests gatewright-clap format_tests
  lv2_ui_tests gatewright_dsp gatewright_ui lv2_turtle)
if cmake -S . -B build/tsan -G Ninja -DGATEWRIGHT_TESTS=ON -DCMAKE_C_COMPILER=clang \
    -DCMAKE_CXX_COMPILER=clang++ -DGATEWRIGHT_SANITIZE=thread >/dev/null &&
  cmake --build build/tsan -j "$jobs" --target "${tsan_targets[@]}"; then
  for program in tests/unit/editor/editor_tests tests/editor/editor_thread_stress_tests \
      "hostile_suite --only 8" "hostile_suite --only 8 --edition stereo" chunk_thread_tests \
      vst3_view_tests "format_tests --gtest_filter=*Clap*" \
      "lv2_ui_tests --gtest_filter=*OpeningAndClosing*"; do
    if GW_EDITOR_STRESS_SECONDS=10 TSAN_OPTIONS="halt_on_error=1 exitcode=66" \
        build/tsan/$program >"$log" 2>&1; then
      echo "thread sanitizer: $program passed"
      passed=$((passed + 1))
    else
      tail -n 60 "$log"
      echo "thread sanitizer: $program FAILED"
      failed=$((failed + 1))
    fi
  done
else
  echo "build of build/tsan failed"
  failed=$((failed + 1))
fi

rm -f "$log"
echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
