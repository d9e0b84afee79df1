#!/usr/bin/env bash
# tv_algorun with the competition configuration's options must print what
# trelvan prints and end with the same status: on results, time-outs and
# every kind of input error.
#   algorun_same.sh TRELVAN TV_ALGORUN DATA_DIR
set -u
trelvan=$1 algorun=$2 data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$data" || exit 2
ok=1
same() {  # same FILE TV_ALGORUN_OPTIONS...
  local f=$1
  shift
  "$trelvan" "$f" >"$tmp/a.out" 2>"$tmp/a.err"
  echo $? >"$tmp/a.rc"
  "$algorun" "$@" "$f" >"$tmp/b.out" 2>"$tmp/b.err"
  echo $? >"$tmp/b.rc"
  for part in out err rc; do
    if ! cmp -s "$tmp/a.$part" "$tmp/b.$part"; then
      echo "$f ($*): $part differs"; diff "$tmp/a.$part" "$tmp/b.$part" | head -10; ok=0
    fi
  done
}
weighted=(-v -v -a duzedu -s glucose --calc-bounds --complete-bmo --squeeze --stratified --trim 5)
hard=(-v -v -a duzedu -s glucose --calc-bounds --squeeze --trim 5)
soft_only=(-v -v -a duzedu -s iminisat)
same example.wcnf "${weighted[@]}"
same solve/MML10.wcnf "${weighted[@]}"
same bench/riskmap.wcnf "${hard[@]}"
same e2e/ok.cnf "${soft_only[@]}"
same solve/c-fat500-1.clq.cnf "${soft_only[@]}"
for f in example.wcnf e2e/ok.cnf solve/unsat_hard.wcnf solve/empty_hard.wcnf e2e/none.cnf e2e/bad/letter_in_clause.cnf \
         e2e/bad/no_format_line.cnf e2e/bad/unknown_format.cnf e2e/bad/negative_weight.wcnf; do
  same "$f" --comp-mode
done
[ $ok = 1 ]
