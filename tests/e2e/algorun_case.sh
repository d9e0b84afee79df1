#!/usr/bin/env bash
# Runs one run line of algorun_cases.txt over its formulas and verifies every
# answer with maxsat_checker: algorun_case.sh TABLE DATA_DIR NAME
# TV_ALGORUN and MAXSAT_CHECKER name the binaries. Exits 77 (skipped) when a
# factory reports the algorithm or SAT solver as not built.
set -u
table=$1 data=$2 name=$3
bin=${TV_ALGORUN:?} checker=${MAXSAT_CHECKER:?}
limit=${TV_SOLVE_TIME_LIMIT:-120}
# trim VAR: strips the blanks around the value of VAR (no subprocess: every
# formula line of the table is read for every run line).
trim() {
  local -n v=$1
  v=${v#"${v%%[![:space:]]*}"}
  v=${v%"${v##*[![:space:]]}"}
}

line=$(grep -E "^${name} *\|" "$table") || { echo "no run line $name"; exit 2; }
IFS='|' read -r _ class argtext extra _ <<<"$line"
trim class
read -r -a args <<<"$argtext"
# An optional field fatal=TEXT: a run that calls the SAT oracle must end with
# "ERROR: TEXT" and status 5 (an oracle that refuses an operation of the
# algorithms); runs answered without a SAT call are verified as usual, and at
# least one run must end with the error.
extra=${extra:-}
trim extra
fatal= fatals=0
case $extra in fatal=*) fatal=${extra#fatal=} ;; esac

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ran=0 failed=0
while IFS='|' read -r _ fclass file expected _; do
  trim fclass; trim file; trim expected
  [ "$class" = all ] || [ "$class" = "$fclass" ] || continue
  rc=0
  timeout "$limit" "$bin" -v -v "${args[@]}" "$data/$file" >"$tmp/out" 2>"$tmp/err" || rc=$?
  if [ $rc = 5 ] && grep -q -e "is not available in this build$" \
    -e "^ERROR: minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)$" "$tmp/out"; then
    echo "skipped: $(grep '^ERROR: ' "$tmp/out")"
    exit 77
  fi
  ran=$((ran + 1))
  if [ -n "$fatal" ] && [ $rc = 5 ] && grep -qxF "ERROR: $fatal" "$tmp/out"; then
    fatals=$((fatals + 1))
  elif [ $rc != 0 ] || [ -s "$tmp/err" ]; then
    echo "FAIL $file: status $rc"; tail -5 "$tmp/out" | cut -c1-300; cat "$tmp/err"
    failed=$((failed + 1))
  # Warning lines of an oracle ("WARN: ...") are no part of the answer.
  elif ! grep -v '^WARN: ' "$tmp/out" >"$tmp/answer" ||
       ! "$checker" "$data/$file" "$tmp/answer" "$expected" >"$tmp/chk" 2>&1; then
    echo "FAIL $file: checker rejected the answer"; cat "$tmp/chk"; tail -5 "$tmp/out" | cut -c1-300
    failed=$((failed + 1))
  fi
done < <(grep -E '^formula *\|' "$table")
echo "$name: $ran formulas, $failed failed"
if [ -n "$fatal" ] && [ $fatals = 0 ]; then
  echo "no run ended with the fatal error '$fatal'"
  failed=1
fi
[ $ran -gt 0 ] && [ $failed = 0 ]
