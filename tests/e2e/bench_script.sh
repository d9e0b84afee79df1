#!/usr/bin/env bash
# bench/run_maxsat.sh on three small instances: through trelvan, and through
# tv_algorun with -a, -s and -x (every answer checked), and with a SAT solver
# whose adapter refuses the algorithms' conflict limits (every run an error).
#   bench_script.sh REPO_ROOT BUILD_DIR
set -u
root=$1 build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'file\toptimum\n' >"$tmp/OPTIMA.tsv"
for f in example.wcnf:3 solve/MML10.wcnf:5 bench/riskmap.wcnf:9; do
  cp "$root/tests/data/${f%%:*}" "$tmp/"
  printf '%s\t%s\n' "$(basename "${f%%:*}")" "${f##*:}" >>"$tmp/OPTIMA.tsv"
done
ok=1
expect() {  # expect DESCRIPTION PATTERN OUTPUT
  grep -qE "$2" <<<"$3" || { echo "$1: no line matching '$2' in:"; echo "$3"; ok=0; }
}
out=$(bash "$root/bench/run_maxsat.sh" -t 60 -b "$build" "$tmp" 2>&1)
expect trelvan "^solver: $build/trelvan *$" "$out"
expect trelvan "^ALL +3 +3 +0 +0 " "$out"
out=$(bash "$root/bench/run_maxsat.sh" -t 60 -b "$build" -a duzedu -s glucoses -x '--stratified --trim 2' "$tmp" 2>&1)
expect tv_algorun "^solver: $build/bench/algodriver/tv_algorun -v -v -a duzedu -s glucoses --stratified --trim 2$" "$out"
expect tv_algorun "^ALL +3 +3 +0 +0 " "$out"
out=$(bash "$root/bench/run_maxsat.sh" -t 60 -b "$build" -s lingeling "$tmp" 2>&1)
expect refused "^ALL +3 +0 +0 +3 " "$out"
expect refused "ERROR: set_max_conflicts\(\) is not implemented in this solver\." "$out"
[ $ok = 1 ]
