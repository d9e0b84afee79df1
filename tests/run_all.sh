#!/usr/bin/env bash
# Builds trelvan twice (release, and with address/undefined-behaviour
# sanitizers) and runs the test suite on both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The sanitizer run skips the tests labelled "slow".
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELVAN_SANITIZE=ON
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=0 ctest --test-dir build-asan --output-on-failure -j "$jobs" -LE slow
