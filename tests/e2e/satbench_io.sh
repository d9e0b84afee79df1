#!/usr/bin/env bash
# tv_satbench's help, read faults, write faults, malformed input and usage
# errors, through the binary: -h prints the usage and ends with status 0; a
# file that cannot be read to its end (a directory, a cut gzip stream) ends
# with an "ERROR: " line that names it and status 5, never with an answer; a
# result that cannot be written (standard output on /dev/full, or closed)
# ends with status 5; input that trelvan rejects ends with trelvan's message
# and status (its reader reads it: a clause cut off by the end of the file,
# an empty file, text ahead of the format line), and so do a WCNF formula and
# a variable count out of range; an unknown engine name ends with status 5
# before the file is read; usage errors and a file that cannot be opened end
# with status 2.
#   satbench_io.sh TV_SATBENCH DATA_DIR
set -u
bin=$1 data=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ok=1

rc=0
"$bin" -h >"$tmp/out" 2>"$tmp/err" || rc=$?
if [ $rc != 0 ] || [ -s "$tmp/err" ] || [ "$(head -1 "$tmp/out")" != "usage: tv_satbench [-h] [-q] [-e NAME] FILE" ] ||
  ! grep -q -- "-e NAME .*oracle factory" "$tmp/out" || ! grep -qw picosat-ni "$tmp/out"; then
  echo "-h: status $rc"; cat "$tmp/out" "$tmp/err"; ok=0
fi

# A gzip stream cut in the middle.
gzip -c "$data/bench/3sat_100_200_11.cnf" >"$tmp/whole.cnf.gz"
head -c 300 "$tmp/whole.cnf.gz" >"$tmp/cut.cnf.gz"
mkdir "$tmp/dir"
for row in "dir|Is a directory" "cut.cnf.gz|unexpected end of file"; do
  IFS='|' read -r f why <<<"$row"
  for e in pbcore glucose lgl; do
    rc=0
    "$bin" -e $e "$tmp/$f" >"$tmp/out" 2>"$tmp/err" || rc=$?
    if [ $rc != 5 ] || [ "$(cat "$tmp/out")" != "ERROR: cannot read $tmp/$f: $why" ]; then
      echo "-e $e on $f: status $rc, expected 5 and the read error"; cat "$tmp/out" "$tmp/err"; ok=0
    fi
  done
done
# The whole stream still reads.
rc=0
"$bin" -q "$tmp/whole.cnf.gz" >"$tmp/out" 2>&1 || rc=$?
[ $rc = 10 ] && grep -qx "s SATISFIABLE" "$tmp/out" || { echo "whole gzip: status $rc"; cat "$tmp/out"; ok=0; }

for args in "-e pbcore $data/bench/3sat_100_200_11.cnf" "-q $data/e2e/php_4_3.cnf" "-h"; do
  rc=0
  # shellcheck disable=SC2086
  "$bin" $args >/dev/full 2>"$tmp/err" || rc=$?
  if [ $rc != 5 ] || [ "$(cat "$tmp/err")" != "ERROR: cannot write the result: No space left on device" ]; then
    echo "$args on /dev/full: status $rc"; cat "$tmp/err"; ok=0
  fi
  rc=0
  # shellcheck disable=SC2086
  "$bin" $args >&- 2>"$tmp/err" || rc=$?
  if [ $rc != 5 ] || [ "$(cat "$tmp/err")" != "ERROR: cannot write the result: Bad file descriptor" ]; then
    echo "$args on a closed output: status $rc"; cat "$tmp/err"; ok=0
  fi
done

# Endings by status, standard output and standard error: arguments (FILE
# stands for a malformed file, NONE for a missing one) | status | output | error
printf 'p cnf 2 1\n1 a 0\n' >"$tmp/letter.cnf"
printf 'p cnf x 1\n1 0\n' >"$tmp/header.cnf"
printf 'p cnf 1 1\n1073741825 0\n' >"$tmp/large.cnf"
printf 'p cnf 1 1\n1073741824 0\n' >"$tmp/limit.cnf"
printf 'p cnf 2 1\n1 2' >"$tmp/cut.cnf"
: >"$tmp/empty.cnf"
printf 'c no format line\n1 0\n' >"$tmp/noformat.cnf"
printf 'p wcnf 1 1 2\n1 1 0\n' >"$tmp/weighted.cnf"
printf 'p cnf 4294967297 0\n' >"$tmp/count.cnf"
printf 'p cnf -1 0\n' >"$tmp/negcount.cnf"
ff=$'\xff'  # the end of the input, as the reader names it
format="ERROR: Invalid file format. Should be <cnf|wcnf>"
unknown="ERROR: Invalid SAT solver selection in factory: unsupported solver"
hmuc="ERROR: minisat-hmuc incremental wrapper is broken (assumptions are not supported in the solver)"
usage="tv_satbench: usage: tv_satbench [-h] [-q] [-e NAME] FILE"
while IFS='|' read -r args want want_out want_err; do
  read -r -a argv <<<"${args//NONE/$tmp/none.cnf}"
  read -r want <<<"$want"
  want_out=$(eval "echo $want_out") want_err=$(eval "echo $want_err")
  argv=("${argv[@]/#FILE/$tmp/}")
  rc=0
  "$bin" "${argv[@]}" >"$tmp/out" 2>"$tmp/err" || rc=$?
  if [ $rc != "$want" ] || [ "$(cat "$tmp/out")" != "$want_out" ] || [ "$(cat "$tmp/err")" != "$want_err" ]; then
    echo "tv_satbench ${argv[*]}: status $rc, expected $want"; cat "$tmp/out" "$tmp/err"; ok=0
  fi
done <<'ROWS'
FILEletter.cnf                    | 3 | "" | "PARSE ERROR! Unexpected char: a"
-e lgl FILEheader.cnf             | 3 | "" | "PARSE ERROR! Unexpected char: x"
-e pbcore FILElarge.cnf           | 3 | "" | "PARSE ERROR! Literal out of range: 1073741825"
-e lgl FILElimit.cnf              | 3 | "" | "PARSE ERROR! Literal out of range: 1073741824"
-e picosat-ni FILEcut.cnf         | 3 | "" | "PARSE ERROR! Unexpected char: $ff"
-e minisat-direct FILEempty.cnf   | 5 | "$format" | ""
FILEnoformat.cnf                  | 1 | "File without format line" | ""
FILEweighted.cnf                  | 3 | "" | "PARSE ERROR! Unexpected format: wcnf"
FILEcount.cnf                     | 3 | "" | "PARSE ERROR! Variable count out of range: 4294967297"
FILEnegcount.cnf                  | 3 | "" | "PARSE ERROR! Variable count out of range: -1"
-e no-such-solver NONE            | 5 | "$unknown" | ""
-e no-such-solver FILEletter.cnf  | 5 | "$unknown" | ""
-e minisat-hmuc NONE              | 5 | "$hmuc" | ""
NONE                              | 2 | "" | "tv_satbench: cannot open $tmp/none.cnf"
-e lgl NONE                       | 2 | "" | "tv_satbench: cannot open $tmp/none.cnf"
-q                                | 2 | "" | "$usage"
FILEletter.cnf FILEheader.cnf     | 2 | "" | "$usage"
ROWS
[ $ok = 1 ]
