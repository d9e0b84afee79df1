#!/usr/bin/env bash
# Feeds one formula to trelvan in every way it can arrive (named file, gzip
# file, redirected and piped standard input, gzip through a pipe, a FIFO) and requires
# the same exit status and the same standard output each time.
#   same_output.sh TRELVAN FORMULA   (FORMULA plain; FORMULA.gz must exist next to it)
set -u
bin=$1 f=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

run() {  # run NAME COMMAND...
  local tag=$1; shift
  "$@" >"$tmp/$tag.out" 2>"$tmp/$tag.err"
  echo $? >"$tmp/$tag.rc"
}
run file "$bin" "$f"
run gzfile "$bin" "$f.gz"
run redirect bash -c '"$0" <"$1"' "$bin" "$f"
run pipe bash -c 'cat "$1" | "$0"' "$bin" "$f"
run gzpipe bash -c 'cat "$1" | "$0"' "$bin" "$f.gz"
run gzredirect bash -c '"$0" <"$1"' "$bin" "$f.gz"
run procsub bash -c '"$0" <(cat "$1")' "$bin" "$f"
run gzprocsub bash -c '"$0" <(cat "$1")' "$bin" "$f.gz"

ok=1
for tag in gzfile redirect pipe gzpipe gzredirect procsub gzprocsub; do
  for part in out err rc; do
    if ! cmp -s "$tmp/file.$part" "$tmp/$tag.$part"; then
      echo "$tag differs from the named file in $part:"; diff "$tmp/file.$part" "$tmp/$tag.$part" | head -20
      ok=0
    fi
  done
done
[ $ok = 1 ]
