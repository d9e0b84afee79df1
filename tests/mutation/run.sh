#!/usr/bin/env bash
# Mutation check of the engines' heuristics (run on demand, not part of the
# suite). Each mutation below changes one rule on purpose in a scratch copy
# of the sources; the copy is rebuilt and the quick engine tests are run. A
# mutation the tests do not notice is reported as SURVIVED.
#
# usage: tests/mutation/run.sh [-j jobs] [name-filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=4
while getopts "j:" o; do
  case $o in j) jobs=$OPTARG ;; *) sed -n '2,8p' "$0"; exit 2 ;; esac
done
shift $((OPTIND - 1))
filter=${1:-.}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/CMakeLists.txt" "$root/src" "$root/tests" "$root/bench" "$scratch/"
targets="test_engine_search test_glucose test_iminisat test_picosat test_lingeling test_minisat_hmuc"

# name~file (under src/engines)~text~replacement; every occurrence of text
# is replaced.
mutations=$(cat <<'LIST'
iminisat-K-ignored~iminisat/Solver.hh~(double)lbd_queue.average() * lbd_restart_factor~(double)lbd_queue.average()
iminisat-lbd-protection-removed~iminisat/Analyze.cc~if (c.lbd() <= (unsigned)lbd_frozen_limit) c.setProtect();~
iminisat-blocking-from-100~iminisat/Solver.hh~conflicts > 10000 && lbd_queue.full()~conflicts > 100 && lbd_queue.full()
iminisat-last-level-bump-inverted~iminisat/Analyze.cc~arena[reason(v)].lbd() < out_lbd~arena[reason(v)].lbd() > out_lbd
iminisat-selector-pass-over-off~minisat-family/solver_core.inc~v == l_Undef && assumption_flags[var(lits[k])]~false
iminisat-special-reduce-inc-removed~iminisat/Analyze.cc~reduce_interval += reduce_special_inc;~reduce_interval += 0;
iminisat-clause-bump-in-float~minisat-family/solver_analyze.inc~(float)((double)c.activity() + clause_bump)~c.activity() + (float)clause_bump
iminisat-flags-kept-across-calls~iminisat/Solver.cc~assumption_flags[flagged_vars[i]] = 0;~;
glucose-K-ignored~glucose/core/Solver.hh~((double)lbdQueue.getavg() * K)~((double)lbdQueue.getavg())
glucose-blocking-from-100~glucose/core/Solver.hh~conflicts > 10000 && lbdQueue.isvalid()~conflicts > 100 && lbdQueue.isvalid()
glucose-binary-minimisation-off~glucose/core/Solver.cc~minimisationWithBinaryResolution(out_learnt);~;
glucose-frozen-lbd-protection-removed~glucose/core/Solver.cc~if (c.lbd() <= lbLBDFrozenClause) c.setCanBeDel(false);~
glucose-selector-preference-removed~glucose/core/Solver.cc~if (val(lits[k]) == l_True || !isSelector(var(lits[k]))) break;~break;
glucose-last-level-bump-inverted~glucose/core/Solver.cc~.lbd() < lbd) varBumpActivity~.lbd() > lbd) varBumpActivity
picosat-prop2-order-reversed~picosat/core/picosat-core.cc~for (uint32_t k = ps->impls[f].count; k-- > 0;) {~for (uint32_t k = 0; k < ps->impls[f].count; k++) {
picosat-score-bump-off~picosat/core/picosat-core.cc~!has(var, vflag::internal)) bump_score(ps, v);~!has(var, vflag::internal)) (void)v;
picosat-activity-bump-off~picosat/core/picosat-core.cc~*cactivity(c) = addflt(*cactivity(c), ps->cinc);~(void)c;
picosat-sdflips-increment-500~picosat/core/picosat-core.cc~ps->sdflips += 1000;~ps->sdflips += 500;
picosat-min-flipped-inverted~picosat/core/picosat-core.cc~if (v < ps->min_flipped) ps->min_flipped = v;~if (v > ps->min_flipped) ps->min_flipped = v;
lgl-reason-protection-removed~lingeling/lglstore.cc~if (window[k]) keep[k][(size_t)(td->rsn[1] >> 4) / 6] = 1;~;
lgl-clone-query-unchecked~lingeling/lglapi.cc~if (lgl->clone) lglchkcloneres(lgl, fun, self(lgl->clone), res);~;
lgl-removed-literal-unchecked~lingeling/lglapi.cc~int lglremovedlit(LGL* lgl, int elit) { return lglremovedchain(lgl, elit, false); }~int lglremovedlit(LGL* lgl, int elit) { return 0; }
lgl-elim-unit-witness-flipped~lingeling/lglelim.cc~  lglepush(lgl, -w);~  lglepush(lgl, w);
lgl-lift-merge-off~lingeling/lgllift.cc~if (!lgl->mt) merge();~;
lgl-probe-decomposition-off~lingeling/lglprobe.cc~if (hbrs && !lgldecomp(lgl)) {~if (false) {
lgl-block-move-off~lingeling/lglblock.cc~if (move >= 1) lglmvbcls(lgl, lit, other);~;
lgl-gauss-pivot-parity-dropped~lingeling/lglgauss.cc~const int parity = x[n] ^ pparity;~const int parity = x[n];
hmuc-minimisation-drops-ic-uid~minisat-hmuc/Solver.cc~if (!opt_ic_simplify) return false;~if (!opt_ic_simplify) return false; return true;
hmuc-ic-as-dec-progress-rule-off~minisat-hmuc/Solver.cc~!icAsDecPending() && icAsDecStep~icAsDecStep
lgl-removed-literal-representative-unchecked~lingeling/lglapi.cc~    if (!e->equiv) return 0;~    return 0;
lgl-removed-literal-merge-sign-dropped~lingeling/lglapi.cc~    lit = lit < 0 ? -e->repr : e->repr;~    lit = e->repr;
lgl-map-merged-sign-dropped~lingeling/lglmap.cc~map[idx] = r == idx ? 0 : lglmaplit(map, r);~map[idx] = r == idx ? 0 : map[lglabs(r)];
lgl-gauss-export-assigned-parity-flipped~lingeling/lglgauss.cc~if (val > 0) parity ^= 1;~if (val < 0) parity ^= 1;
LIST
)

cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# shellcheck disable=SC2086
cmake --build "$scratch/build" -j "$jobs" --target $targets >/dev/null

run_tests() {
  local t
  for t in $targets; do
    "$scratch/build/tests/$t" --gtest_brief=1 >/dev/null 2>&1 || return 1
  done
}
run_tests || { echo "the unmutated sources fail their tests" >&2; exit 2; }

survived=0
while IFS='~' read -r name file text repl; do
  [ -n "$name" ] && echo "$name" | grep -qE "$filter" || continue
  path="$scratch/src/engines/$file"
  cp "$path" "$path.orig"
  if ! TEXT=$text REPL=$repl python3 - "$path" <<'PY'
import os, sys
p = sys.argv[1]
s = open(p).read()
if os.environ["TEXT"] not in s:
    sys.exit(1)
open(p, "w").write(s.replace(os.environ["TEXT"], os.environ["REPL"]))
PY
  then
    echo "NOT-APPLIED $name (text not found in $file)"
    survived=1
    continue
  fi
  # shellcheck disable=SC2086
  if ! cmake --build "$scratch/build" -j "$jobs" --target $targets >/dev/null 2>&1; then
    echo "NO-BUILD    $name"
  elif run_tests; then
    echo "SURVIVED    $name"
    survived=1
  else
    echo "CAUGHT      $name"
  fi
  mv "$path.orig" "$path"
done <<<"$mutations"
exit $survived
