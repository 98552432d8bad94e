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
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DEMBERWHIP_FUZZ=ON \
  -DEMBERWHIP_TESTS=OFF -DEMBERWHIP_ASSETS=OFF -DEMBERWHIP_WERROR=ON >/dev/null
fuzzers=$(for f in fuzz/*.cpp; do basename "$f" .cpp; done)
cmake --build build-fuzz -j "$jobs" --target rooms_data $fuzzers
for name in $fuzzers; do
  f="build-fuzz/$name"
  mkdir -p "build-fuzz/corpus/$(basename "$f")"
  seeds=()
  [ -d "fuzz/seeds/$(basename "$f")" ] && seeds=("fuzz/seeds/$(basename "$f")")
  "$f" -max_total_time="${FUZZ_SECONDS:-15}" -timeout=5 -rss_limit_mb=2048 "build-fuzz/corpus/$(basename "$f")" \
    "${seeds[@]}" 2>"build-fuzz/$(basename "$f").log" || { tail -40 "build-fuzz/$(basename "$f").log"; exit 1; }
  echo "$(basename "$f"): $(grep -o 'Done [0-9]* runs' "build-fuzz/$(basename "$f").log" || echo ran)"
done
stage "done"
echo "All tests passed."
