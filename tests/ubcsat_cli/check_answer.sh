#!/usr/bin/env bash
# Runs the command-line driver and checks the assignment it prints against
# the formula with the result checker:
#   check_answer.sh BIN CHECKER DATA TABLE NAME
# Table rows: name | formula | kind | arguments. Kinds: "model" (the literal
# lines of the model report, every clause true), "satcomp" (the s and v
# lines, every clause true), "maxsatcomp" (the s, o and v lines: strictly
# falling o values, the last v line has the cost of the last o line),
# "wmodel" (the model report's literal lines of a weighted run cost exactly
# the -wtarget of the arguments),
# "optimum" (as maxsatcomp, and the last o line equals the -wtarget value).
set -u
expected=
bin=$1 checker=$2 data=$3 table=$4 name=$5
strip() { sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' <<<"$1"; }
line=$(grep -E "^${name} *\|" "$table") || { echo "no case $name"; exit 2; }
IFS='|' read -r _ formula kind args <<<"$line"
formula=$(strip "$formula") kind=$(strip "$kind") args=$(strip "$args")
read -r -a argv <<<"$args"
# The optimum that the kinds "wmodel" and "optimum" check against.
target=$(sed -n 's/.*-wtarget \([0-9][0-9]*\).*/\1/p' <<<"$args")
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$data" || exit 2
"$bin" -i "$formula" "${argv[@]}" >"$tmp/raw" 2>"$tmp/err" </dev/null
rc=$?
case $kind in
  model)
    [ "$rc" = 0 ] || { echo "exit status $rc"; cat "$tmp/err"; exit 1; }
    { echo "s SATISFIABLE"; grep -E '^ -?[0-9]' "$tmp/raw" | sed 's/^/v/'; } >"$tmp/answer" ;;
  satcomp)
    [ "$rc" = 10 ] || { echo "exit status $rc, expected 10"; exit 1; }
    grep -E '^[sv] ' "$tmp/raw" >"$tmp/answer" ;;
  maxsatcomp)
    [ "$rc" = 0 ] || { echo "exit status $rc"; exit 1; }
    grep -E '^[sov] ' "$tmp/raw" >"$tmp/answer"
    grep -q '^o ' "$tmp/answer" || { echo "no o line"; cat "$tmp/raw"; exit 1; } ;;
  wmodel)
    # A weighted run with -wtarget at the optimum: the model report's literal
    # lines must reach exactly that cost with every hard clause true.
    [ "$rc" = 0 ] || { echo "exit status $rc"; cat "$tmp/err"; exit 1; }
    [ -n "$target" ] || { echo "wmodel needs -wtarget"; exit 2; }
    expected=$target
    { echo "s OPTIMUM FOUND"; echo "o $target"; grep -E '^ -?[0-9]' "$tmp/raw" | sed 's/^/v/'; } >"$tmp/answer" ;;
  optimum)
    [ "$rc" = 0 ] || { echo "exit status $rc"; exit 1; }
    grep -E '^[sov] ' "$tmp/raw" >"$tmp/answer"
    best=$(grep '^o ' "$tmp/answer" | tail -n 1 | cut -c3-)
    [ -n "$target" ] && [ "$best" = "$target" ] || { echo "best ${best:-none}, optimum $target"; cat "$tmp/raw"; exit 1; } ;;
  *) echo "unknown kind $kind"; exit 2 ;;
esac
"$checker" "$formula" "$tmp/answer" ${expected:+"$expected"} || { echo "--- answer"; cat "$tmp/answer"; exit 1; }
