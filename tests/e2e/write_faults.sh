#!/usr/bin/env bash
# A result that cannot be written is no success: trelvan and tv_algorun with
# standard output on a full device or closed end with "ERROR: cannot write
# the result: REASON" on standard error and status 5, for an optimum, an
# unsatisfiable formula and the help text alike. The same runs into a file
# answer as before (each answer verified by maxsat_checker against its known
# optimum), and the runs that end with another status keep it.
#   write_faults.sh TRELVAN TV_ALGORUN MAXSAT_CHECKER DATA_DIR
set -u
trelvan=$1 algorun=$2 checker=$3 data=$4
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
nospace="ERROR: cannot write the result: No space left on device"
closed="ERROR: cannot write the result: Bad file descriptor"
ok=1

# expect STATUS STDERR TO BIN ARGS...: runs BIN with standard output on the
# file TO, or closed for TO "-", and checks status and standard error.
expect() {
  local want=$1 want_err=$2 to=$3 bin=$4 rc=0
  shift 4
  if [ "$to" = - ]; then
    "$bin" "$@" >&- 2>"$tmp/err" || rc=$?
  else
    "$bin" "$@" >"$to" 2>"$tmp/err" || rc=$?
  fi
  if [ $rc != "$want" ] || [ "$(cat "$tmp/err")" != "$want_err" ]; then
    echo "${bin##*/} $* (output to ${to/#-/closed}): status $rc, expected $want \"$want_err\""
    cat "$tmp/err"
    ok=0
  fi
}

# Answered runs: binary | options | formula (under DATA_DIR) | optimum or UNSAT
# (the last empty hard clause ends the run before any algorithm).
while IFS='|' read -r bin opts formula expected; do
  read -r bin <<<"$bin"
  read -r -a argv <<<"$opts"
  read -r formula expected <<<"$formula $expected"
  path=$trelvan
  [ "$bin" = tv_algorun ] && path=$algorun
  expect 0 "" "$tmp/out" "$path" "${argv[@]}" "$data/$formula"
  "$checker" "$data/$formula" "$tmp/out" "$expected" >"$tmp/chk" 2>&1 ||
    { echo "$bin $opts $formula:"; cat "$tmp/chk"; ok=0; }
  expect 5 "$nospace" /dev/full "$path" "${argv[@]}" "$data/$formula"
  expect 5 "$closed" - "$path" "${argv[@]}" "$data/$formula"
done <<'ROWS'
trelvan    |                    | example.wcnf          | 3
trelvan    |                    | solve/unsat_hard.wcnf | UNSAT
trelvan    |                    | solve/empty_hard.wcnf | UNSAT
tv_algorun | -v -v -a msu3      | example.wcnf          | 3
tv_algorun | -v -v -a msu3      | solve/unsat_hard.wcnf | UNSAT
ROWS

# The help texts: tv_algorun's option list goes through a C++ stream.
for path in "$trelvan" "$algorun"; do
  expect 0 "" "$tmp/out" "$path" -h
  grep -q "Core-guided MaxSAT solver" "$tmp/out" || { echo "${path##*/} -h: no help text"; ok=0; }
  expect 5 "$nospace" /dev/full "$path" -h
  expect 5 "$closed" - "$path" -h
done
grep -q -- "--calc-bounds" "$tmp/out" || { echo "tv_algorun -h: no option list"; ok=0; }

# Other endings keep their statuses, whatever became of their output: a parse
# error (its message on standard error), text ahead of the format line, a file
# that cannot be opened and the CPU-time limit.
expect 3 "PARSE ERROR! Unexpected char: x" /dev/full "$trelvan" "$data/e2e/bad/letter_in_clause.cnf"
expect 1 "" /dev/full "$trelvan" "$data/e2e/bad/no_format_line.cnf"
expect 5 "" /dev/full "$trelvan" "$data/e2e/none.cnf"
expect 1 "" /dev/full "$trelvan" -t 1 "$data/e2e/php_11_10.wcnf"
[ $ok = 1 ]
