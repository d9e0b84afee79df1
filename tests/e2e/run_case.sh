#!/usr/bin/env bash
# Runs one case of cases.txt and compares exit status, standard output and
# standard error: run_case.sh TRELVAN DATA_DIR TABLE NAME
set -u
bin=$1 data=$2 table=$3 name=$4
trim() { local s=$1; s=${s#"${s%%[![:space:]]*}"}; printf '%s' "${s%"${s##*[![:space:]]}"}"; }

line=$(grep -E "^${name} *\|" "$table") || { echo "no case $name"; exit 2; }
# Outputs may contain '|' (in "<cnf|wcnf>"), so split only the first four fields.
rest=$line
fields=()
for _ in 1 2 3 4; do fields+=("$(trim "${rest%%|*}")"); rest=${rest#*|}; done
stdin_from=${fields[1]} args=${fields[2]} status=${fields[3]}
# The last field (standard error) never contains '|'.
out_text=$(trim "${rest%|*}")
err_text=$(trim "${rest##*|}")
[ "$rest" = "${rest%|*}" ] && err_text=""

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$data" || exit 2

# The banner as printed by a normal run: the help request's lines with "c ".
"$bin" -h </dev/null | head -4 | sed 's/^/c /' >"$tmp/banner"
echo >>"$tmp/banner"
banner=$(cat "$tmp/banner"; printf x)
banner=${banner%x}

expand() {
  local s
  s=$(printf '%b' "$1"; printf x)
  s=${s%x}
  s=${s//@BANNER@/$banner}
  s=${s//@PROG@/$bin}
  printf '%s' "$s"
}
expand "$out_text" >"$tmp/want_out"
expand "$err_text" >"$tmp/want_err"

read -r -a argv <<<"$args"
case $stdin_from in
  -) "$bin" "${argv[@]}" </dev/null >"$tmp/out" 2>"$tmp/err" ;;
  file:*) "$bin" "${argv[@]}" <"${stdin_from#file:}" >"$tmp/out" 2>"$tmp/err" ;;
  pipe:*) cat "${stdin_from#pipe:}" | "$bin" "${argv[@]}" >"$tmp/out" 2>"$tmp/err" ;;
  *) echo "bad standard input field: $stdin_from"; exit 2 ;;
esac
rc=$?

ok=1
if [ "$rc" != "$status" ]; then echo "exit status $rc, expected $status"; ok=0; fi
if ! cmp -s "$tmp/out" "$tmp/want_out"; then
  echo "standard output differs (- expected, + actual):"; diff "$tmp/want_out" "$tmp/out" | cat -v; ok=0
fi
if ! cmp -s "$tmp/err" "$tmp/want_err"; then
  echo "standard error differs (- expected, + actual):"; diff "$tmp/want_err" "$tmp/err" | cat -v; ok=0
fi
[ $ok = 1 ]
