#!/usr/bin/env bash
# A longer fuzzing campaign over every fuzz/*.cpp target, before a stop that
# touched a parser:
#
#   scripts/fuzz.sh MINUTES [JOBS [TARGET...]]
#
# Each target (all of them, or the ones named) runs MINUTES minutes (JOBS targets at a time, 5 by default) under
# AddressSanitizer and UndefinedBehaviorSanitizer, keeping its corpus in
# build-fuzz/corpus/NAME and any crash in build-fuzz/artifacts/NAME/. At the
# end a table gives, per target, the runs, the coverage (edges and features),
# the corpus size and the crashes; the exit status is 1 when any target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: scripts/fuzz.sh MINUTES [JOBS [TARGET...]]}
jobs=${2:-5}
shift $(($# < 2 ? $# : 2))
. scripts/fuzz_common.sh
fuzz_build 6
[ $# -eq 0 ] || fuzzers="$*"
seconds=$((minutes * 60))
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local name=$1
  mkdir -p "build-fuzz/corpus/$name" "build-fuzz/artifacts/$name"
  # shellcheck disable=SC2046
  "build-fuzz/$name" -max_total_time="$seconds" -print_final_stats=1 $(fuzz_options "$name") \
    -artifact_prefix="build-fuzz/artifacts/$name/" "build-fuzz/corpus/$name" $(fuzz_seeds "$name") \
    >"build-fuzz/$name.campaign.log" 2>&1 || true
}

echo "fuzzing each target for $minutes min, $jobs at a time ($(date +%T))"
for name in $fuzzers; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_one "$name" &
done
wait

status=0
printf '%-22s %12s %8s %8s %8s %8s\n' target runs edges features corpus crashes
for name in $fuzzers; do
  log="build-fuzz/$name.campaign.log"
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | tail -1 | grep -o '[0-9]*$' || true)
  [ -n "$runs" ] || runs=$(grep -o '^#[0-9]*' "$log" | tail -1 | tr -d '#' || true)
  edges=$(grep -o 'cov: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || true)
  corpus=$(find "build-fuzz/corpus/$name" -type f | wc -l)
  crashes=$(find "build-fuzz/artifacts/$name" -type f | wc -l)
  [ "$crashes" -eq 0 ] || status=1
  printf '%-22s %12s %8s %8s %8s %8s\n' "$name" "${runs:-?}" "${edges:-?}" "${features:-?}" "$corpus" "$crashes"
done
[ "$status" -eq 0 ] || echo "crashes are in build-fuzz/artifacts/ (the logs: build-fuzz/*.campaign.log)"
exit "$status"
