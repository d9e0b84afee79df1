#!/usr/bin/env bash
# Runs trelvan over the MaxSAT instances that have a known optimum, checks each
# answer with the independent result checker and prints, per family, how many
# were solved, how many answers were wrong (checker rejected them), how many runs
# ended with an error status, and the PAR-2 score.
#
# usage: bench/run_maxsat.sh [-t SECONDS] [-j JOBS] [-b BUILD_DIR] [-f FILTER]
#                            [-a NAME] [-s SOLVER] [-x 'OPTIONS'] [INSTANCE_DIR]
#   -t  time limit per instance (wall clock), default 60
#   -j  instances run in parallel, default 1
#   -b  build directory holding trelvan, tv_algorun and maxsat_checker, default build
#   -f  only instances whose name matches this extended regular expression
#   -a, -s, -x  run tv_algorun (competition mode off) with this algorithm, this
#       SAT solver and these further options instead of trelvan; the defaults
#       are those of the options table (duzedu on glucose-i)
#   INSTANCE_DIR defaults to ../shared/bench/maxsat (relative to the repo root;
#   the public instance sets are not part of the repository); it must hold
#   OPTIMA.tsv (file, optimum, ...).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
limit=60 jobs=1 build="$root/build" filter=. algo="" sat="" extra="" driver=0
while getopts "t:j:b:f:a:s:x:" o; do
  case $o in
    t) limit=$OPTARG ;; j) jobs=$OPTARG ;; b) build=$(cd "$OPTARG" && pwd) ;; f) filter=$OPTARG ;;
    a) algo=$OPTARG driver=1 ;; s) sat=$OPTARG driver=1 ;; x) extra=$OPTARG driver=1 ;;
    *) sed -n '2,/^set /{/^#/p}' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
dir=${1:-$root/../shared/bench/maxsat}
if [ ! -f "$dir/OPTIMA.tsv" ]; then
  echo "no instance folder with OPTIMA.tsv at $dir" >&2
  echo "give one as the last argument: a folder of MaxSAT instances and an OPTIMA.tsv" \
       "(file<TAB>optimum); the public instance sets are not part of the repository" >&2
  exit 2
fi
dir=$(cd "$dir" && pwd)
solver="$build/trelvan"
# Options of tv_algorun, one word list (names and options hold no blanks).
# Verbosity 2 as in trelvan's runs, which brings the model line.
solver_args=""
if [ $driver = 1 ]; then
  solver="$build/bench/algodriver/tv_algorun"
  solver_args="-v -v${algo:+ -a $algo}${sat:+ -s $sat}${extra:+ $extra}"
fi
checker=$(find "$build" -name maxsat_checker -type f -perm -u+x | head -n 1)
[ -x "$solver" ] || { echo "no solver at $solver (build first)" >&2; exit 2; }
[ -n "$checker" ] || { echo "no maxsat_checker under $build (build first)" >&2; exit 2; }

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

run_one() {  # file optimum -> one line: family name status seconds
  local f=$1 opt=$2 name fam start end secs status rc
  name=$(basename "$f")
  fam=$(echo "$name" | sed -E 's/[-_][0-9].*$//; s/\..*$//')
  start=$(date +%s.%N)
  rc=0
  # shellcheck disable=SC2086  # the arguments are passed as one word list
  timeout "$limit" "$solver" $solver_args "$f" >"$out/$name.out" 2>"$out/$name.err" || rc=$?
  end=$(date +%s.%N)
  secs=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
  if [ $rc -eq 124 ]; then status=TIMEOUT
  elif [ $rc -ne 0 ]; then status=ERROR
  elif "$checker" "$f" "$out/$name.out" "$opt" >"$out/$name.chk" 2>&1; then status=OK
  else status=WRONG
  fi
  printf '%s\t%s\t%s\t%.2f\n' "$fam" "$name" "$status" "$secs"
}
export -f run_one
export solver solver_args checker limit out

awk -F'\t' 'NR > 1 && $2 != "unknown" && $2 != "" { print $1 "\t" $2 }' "$dir/OPTIMA.tsv" |
  grep -E "$filter" |
  while IFS=$'\t' read -r file opt; do
    [ -f "$dir/$file" ] && printf '%s\0%s\0' "$dir/$file" "$opt"
  done |
  xargs -0 -n 2 -P "$jobs" bash -c 'run_one "$0" "$1"' | sort >"$out/results.tsv"

echo "solver: $solver $solver_args"
column -t -s $'\t' "$out/results.tsv"
for s in WRONG ERROR; do
  grep -q $'\t'"$s"$'\t' "$out/results.tsv" && {
    echo; echo "$s:"; grep $'\t'"$s"$'\t' "$out/results.tsv" | cut -f2 | while read -r n; do
      echo "== $n"; head -c 600 "$out/$n.chk" 2>/dev/null || true; tail -n 3 "$out/$n.out" "$out/$n.err" | cut -c1-200
    done; }
done
echo
awk -F'\t' -v lim="$limit" '
  { n[$1]++; N++
    if ($3 == "OK") { ok[$1]++; OK++; p = $4 } else p = 2 * lim
    if ($3 == "WRONG") { bad[$1]++; BAD++ }
    if ($3 == "ERROR") { err[$1]++; ERR++ }
    par[$1] += p; PAR += p }
  END {
    printf "%-24s %7s %7s %7s %7s %10s\n", "family", "total", "solved", "wrong", "error", "PAR-2"
    for (f in n) printf "%-24s %7d %7d %7d %7d %10.2f\n", f, n[f], ok[f], bad[f], err[f], par[f] / n[f]
    printf "%-24s %7d %7d %7d %7d %10.2f\n", "ALL", N, OK, BAD, ERR, (N ? PAR / N : 0) }' "$out/results.tsv"
