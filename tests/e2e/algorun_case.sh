#!/usr/bin/env bash
# Runs one run line of algorun_cases.txt over its formulas and verifies every
# answer with maxsat_checker: algorun_case.sh TABLE DATA_DIR NAME
# TV_ALGORUN and MAXSAT_CHECKER name the binaries. A run line may end with a
# fourth field "fatal=TEXT": its runs must then end with "ERROR: TEXT" and
# status 5 (at least one of them; a run that answers before it meets the
# fatal operation is verified as usual). Any other fatal end fails the run.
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
IFS='|' read -r _ class argtext extra <<<"$line"
trim class; trim extra
fatal=
case $extra in fatal=*) fatal=${extra#fatal=} ;; ?*) echo "unknown field '$extra' in run line $name"; exit 2 ;; esac
read -r -a args <<<"$argtext"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ran=0 failed=0 fatals=0
while IFS='|' read -r _ fclass file expected _; do
  trim fclass; trim file; trim expected
  [ "$class" = "$fclass" ] || { [ "$class" = all ] && [[ $fclass == weighted || $fclass == unweighted ]]; } || continue
  rc=0
  timeout "$limit" "$bin" -v -v "${args[@]}" "$data/$file" >"$tmp/out" 2>"$tmp/err" || rc=$?
  ran=$((ran + 1))
  if [ -n "$fatal" ] && [ $rc = 5 ] && [ ! -s "$tmp/err" ] && [ "$(tail -1 "$tmp/out")" = "ERROR: $fatal" ]; then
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
echo "$name: $ran formulas, $failed failed${fatal:+, $fatals ended with the expected fatal error}"
[ -z "$fatal" ] || [ $fatals -gt 0 ] || { echo "no run ended with ERROR: $fatal"; failed=1; }
[ $ran -gt 0 ] && [ $failed = 0 ]
