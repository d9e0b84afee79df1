#!/usr/bin/env bash
# The cover searches' progress lines (cores, covers, bounds, oracle calls)
# on two fixed formulas and several option sets, and on a few single runs,
# must stay as they are: their answers stay optimal under many changes of
# the search that only these lines show. Every answer is also verified with
# maxsat_checker.
#   cover_stats.sh TV_ALGORUN MAXSAT_CHECKER DATA_DIR [--update]
# --update rewrites the expected lines (once a change of the search is meant).
set -u
bin=$1 checker=$2 data=$3 update=${4:-}
expected=$data/e2e/cover_stats.expected
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# formula and its optimum
formulas=("e2e/covers_weighted.wcnf 6" "e2e/covers_unweighted.wcnf 3")
options=("" "--prog-geom" "--calc-bounds" "--stratified" "--dyn-hard")
# Single runs beyond the grid: formula, optimum, algorithm, options.
# covers_levels.wcnf: stratified with bounds, the covers found at one weight
# level are encoded again before the next level's bounds are searched.
singles=("e2e/covers_levels.wcnf 102 prgbcd --stratified --calc-bounds")
failed=0
: >"$tmp/all"

# run_one FORMULA OPTIMUM ALGORITHM OPTIONS
run_one() {
  local file=$1 opt=$2 algo=$3 o=$4 rc=0
  # shellcheck disable=SC2086
  timeout 60 "$bin" -v -v -a "$algo" $o "$data/$file" >"$tmp/out" 2>&1 || rc=$?
  if [ $rc != 0 ] || ! "$checker" "$data/$file" "$tmp/out" "$opt" >"$tmp/chk" 2>&1; then
    echo "FAIL $algo $o $file: status $rc"; cat "$tmp/chk"; tail -3 "$tmp/out"; failed=1
  fi
  echo "== $algo $o $file" >>"$tmp/all"
  grep -E '^(c \(|s |o )' "$tmp/out" >>"$tmp/all"
}

for fo in "${formulas[@]}"; do
  read -r file opt <<<"$fo"
  for algo in prgbcd prgbcd2 binc-d binc-d-2; do
    for o in "${options[@]}"; do
      run_one "$file" "$opt" "$algo" "$o"
    done
  done
done
for row in "${singles[@]}"; do
  read -r file opt algo o <<<"$row"
  run_one "$file" "$opt" "$algo" "$o"
done
if [ "$update" = --update ]; then
  cp "$tmp/all" "$expected"; echo "wrote $expected"; exit $failed
fi
if ! diff -u "$expected" "$tmp/all" >"$tmp/diff"; then
  echo "progress lines differ from $expected:"; head -40 "$tmp/diff"; failed=1
fi
[ $failed = 0 ]
