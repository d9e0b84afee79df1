#!/usr/bin/env bash
# tv_satbench on every solver name of the oracle factory and every
# engine-direct mode: a satisfiable and an unsatisfiable formula must get
# their answers (status 10 and 20); the incremental "minisat-hmuc" oracle,
# which cannot take assumptions, must end with its own message and status 5.
# Every name's model goes through the model check: the test build that reads
# every model negated must be refused on a formula of unit clauses, with the
# check's "ERROR: " line last, status 5 and no answer line. The check reaches
# the last clause (a negated model that falsifies only that one), and a
# clausal core that fails its check (the test build's empty core) ends the
# run of the names that check cores.
# Both lists of names are those that `tv_satbench -h` prints (the factory's
# from its own table), so a new name is tested here without being written
# down twice.
#   satbench_names.sh TV_SATBENCH TV_SATBENCH_NEGATED DATA_DIR
set -u
bin=$1 negated=$2 data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

"$bin" -h >"$tmp/help" || { echo "tv_satbench -h failed"; exit 1; }
# The factory's names follow the "-e NAME" line, the engine-direct modes the
# line "or an engine-direct mode", both indented, up to the next option.
names() {
  awk -v want="$1" '/^  -e NAME/ { on = "factory"; next } /^  -/ { on = "" }
    /or an engine-direct mode/ { on = "direct"; next } on == want' "$tmp/help" | tr -s ' \n' '  '
}
read -r -a factory <<<"$(names factory)"
read -r -a direct <<<"$(names direct)"
if [ ${#direct[@]} = 0 ] || [ ${#factory[@]} = 0 ]; then
  echo "no names found in tv_satbench -h: ${#factory[@]} of the factory, ${#direct[@]} engine-direct"
  exit 1
fi

printf 'p cnf 2 2\n1 0\n-2 0\n' >"$tmp/units.cnf"
hmuc_fatal="ERROR: minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)"
refused="ERROR: the model does not satisfy the formula: clause 1 is false"
ok=1
for n in "${factory[@]}" "${direct[@]}"; do
  for pair in "bench/3sat_100_200_11.cnf 10 SATISFIABLE" "e2e/php_4_3.cnf 20 UNSATISFIABLE"; do
    read -r f want answer <<<"$pair"
    out=$("$bin" -e "$n" "$data/$f" 2>&1)
    rc=$?
    if [ "$n" = minisat-hmuc ]; then
      [ $rc = 5 ] && [ "$out" = "$hmuc_fatal" ] || { echo "$n on $f: status $rc"; echo "$out" | head -5; ok=0; }
    elif [ $rc != "$want" ] || ! grep -qx "s $answer" <<<"$out"; then
      echo "$n on $f: status $rc, expected $want"; echo "$out" | head -5; ok=0
    fi
  done
  [ "$n" = minisat-hmuc ] && continue
  out=$("$negated" -e "$n" "$tmp/units.cnf" 2>&1)
  rc=$?
  # An adapter's own warning may come first.
  [ $rc = 5 ] && [ "$(tail -n 1 <<<"$out")" = "$refused" ] && ! grep -q '^s ' <<<"$out" ||
    { echo "$n with a negated model: status $rc"; echo "$out" | head -5; ok=0; }
done
# Only variables 1 and 2 true satisfy this; negated, only the last clause is false.
printf 'p cnf 2 2\n1 -2 0\n2 0\n' >"$tmp/last.cnf"
out=$("$negated" "$tmp/last.cnf" 2>&1)
rc=$?
[ $rc = 5 ] && [ "$out" = "ERROR: the model does not satisfy the formula: clause 2 is false" ] ||
  { echo "a negated model false on the last clause only: status $rc"; echo "$out" | head -5; ok=0; }
for n in picosat-ni picosat935-ni; do
  out=$("$negated" -e "$n" "$data/e2e/php_4_3.cnf" 2>&1)
  rc=$?
  [ $rc = 5 ] && [ "$out" = "ERROR: the unsatisfiable core is satisfiable" ] ||
    { echo "$n with an empty core: status $rc"; echo "$out" | head -5; ok=0; }
done
out=$("$bin" -e no-such-solver "$data/e2e/ok.cnf" 2>&1)
rc=$?
[ $rc = 5 ] && [ "$out" = "ERROR: Invalid SAT solver selection in factory: unsupported solver" ] ||
  { echo "unknown name: status $rc: $out"; ok=0; }
[ $ok = 1 ]
