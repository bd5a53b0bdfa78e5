#!/usr/bin/env bash
# Long soak of the hostile-host suite against both editions (the mono plug-in and Gatewright
# Stereo): the native build, the 32-bit and 64-bit Windows builds under Wine (its own Xvfb
# and a fresh prefix for each), the threads category under ThreadSanitizer, and the fuzzers
# run longer than in the test command. Every failure prints the seed
# that replays it.
#
#   bash scripts/soak.sh [MINUTES] [SEED]
#
# MINUTES (default 30) is the soak of each suite build and edition; GW_SOAK_WINE_MINUTES,
# GW_SOAK_TSAN_MINUTES and GW_SOAK_FUZZ_MINUTES change the others (default MINUTES,
# MINUTES / 3 and MINUTES / 2, the last for each fuzzer). SEED defaults to the current time.
set -uo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh || exit 1
source scripts/wine-env.sh
trap wine_env_cleanup EXIT

minutes=${1:-30}
seed=${2:-$(date +%s)}
wine_minutes=${GW_SOAK_WINE_MINUTES:-$minutes}
tsan_minutes=${GW_SOAK_TSAN_MINUTES:-$(awk "BEGIN { print $minutes / 3 }")}
fuzz_seconds=$(awk "BEGIN { print int(60 * ${GW_SOAK_FUZZ_MINUTES:-$(awk "BEGIN { print $minutes / 2 }")}) }")
jobs=$(nproc)
status=0

# build DIR [TARGETS...] -- [CMAKE OPTIONS...]: configures and builds the targets (all without).
build() {
  local dir=$1
  shift
  local targets=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do targets+=(--target "$1"); shift; done
  [ "${1:-}" = "--" ] && shift
  cmake -S . -B "$dir" -G Ninja -DGATEWRIGHT_TESTS=ON "$@" >/dev/null &&
    cmake --build "$dir" -j "$jobs" "${targets[@]}" >/dev/null
}

# step NAME COMMAND...: runs one soak and notes a failure.
step() {
  local name=$1
  shift
  echo "== $name"
  local started=$SECONDS
  if "$@"; then
    echo "== $name: clean after $((SECONDS - started)) s"
  else
    echo "== $name: FAILED after $((SECONDS - started)) s"
    status=1
  fi
}

echo "soak: $minutes minutes per suite build, seed $seed"

editions=(mono stereo)

if build build/soak/native; then
  for edition in "${editions[@]}"; do
    step "native suite, $edition edition" build/soak/native/hostile_suite --soak "$minutes" \
      --seed "$seed" --edition "$edition"
  done
else
  echo "native build failed"; status=1
fi

start_xvfb
# Each Windows build in a fresh prefix of its architecture.
for entry in "win32 mingw-i686 32-bit" "win64 mingw-x86_64 64-bit"; do
  read -r arch toolchain bits <<<"$entry"
  if build "build/soak/$arch" -- -DCMAKE_TOOLCHAIN_FILE="cmake/$toolchain.cmake"; then
    start_wine "$(mktemp -d)" "$arch"
    for edition in "${editions[@]}"; do
      step "$bits Windows suite under Wine, $edition edition" wine \
        "build/soak/$arch/hostile_suite.exe" --soak "$wine_minutes" --seed "$seed" \
        --edition "$edition"
    done
    stop_wine
  else
    echo "$bits Windows build failed"; status=1
  fi
done

# Only the suite: the unit tests that count allocations replace operator new, as
# ThreadSanitizer's runtime does too.
if build build/soak/tsan hostile_suite -- -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGATEWRIGHT_SANITIZE=thread; then
  for edition in "${editions[@]}"; do
    step "threads under ThreadSanitizer, $edition edition" \
      env TSAN_OPTIONS="halt_on_error=1 exitcode=66" build/soak/tsan/hostile_suite \
      --soak "$tsan_minutes" --seed "$seed" --only 8 --edition "$edition"
  done
else
  echo "ThreadSanitizer build failed"; status=1
fi

if build build/soak/fuzz -- -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DGATEWRIGHT_FUZZ=ON \
    -DGATEWRIGHT_SANITIZE=address,undefined; then
  seeds=$(mktemp -d)
  build/soak/fuzz/tests/fuzz/write_plugin_seeds "$seeds"
  for target in bank_reader chunk_reader default_bank dispatcher_chunk; do
    corpus=$(mktemp -d)
    cp "$seeds"/* "$corpus"/
    [ "$target" = bank_reader ] && build/soak/fuzz/tests/fuzz/write_seed_banks "$corpus"
    step "$target fuzzing for $fuzz_seconds s" build/soak/fuzz/tests/fuzz/${target}_fuzz \
      -max_total_time="$fuzz_seconds" -max_len=80000 -seed="$seed" -close_fd_mask=2 \
      -print_final_stats=1 "$corpus"
    rm -rf "$corpus"
  done
  rm -rf "$seeds"
else
  echo "fuzz build failed"; status=1
fi

[ "$status" -eq 0 ] && echo "soak: nothing found" || echo "soak: FAILURES (see above)"
exit "$status"
