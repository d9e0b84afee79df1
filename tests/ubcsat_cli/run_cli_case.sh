#!/usr/bin/env bash
# Runs one case of the case table from the data directory and compares exit
# status, standard output and standard error: run_cli_case.sh BIN DATA TABLE NAME
# An argument <FILE gives the program FILE as standard input, an argument
# >FILE sends its standard output to FILE and >&- closes it (the expected
# standard output is then empty); an expected output @FILE:PATH@ is the file
# PATH of the data directory. Lines of the statistics whose values are times,
# and the time of a ParamILS line, are compared with the value masked as T.
set -u
bin=$1 data=$2 table=$3 name=$4
strip() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }

line=$(grep -E "^${name} *\|" "$table") || { echo "no case $name"; exit 2; }
IFS='|' read -r _ args status want_out want_err <<<"$line"
args=$(strip "$args") status=$(strip "$status")

# Expands \n escapes, @ARGS:N@ (N arguments "x") and the texts defined by
# lines "@NAME@ = text" of the table.
expand() {
  local s=$1 def key val
  while IFS= read -r def; do
    key=${def%% = *} val=${def#* = }
    s=${s//$key/$val}
  done < <(grep -E '^@[A-Z]+@ = ' "$table")
  printf '%b' "$s"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
want() {
  local text
  text=$(strip "$1")
  if [[ $text =~ ^@FILE:([^@]+)@$ ]]; then
    cp "$data/${BASH_REMATCH[1]}" "$2" || exit 2
  else
    expand "$text" >"$2"
  fi
}
want "$want_out" "$tmp/want_out"
want "$want_err" "$tmp/want_err"

read -r -a argv <<<"$args"
if [[ $args =~ ^@ARGS:([0-9]+)@$ ]]; then
  argv=()
  for ((k = 0; k < BASH_REMATCH[1]; k++)); do argv+=(x); done
fi
input=/dev/null output=$tmp/raw
args_kept=()
for a in "${argv[@]}"; do
  case $a in
    \<*) input=${a#<} ;;
    \>*) output=${a#>} ;;
    *) args_kept+=("$a") ;;
  esac
done
cd "$data" || exit 2
if [ "$output" = "&-" ]; then
  "$bin" "${args_kept[@]}" <"$input" >&- 2>"$tmp/err"
else
  "$bin" "${args_kept[@]}" <"$input" >"$output" 2>"$tmp/err"
fi
rc=$?
[ "$output" = "$tmp/raw" ] || : >"$tmp/raw"
sed -E -e 's/^((TotalCPUTimeElapsed|FlipsPerSecond|CPUTime_[A-Za-z0-9.\/]+|MeasuredCPUTime_[A-Za-z0-9.\/]+)( = |,)).*/\1T/' \
  -e 's/^(Result for ParamILS: [A-Z]+, )[^,]*/\1T/' "$tmp/raw" >"$tmp/out"

ok=1
[ "$rc" = "$status" ] || { echo "exit status $rc, expected $status"; ok=0; }
cmp -s "$tmp/out" "$tmp/want_out" || { echo "standard output (- expected, + actual):"; diff "$tmp/want_out" "$tmp/out"; ok=0; }
cmp -s "$tmp/err" "$tmp/want_err" || { echo "standard error (- expected, + actual):"; diff "$tmp/want_err" "$tmp/err"; ok=0; }
[ $ok = 1 ]
