#!/usr/bin/env bash
# Runs tv_satbench over a directory of CNF files (plain or .gz) with a
# per-instance time limit and prints per-instance times and answers, and how
# many instances were solved, how many got no answer (time limit, "s
# UNKNOWN"), how many runs ended with an error status (a parse error, a model
# that failed its check, a crash: listed with their last output lines) and
# the PAR-2 score (every run without an answer counts twice the limit); with
# -c also runs cadical on each instance and prints the time ratio.
#
# usage: bench/run_sat.sh [-d dir] [-t seconds] [-j jobs] [-e engine] [-b tv_satbench] [-c] [file-filter]
#   -d dir      instance directory (default: ../shared/bench/sat from the repo
#               root; the public instance sets are not part of the repository)
#   -t seconds  time limit per instance (default 20)
#   -j jobs     parallel runs (default 1, at most 2 recommended)
#   -e engine   engine of tv_satbench (default glucose): any name that
#               `tv_satbench -h` lists (an unknown name ends the script with
#               that list)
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
# The engine names are those of `tv_satbench -h`: the factory's after the
# "-e NAME" line, the engine-direct modes after "or an engine-direct mode",
# both indented, up to the next option.
names=$("$bin" -h | awk '/^  -e NAME/ { on = 1; next } /^  -/ { on = 0 } /or an engine-direct mode/ { next } on' |
  tr -s ' \n' '  ') || { echo "$bin -h failed" >&2; exit 2; }
read -r -a known <<<"$names"
[ ${#known[@]} -gt 0 ] || { echo "no engine names in $bin -h" >&2; exit 2; }
case " ${known[*]} " in
  *" $engine "*) ;;
  *) echo "unknown engine '$engine'; $bin -h lists:" >&2; printf '  %s\n' "${known[@]}" >&2; exit 2 ;;
esac
if [ $cadical = 1 ] && ! command -v cadical >/dev/null; then
  echo "cadical not installed (apt-get install -y cadical)" >&2; exit 2
fi

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# run_one <solver> <file> <output file>: prints "<answer> <seconds>" where
# answer is SAT, UNSAT, - (no answer: time limit or status 0) or ERROR(status)
# (any other status); the solver's output goes to the output file.
run_one() {
  local solver=$1 file=$2 out=$3 start end rc=0
  start=$(date +%s.%N)
  if [ "$solver" = ours ]; then
    timeout "$limit" "$bin" -q -e "$engine" "$file" >"$out" 2>&1 || rc=$?
  else
    timeout "$limit" cadical -q "$file" >"$out" 2>&1 || rc=$?
  fi
  end=$(date +%s.%N)
  local t
  t=$(echo "$end - $start" | bc -l)
  case $rc in
    10) echo "SAT $t" ;;
    20) echo "UNSAT $t" ;;
    0 | 124) echo "- $t" ;;
    *) echo "ERROR($rc) $t" ;;
  esac
}
export -f run_one
export bin engine limit tmp

mapfile -t files < <(find "$dir" -maxdepth 1 -type f \( -name '*.cnf' -o -name '*.cnf.gz' \) | sort | grep -E -- "$filter" || true)
[ ${#files[@]} -gt 0 ] || { echo "no CNF files in $dir" >&2; exit 2; }

solvers=(ours)
[ $cadical = 1 ] && solvers+=(cadical)
for f in "${files[@]}"; do
  for s in "${solvers[@]}"; do
    printf '%s\0%s\0' "$s" "$f"
  done
done | xargs -0 -n 2 -P "$jobs" bash -c 'b=$(basename "$1"); run_one "$0" "$1" "$tmp/$0.$b.out" >"$tmp/$0.$b"'

printf '%-45s %8s %10s' instance ours answer
[ $cadical = 1 ] && printf ' %9s %10s %7s' cadical answer ratio
printf '\n'
declare -A solved=() noanswer=() errors=() par2=()
for s in "${solvers[@]}"; do solved[$s]=0 noanswer[$s]=0 errors[$s]=0 par2[$s]=0; done
ours_both=(); cad_both=(); ratios=(); failed=()
# count SOLVER ANSWER SECONDS: adds one run to the solver's sums.
count() {
  case $2 in
    SAT | UNSAT) solved[$1]=$((solved[$1] + 1)); par2[$1]=$(echo "${par2[$1]} + $3" | bc -l); return ;;
    -) noanswer[$1]=$((noanswer[$1] + 1)) ;;
    *) errors[$1]=$((errors[$1] + 1)) ;;
  esac
  par2[$1]=$(echo "${par2[$1]} + 2 * $limit" | bc -l)
}
for f in "${files[@]}"; do
  b=$(basename "$f")
  read -r st t < "$tmp/ours.$b"
  printf '%-45s %8.2f %10s' "$b" "$t" "$st"
  count ours "$st" "$t"
  [[ $st == ERROR* ]] && failed+=("ours.$b")
  if [ $cadical = 1 ]; then
    read -r cst ct < "$tmp/cadical.$b"
    count cadical "$cst" "$ct"
    [[ $cst == ERROR* ]] && failed+=("cadical.$b")
    if [[ $st == *SAT && $cst == *SAT ]]; then
      r=$(echo "$t / $ct" | bc -l)
      printf ' %9.2f %10s %7.2f' "$ct" "$cst" "$r"
      ours_both+=("$t"); cad_both+=("$ct"); ratios+=("$r")
      [ "$st" = "$cst" ] || printf '  ANSWERS DIFFER'
    else
      printf ' %9.2f %10s %7s' "$ct" "$cst" -
    fi
  fi
  printf '\n'
done

if [ ${#failed[@]} -gt 0 ]; then
  printf '\nERROR:\n'
  for run in "${failed[@]}"; do
    echo "== ${run%%.*} ${run#*.}"
    tail -n 3 "$tmp/$run.out" | cut -c1-200
  done
fi

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {if (NR==0) print "-"; else if (NR%2) print a[(NR+1)/2]; else print (a[NR/2]+a[NR/2+1])/2}'; }
n=${#files[@]}
printf '\ninstances %d, time limit %ss\n' "$n" "$limit"
for s in "${solvers[@]}"; do
  label=$s
  [ "$s" = ours ] && label="ours ($engine)"
  printf '%s: solved %d, no answer %d, error %d, PAR-2 %.2f\n' "$label" "${solved[$s]}" "${noanswer[$s]}" \
    "${errors[$s]}" "$(echo "${par2[$s]} / $n" | bc -l)"
done
if [ $cadical = 1 ] && [ ${#ratios[@]} -gt 0 ]; then
  printf 'solved by both: %d; median time ours %.3f s, cadical %.3f s; median ratio %.2f\n' \
    "${#ratios[@]}" "$(median "${ours_both[@]}")" "$(median "${cad_both[@]}")" "$(median "${ratios[@]}")"
fi
