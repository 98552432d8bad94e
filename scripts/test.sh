#!/usr/bin/env bash
# Builds Emberwhip and passes every test: a release build with warnings as
# errors, the same tests under AddressSanitizer and UndefinedBehaviorSanitizer,
# and short bounded runs of the fuzzers.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs=$(nproc)
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_FRAMEBUFFER_ACCELERATION=0

stage() { echo "== $1 ($(date +%T))"; }
stage "release build and tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMBERWHIP_WERROR=ON >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

stage "sanitizer build and tests"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DEMBERWHIP_SANITIZE=ON -DEMBERWHIP_WERROR=ON \
  -DEMBERWHIP_ASSETS=OFF -DEMBERWHIP_DATA_DIR="$PWD/build/data" >/dev/null
cmake --build build-asan -j "$jobs" --target emberwhip_tests emberwhip
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

stage "fuzzers (bounded)"
# Every fuzz/*.cpp target in turn, FUZZ_SECONDS each (11 targets: under 3 min at
# the default), with its seeds, dictionary and the game's files of its kind.
. scripts/fuzz_common.sh
fuzz_build "$jobs"
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for name in $fuzzers; do
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/artifacts/$name"
  # shellcheck disable=SC2046
  "build-fuzz/$name" -max_total_time="${FUZZ_SECONDS:-15}" $(fuzz_options "$name") \
    -artifact_prefix="build-fuzz/artifacts/$name/" "build-fuzz/corpus/$name" $(fuzz_seeds "$name") \
    2>"build-fuzz/$name.log" || { tail -40 "build-fuzz/$name.log"; exit 1; }
  echo "$name: $(grep -o 'Done [0-9]* runs' "build-fuzz/$name.log" || echo ran)"
done
stage "done"
echo "All tests passed."
