#!/usr/bin/env bash
# bench/run_maxsat.sh on three small instances: through trelvan, and through
# tv_algorun with -a, -s and -x (every answer checked), and with a SAT solver
# whose adapter refuses the algorithms' conflict limits (every run an error).
# bench/run_sat.sh on a satisfiable, an unsatisfiable and a malformed CNF file:
# the malformed one is an error, counted apart from the answers and listed
# with its message, and an engine name that tv_satbench -h does not list ends
# the script.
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

mkdir "$tmp/sat"
cp "$root/tests/data/bench/3sat_100_200_11.cnf" "$root/tests/data/e2e/php_4_3.cnf" "$tmp/sat/"
printf 'p cnf 2 1\n1 a 0\n' >"$tmp/sat/letter.cnf"
satbench=$build/bench/satdriver/tv_satbench
out=$(bash "$root/bench/run_sat.sh" -t 60 -d "$tmp/sat" -b "$satbench" -e minisat-direct 2>&1)
expect run_sat "^letter\.cnf +[0-9.]+ +ERROR\(3\)$" "$out"
expect run_sat "^php_4_3\.cnf +[0-9.]+ +UNSAT$" "$out"
expect run_sat "^PARSE ERROR! " "$out"
expect run_sat "^ours \(minisat-direct\): solved 2, no answer 0, error 1, PAR-2 " "$out"
rc=0
out=$(bash "$root/bench/run_sat.sh" -d "$tmp/sat" -b "$satbench" -e no-such-engine 2>&1) || rc=$?
[ $rc = 2 ] || { echo "run_sat.sh -e no-such-engine: status $rc"; ok=0; }
expect run_sat_unknown "^unknown engine 'no-such-engine'" "$out"
expect run_sat_unknown "^  picosat935-ni$" "$out"
[ $ok = 1 ]
