#!/usr/bin/env bash
# tv_satbench on every solver name of the oracle factory and every
# engine-direct mode: a satisfiable and an unsatisfiable formula must get
# their answers (status 10 and 20); the incremental "minisat-hmuc" oracle,
# which cannot take assumptions, must end with its own message and status 5.
#   satbench_names.sh TV_SATBENCH DATA_DIR
set -u
bin=$1 data=$2
names=(minisat minisats minisat-hmuc picosat picosat935 minisat-abbr minisat-gh minisat-ghs
       glucose glucoses glucose-i glucoses-i iminisat iminisats lingeling
       glucose-direct glucose-i-direct iminisat-direct iminisat-ps
       minisat-gh-direct minisat-gh-ps minisat-direct minisats-direct minisat-abbr-direct
       minisat-hmuc-direct lgl lgl-nosimp
       pbcore satelite picosat-tr-direct picosat-ni picosat935-ni)
hmuc_fatal="ERROR: minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)"
ok=1
for n in "${names[@]}"; do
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
done
out=$("$bin" -e no-such-solver "$data/e2e/ok.cnf" 2>&1)
rc=$?
[ $rc = 5 ] && [ "$out" = "ERROR: Invalid SAT solver selection in factory: unsupported solver" ] ||
  { echo "unknown name: status $rc: $out"; ok=0; }
[ $ok = 1 ]
