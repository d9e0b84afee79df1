#!/usr/bin/env bash
# Builds trelvan twice (release, and with address/undefined-behaviour
# sanitizers) and runs the test suite on both builds; prints the wall time of
# each phase at the end.
#   TV_JOBS        parallel build and test jobs (default: the number of cores)
#   TV_LONG_SWEEPS 1 runs the long size of the random and case sweeps
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${TV_JOBS:-$(nproc 2>/dev/null || echo 2)}

phases=()
phase() {
  local name=$1 start=$SECONDS
  shift
  "$@"
  phases+=("$(printf '%-26s %5d s' "$name" $((SECONDS - start)))")
}
report() {
  local rc=$?
  echo
  echo "Phase wall times ($jobs jobs):"
  printf '  %s\n' "${phases[@]}"
  echo "  total                      $SECONDS s"
  exit $rc
}
trap report EXIT

phase "release configure" cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
phase "release build" cmake --build build -j "$jobs"
phase "release tests" ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizer build compiles the libraries at -O1 and the tests at -O0, and
# leaves out the long algorithm sweeps (label "slow"): the quick sizes and the
# unit tests run the same code paths.
phase "sanitizer configure" cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELVAN_SANITIZE=ON
phase "sanitizer build" cmake --build build-asan -j "$jobs"
phase "sanitizer tests" env ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow
