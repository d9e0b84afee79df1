#!/usr/bin/env bash
# Runs one case of cases.txt: run_checker_case.sh CHECKER DATA_DIR TABLE NAME
set -u
checker=$1 data=$2 table=$3 name=$4
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

line=$(grep -E "^${name} *\|" "$table") || { echo "no case $name"; exit 2; }
IFS='|' read -r _ formula output expected status errtext <<<"$line"
formula=$(trim "$formula"); output=$(trim "$output"); expected=$(trim "$expected")
status=$(trim "$status"); errtext=$(trim "$errtext")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf '%b' "$output" >"$tmp/out"
args=("$data/$formula" "$tmp/out")
[ "$expected" != "-" ] && args+=("$expected")
"$checker" "${args[@]}" >"$tmp/stdout" 2>"$tmp/stderr"
rc=$?
ok=1
if [ "$rc" != "$status" ]; then echo "exit status $rc, expected $status"; ok=0; fi
if [ -n "$errtext" ] && ! grep -qF -- "$errtext" "$tmp/stderr"; then
  echo "stderr lacks: $errtext"; ok=0
fi
if [ "$status" = 0 ] && [ -s "$tmp/stderr" ]; then echo "unexpected stderr"; ok=0; fi
if [ $ok = 0 ]; then
  echo "--- stdout"; cat "$tmp/stdout"; echo "--- stderr"; cat "$tmp/stderr"
  exit 1
fi
exit 0
