#!/usr/bin/env bash
# Solves FORMULA with trelvan and verifies the result with maxsat_checker.
#   check_solve.sh FORMULA EXPECTED [TRELVAN_ARGS...]
# EXPECTED is the optimum cost, UNSAT, or - to verify the model and cost only.
# TRELVAN and MAXSAT_CHECKER name the binaries (defaults: the build/ tree).
set -u
here=$(cd "$(dirname "$0")" && pwd)
bin=${TRELVAN:-$here/../../build/trelvan}
checker=${MAXSAT_CHECKER:-$here/../../build/tests/checker/maxsat_checker}
limit=${TV_SOLVE_TIME_LIMIT:-120}
formula=$1 expected=$2
shift 2

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
timeout "$limit" "$bin" "$@" "$formula" >"$tmp/out" 2>"$tmp/err"
rc=$?
if [ $rc != 0 ]; then
  echo "trelvan exited with status $rc on $formula"
  tail -20 "$tmp/out"; cat "$tmp/err"
  exit 1
fi
if [ -s "$tmp/err" ]; then
  echo "trelvan wrote to standard error on $formula:"; cat "$tmp/err"
  exit 1
fi
args=("$formula" "$tmp/out")
[ "$expected" != "-" ] && args+=("$expected")
if ! "$checker" "${args[@]}"; then
  echo "--- trelvan output (last lines)"; tail -20 "$tmp/out" | cut -c1-300
  exit 1
fi
