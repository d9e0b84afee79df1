#!/usr/bin/env bash
# Runs tv_satbench over a directory of CNF files (plain or .gz) with a
# per-instance time limit and prints per-instance times, solved counts and
# PAR-2; with -c also runs cadical on each instance and prints the time ratio.
#
# usage: bench/run_sat.sh [-d dir] [-t seconds] [-j jobs] [-e engine] [-b tv_satbench] [-c] [file-filter]
#   -d dir      instance directory (default: ../shared/bench/sat from the repo
#               root; the public instance sets are not part of the repository)
#   -t seconds  time limit per instance (default 20)
#   -j jobs     parallel runs (default 1, at most 2 recommended)
#   -e engine   engine of tv_satbench (default glucose): a solver name of the
#               oracle factory (through its adapter) or an engine-direct mode
#               (glucose-direct, glucose-i-direct, iminisat-direct, iminisat-ps,
#               minisat-gh-direct, minisat-gh-ps, minisat-direct,
#               minisats-direct, minisat-abbr-direct, minisat-hmuc-direct, lgl,
#               lgl-nosimp, pbcore, satelite, picosat-tr-direct, picosat-ni,
#               picosat935-ni)
#   -b path     tv_satbench binary (default build/bench/satdriver/tv_satbench)
#   -c          also run cadical (reference) and print the ratio ours/cadical
#   file-filter optional grep pattern on the file names
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$root/../shared/bench/sat"
limit=20
jobs=1
engine=glucose
bin=""
cadical=0
while getopts "d:t:j:e:b:c" opt; do
  case $opt in
    d) dir=$OPTARG ;;
    t) limit=$OPTARG ;;
    j) jobs=$OPTARG ;;
    e) engine=$OPTARG ;;
    b) bin=$OPTARG ;;
    c) cadical=1 ;;
    *) sed -n '2,/^set /{/^#/p}' "$0"; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
filter="${1:-.}"

[ -n "$bin" ] || bin="$root/build/bench/satdriver/tv_satbench"
[ -n "$bin" ] && [ -x "$bin" ] || { echo "tv_satbench not found (build target tv_satbench or pass -b)" >&2; exit 2; }
[ -d "$dir" ] || {
  echo "no instance directory $dir: give a folder of CNF files with -d DIR" \
       "(the public instance sets are not part of the repository; tests/data/bench has a few)" >&2
  exit 2
}
# An unknown engine name ends here with the factory's message.
probe=$("$bin" -q -e "$engine" /dev/null 2>&1) || case $? in
  10) ;;
  *) echo "$probe" >&2; exit 2 ;;
esac
if [ $cadical = 1 ] && ! command -v cadical >/dev/null; then
  echo "cadical not installed (apt-get install -y cadical)" >&2; exit 2
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run_one <solver> <file>: prints "<status> <seconds>" where status is
# SAT, UNSAT or - (no answer within the limit).
run_one() {
  local solver=$1 file=$2 start end rc=0
  start=$(date +%s.%N)
  if [ "$solver" = ours ]; then
    timeout "$limit" "$bin" -q -e "$engine" "$file" >/dev/null 2>&1 || rc=$?
  else
    timeout "$limit" cadical -q "$file" >/dev/null 2>&1 || rc=$?
  fi
  end=$(date +%s.%N)
  local t
  t=$(echo "$end - $start" | bc -l)
  case $rc in
    10) echo "SAT $t" ;;
    20) echo "UNSAT $t" ;;
    *) echo "- $t" ;;
  esac
}
export -f run_one
export bin engine limit

mapfile -t files < <(find "$dir" -maxdepth 1 -type f \( -name '*.cnf' -o -name '*.cnf.gz' \) | sort | grep -E -- "$filter" || true)
[ ${#files[@]} -gt 0 ] || { echo "no CNF files in $dir" >&2; exit 2; }

solvers=(ours)
[ $cadical = 1 ] && solvers+=(cadical)
for f in "${files[@]}"; do
  for s in "${solvers[@]}"; do
    echo "$s $f"
  done
done | xargs -P "$jobs" -L 1 bash -c 'run_one "$0" "$1" > "'"$tmp"'/$0.$(basename "$1")"'

printf '%-45s %8s %9s' instance ours answer
[ $cadical = 1 ] && printf ' %9s %7s %7s' cadical answer ratio
printf '\n'
solved=0; csolved=0; par2=0; cpar2=0
ours_both=(); cad_both=(); ratios=()
for f in "${files[@]}"; do
  b=$(basename "$f")
  read -r st t < "$tmp/ours.$b"
  printf '%-45s %8.2f %9s' "$b" "$t" "$st"
  if [ "$st" != - ]; then solved=$((solved + 1)); par2=$(echo "$par2 + $t" | bc -l); else par2=$(echo "$par2 + 2 * $limit" | bc -l); fi
  if [ $cadical = 1 ]; then
    read -r cst ct < "$tmp/cadical.$b"
    if [ "$cst" != - ]; then csolved=$((csolved + 1)); cpar2=$(echo "$cpar2 + $ct" | bc -l); else cpar2=$(echo "$cpar2 + 2 * $limit" | bc -l); fi
    if [ "$st" != - ] && [ "$cst" != - ]; then
      r=$(echo "$t / $ct" | bc -l)
      printf ' %9.2f %7s %7.2f' "$ct" "$cst" "$r"
      ours_both+=("$t"); cad_both+=("$ct"); ratios+=("$r")
      [ "$st" = "$cst" ] || printf '  ANSWERS DIFFER'
    else
      printf ' %9.2f %7s %7s' "$ct" "$cst" -
    fi
  fi
  printf '\n'
done

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
n=${#files[@]}
printf '\ninstances %d, time limit %ss\n' "$n" "$limit"
printf 'ours (%s): solved %d, PAR-2 %.2f\n' "$engine" "$solved" "$(echo "$par2 / $n" | bc -l)"
if [ $cadical = 1 ]; then
  printf 'cadical: solved %d, PAR-2 %.2f\n' "$csolved" "$(echo "$cpar2 / $n" | bc -l)"
  if [ ${#ratios[@]} -gt 0 ]; then
    printf 'solved by both: %d; median time ours %.3f s, cadical %.3f s; median ratio %.2f\n' \
      "${#ratios[@]}" "$(median "${ours_both[@]}")" "$(median "${cad_both[@]}")" "$(median "${ratios[@]}")"
  fi
fi
