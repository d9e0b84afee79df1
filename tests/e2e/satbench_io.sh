#!/usr/bin/env bash
# tv_satbench's help, read faults and write faults, through the binary:
# -h prints the usage and ends with status 0; a file that cannot be read to
# its end (a directory, a cut gzip stream) ends with an "ERROR: " line that
# names it and status 5, never with an answer; a result that cannot be
# written (standard output on /dev/full) ends with status 5.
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
done
[ $ok = 1 ]
