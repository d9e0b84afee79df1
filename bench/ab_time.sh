#!/usr/bin/env bash
# Compares the CPU time of two solver binaries on the same instances. Runs
# alternate between the binaries (A B A B ...), one at a time, so a change of
# machine load falls on both; each instance is run ROUNDS times per binary.
# Prints, per instance, the least and the median user+system seconds of each
# binary and whether their outputs (besides "c" lines) are identical, then
# the sums of the medians and their ratio B/A.
#
# usage: bench/ab_time.sh [-r ROUNDS] [-t SECONDS] BIN_A BIN_B INSTANCE...
#   -r  runs per binary and instance, default 5
#   -t  time limit per run (wall clock), default 120
set -euo pipefail
rounds=5 limit=120
while getopts "r:t:" o; do
  case $o in
    r) rounds=$OPTARG ;; t) limit=$OPTARG ;;
    *) sed -n '2,12p' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
[ $# -ge 3 ] || { sed -n '2,12p' "$0"; exit 2; }
a=$1 b=$2
shift 2
for bin in "$a" "$b"; do [ -x "$bin" ] || { echo "not an executable: $bin" >&2; exit 2; }; done

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # binary instance tag round -> seconds on stdout
  local rc=0
  /usr/bin/time -o "$tmp/time" -f "%U %S" timeout "$limit" "$1" "$2" >"$tmp/$3.$4.out" 2>/dev/null || rc=$?
  if [ $rc -eq 124 ]; then echo "timeout"; else awk '{ print $1 + $2 }' "$tmp/time"; fi
}

stats() {  # seconds... -> "min median" (timeouts count as the limit)
  printf '%s\n' "$@" | sed "s/timeout/$limit/" | sort -g |
    awk '{ v[NR] = $1 } END { printf "%.2f %.2f", v[1], v[int((NR + 1) / 2)] }'
}

printf '%-32s %17s %17s %s\n' "instance" "A min / median" "B min / median" "outputs"
sum_a=0 sum_b=0
for f in "$@"; do
  ta=() tb=()
  for r in $(seq "$rounds"); do
    ta+=("$(run "$a" "$f" A "$r")")
    tb+=("$(run "$b" "$f" B "$r")")
  done
  same=identical
  for r in $(seq "$rounds"); do
    cmp -s <(grep -v '^c' "$tmp/A.$r.out") <(grep -v '^c' "$tmp/B.$r.out") || same=DIFFERENT
  done
  read -r amin amed <<<"$(stats "${ta[@]}")"
  read -r bmin bmed <<<"$(stats "${tb[@]}")"
  printf '%-32s %8s / %6s %8s / %6s %s\n' "$(basename "$f")" "$amin" "$amed" "$bmin" "$bmed" "$same"
  sum_a=$(awk -v s="$sum_a" -v x="$amed" 'BEGIN { print s + x }')
  sum_b=$(awk -v s="$sum_b" -v x="$bmed" 'BEGIN { print s + x }')
done
awk -v a="$sum_a" -v b="$sum_b" 'BEGIN {
  printf "sum of medians: A %.2f s, B %.2f s, B/A %.3f\n", a, b, (a > 0 ? b / a : 0) }'
