#!/usr/bin/env bash
# Names that tv_algorun does not know end the run with one "ERROR: " line (its
# whole output) and status 5, never with status 0 and no answer; "olliti", the default that the
# help text names, answers like "duzedu" (model checked by maxsat_checker).
#   algorun_names.sh TV_ALGORUN MAXSAT_CHECKER DATA_DIR
set -u
bin=$1 checker=$2 data=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ok=1
expect_fatal() {  # message args...
  local want=$1 rc=0
  shift
  "$bin" "$@" "$data/example.wcnf" >"$tmp/out" 2>&1 || rc=$?
  if [ $rc != 5 ] || [ "$(cat "$tmp/out")" != "ERROR: $want" ]; then
    echo "tv_algorun $*: status $rc, expected 5 and \"ERROR: $want\""; cat "$tmp/out"; ok=0
  fi
}
expect_fatal "unknown algorithm 'nope'" -a nope
expect_fatal "unknown algorithm 'DUZEDU'" -a DUZEDU
expect_fatal "Invalid SAT solver selection in factory: unsupported solver" -a msu3 -s nope
for a in olliti duzedu; do
  rc=0
  "$bin" -v -v -a $a "$data/example.wcnf" >"$tmp/out" 2>&1 || rc=$?
  if [ $rc != 0 ] || ! "$checker" "$data/example.wcnf" "$tmp/out" 3 >"$tmp/chk" 2>&1; then
    echo "tv_algorun -a $a: status $rc"; cat "$tmp/out" "$tmp/chk"; ok=0
  fi
done
[ $ok = 1 ]
