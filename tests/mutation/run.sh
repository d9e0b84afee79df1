#!/usr/bin/env bash
# Mutation check of the engines' heuristics and of a few rules of the
# translator and the searches (run on demand, not part of the suite). Each
# mutation below changes one rule on purpose in a scratch copy of the
# sources; the copy is rebuilt and the quick tests of that area are run. A
# mutation the tests do not notice is reported as SURVIVED, one whose text is
# no longer in the source as NOT APPLIED, one that no longer builds as DOES
# NOT COMPILE (it checks nothing: rewrite it so that it compiles); any of the
# three makes the exit status 1. A test binary that runs past its time limit
# (five times its time on the unmutated sources, plus 30 s) counts as caught,
# as the suite's time limits would catch it, and is reported as such.
#
# A test named "ctest:REGEX" in the fifth field runs the suite's tests that
# match REGEX through ctest (the end-to-end scripts); the whole tree is then
# built once, and those tests keep their own time limits.
#
# usage: tests/mutation/run.sh [-j jobs] [name-filter]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
jobs=4
while getopts "j:" o; do
  case $o in j) jobs=$OPTARG ;; *) sed -n '2,17p' "$0"; exit 2 ;; esac
done
shift $((OPTIND - 1))
filter=${1:-.}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cp -r "$root/CMakeLists.txt" "$root/src" "$root/tests" "$root/bench" "$scratch/"
engine_targets="test_engine_search test_glucose test_iminisat test_picosat test_lingeling test_minisat_hmuc"

# The tests that check a source file: the optional fifth field of the row
# (test binaries, each with an optional ":gtest-filter"), else every test of
# the binaries of the file's area.
targets_of() {
  local file=$1 given=$2
  if [ -n "$given" ]; then echo "$given"; return; fi
  case $file in
    src/pbtranslator/*) echo test_pbtranslator ;;
    src/algorithms/*) echo test_bound_search ;;
    *) echo "$engine_targets" ;;
  esac
}

# name~file~text~replacement[~tests]; file is under src/engines, or under
# the repository when it starts with src/. Every occurrence of text is
# replaced; \n in text or replacement stands for a line break.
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
lgl-reason-protection-removed~lingeling/lglstore.cc~if (window[k]) keep[k][(td->rsn[1] >> 4) / 6] = 1;~;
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
picosat-restart-at-level-2~picosat/core/picosat-search.inc~ps->conflicts >= ps->lrestart && ps->level > 2) restart(ps);~ps->conflicts >= ps->lrestart && ps->level > 1) restart(ps);
picosat-restart-from-level-4~picosat/core/picosat-search.inc~ps->conflicts >= ps->lrestart && ps->level > 2) restart(ps);~ps->conflicts >= ps->lrestart && ps->level > 3) restart(ps);
picosat-initial-reduce-limit-900~picosat/core/picosat-search.inc~ps->lreduce = 1000;~ps->lreduce = 900;
picosat-reduce-limit-growth-111~picosat/core/picosat-core.cc~ps->lreduce = ps->lreduce * 110 / 100;~ps->lreduce = ps->lreduce * 111 / 100;
picosat-adjust-period-growth-120~picosat/core/picosat-core.cc~ps->lreduceadjustinc * 121 / 100~ps->lreduceadjustinc * 120 / 100
picosat-reduce-share-rounded-half~picosat/core/picosat-search.inc~* percentage + 99) / 100~* percentage + 50) / 100
picosat-reduce-share-counts-satisfied~picosat/core/picosat-search.inc~(ps->nlclauses + 1 - lcollect)~(ps->nlclauses + 1)
picosat-simplify-delay-factor-9~picosat/core/picosat-search.inc~10 * (ps->olits + ps->llits) + 100000~9 * (ps->olits + ps->llits) + 100000
picosat-simplify-delay-cap-3000000~picosat/core/picosat-search.inc~if (delta > 2000000) delta = 2000000;~if (delta > 3000000) delta = 3000000;
pbt-subset-skips-first-literal~src/pbtranslator/sat_elite_simp.cc~for (int i = 0; i < na && r; i++)~for (int i = 1; i < na && r; i++)~test_pbtranslator:PbtSatEliteSimp.SignatureCollisions*
pbt-subset-skips-last-literal~src/pbtranslator/sat_elite_simp.cc~for (int i = 0; i < na && r; i++)~for (int i = 0; i + 1 < na && r; i++)~test_pbtranslator:PbtSatEliteSimp.SignatureCollisions*
pbt-subset-skips-a-literal-of-the-superset~src/pbtranslator/sat_elite_simp.cc~for (int i = 0; i < nb; i++) marks[b[i]] = 1;~for (int i = 1; i < nb; i++) marks[b[i]] = 1;
pbt-strengthened-by-the-wrong-sign~src/pbtranslator/sat_elite_simp.cc~strengthenClause(cands[k], s[i]);~strengthenClause(cands[k], neg(s[i]));~test_pbtranslator:PbtSatEliteSimp.SelfSub*
pbt-added-clause-neighbours-of-the-same-sign~src/pbtranslator/sat_elite_simp.cc~vec<Clause>& nl = occurs[neg(l)];~vec<Clause>& nl = occurs[l];
prgit-geometric-bound-one-higher~src/algorithms/ms_prgit.cc~lb = cgutil::sat_add(step, start - 1);~lb = cgutil::sat_add(step, start);
reader-ff-ends-input~src/frontend/fmt_reader.cc~return c == StreamBuffer::kEnd; }~return c == StreamBuffer::kEnd || c == 255; }~test_frontend
ubcsat-reader-near-drops-token~ubcsat/ubcsat-reader.cc~std::string near = token + sLine;~std::string near = sLine;~test_ubcsat
sls-improved-start-dropped~src/oracles/adapters/ubcsat12_sls_wrapper.cc~if (bSolutionFound || _final_quality < _init_quality) {~if (bSolutionFound) {~test_sls_oracle
reader-nul-ends-comment~src/frontend/fmt_reader.cc~    if (is_line_end(c)) return;~    if (is_line_end(c) || c == 0) return;~test_frontend:Formats/ReadTest.*/byte_0_in_comments
reader-nul-ends-comment-e2e~src/frontend/fmt_reader.cc~    if (is_line_end(c)) return;~    if (is_line_end(c) || c == 0) return;~ctest:^solve\.byte_00_comment
reader-vt-not-space~src/frontend/fmt_reader.cc~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13 && c != 11); }~test_frontend:Formats/ReadTest.*/vt_and_ff_are_white_space
reader-vt-not-space-e2e~src/frontend/fmt_reader.cc~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13 && c != 11); }~ctest:^solve\.vt_ff_space
reader-ff-not-space~src/frontend/fmt_reader.cc~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13 && c != 12); }~test_frontend:Formats/ReadTest.*/vt_and_ff_are_white_space
reader-ff-not-space-e2e~src/frontend/fmt_reader.cc~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13); }~bool is_space(int c) { return c == ' ' || (c >= 9 && c <= 13 && c != 12); }~ctest:^solve\.vt_ff_space
covers-find-disjoint-reencode-dropped~src/algorithms/framework/ms_covers.hh~      reencode_covers(a, s, false);~~ctest:^e2e\.cover_search_progress$
covers-bincd-bounds-unsat-counted-sat~src/algorithms/framework/ms_covers.hh~      a.unsat_calls += 1;~      a.sat_calls += 1;~test_msu3:BinCDSteps.BoundsCallUnsatisfiable
covers-prg-bounds-unsat-unconstrained~src/algorithms/framework/ms_covers.hh~    if constexpr (constrained) {~    if constexpr (false) {~test_msu3:BinCDSteps.BoundsCallUnsatisfiable
covers-supporting-cores-not-copied~src/algorithms/framework/ms_covers.hh~      c.ncores = b->ncores;~~test_msu3:PrgbcdSteps.GeometricThenSupportingSolver
bmo-probe-refines-with-lighter-levels~src/algorithms/ms_bincd2.cc~  if (!in_steps || weighted) return true;~  return true;~test_msu3:Msu3Random.CompleteMultilevelWeights
bmo-probe-refines-with-lighter-levels-e2e~src/algorithms/ms_bincd2.cc~  if (!in_steps || weighted) return true;~  return true;~ctest:^algorun\.(bcd2|prgbcd2)_bmo_bounds$
lgl-unhide-stamp-unit-first-skipped~lingeling/lglunhide.cc~for (int i = lglcntstk(&units_); i-- > 0;)~for (int i = lglcntstk(&units_); i-- > 1;)~test_lingeling:Unhiding.*
lgl-unhide-stamp-unit-last-skipped~lingeling/lglunhide.cc~for (int i = lglcntstk(&units_); i-- > 0;)~for (int i = lglcntstk(&units_) - 1; i-- > 0;)~test_lingeling:Unhiding.*
frontend-write-check-removed~src/frontend/main.cc~  exit_if_output_failed(std::cout.good());~~ctest:^e2e\.write_faults$
output-check-removed~src/clset/output_check.cc~if (flushed && !std::ferror(stdout) && others_good) {~if (true) {~ctest:^e2e\.write_faults$
output-check-flush-reason-dropped~src/clset/output_check.cc~const int reason = !flushed ? flush_errno : found;~const int reason = found;~ctest:^satbench\.help_and_io_faults$
output-check-earlier-reason-dropped~src/clset/output_check.cc~const int reason = !flushed ? flush_errno : found;~const int reason = !flushed ? flush_errno : 0;~ctest:^e2e\.write_faults$
ubcsat-write-check-removed~ubcsat/ubcsat-io.cc~if (fflush(file) == 0 && !ferror(file)) return;~return;~ctest:^ubcsat_cli\.write_
satbench-write-check-removed~src/../bench/satdriver/satbench.cc~exit_if_output_failed();~;~ctest:^satbench\.help_and_io_faults$
satbench-model-check-off~src/../bench/satdriver/satbench.cc~if (!clause_sat) {~if (false) {~ctest:^satbench\.every_name$
satbench-model-fault-status-2~src/../bench/satdriver/satbench.cc~fault("the model does not satisfy~fail("the model does not satisfy~ctest:^satbench\.every_name$
satbench-name-untested~src/../bench/satdriver/satbench.cc~    {"picosat935-ni", run_picosat935_ni},~    {"picosat935-ni", run_picosat935_ni}, {"unchecked", [](const Cnf&, bool) { return 0; }},~ctest:^satbench\.every_name$
satbench-parse-status-2~src/../bench/satdriver/satbench.cc~    std::exit(3);~    std::exit(2);~ctest:^satbench\.help_and_io_faults$
satbench-name-after-file~src/../bench/satdriver/satbench.cc~if (chosen == nullptr) adapter = std::make_unique<FactorySolver>(engine);~if (chosen == nullptr) { read_cnf(file); adapter = std::make_unique<FactorySolver>(engine); }~ctest:^satbench\.help_and_io_faults$
satbench-model-check-skips-last-clause~src/../bench/satdriver/satbench.cc~if (!clause_sat) {~if (!clause_sat && clause < static_cast<size_t>(std::count(cnf.lits.begin(), cnf.lits.end(), 0))) {~ctest:^satbench\.every_name$
satbench-core-check-ignored~src/../bench/satdriver/satbench.cc~        if (!why.empty()) fault(why);~~ctest:^satbench\.every_name$
satbench-reads-wcnf-weighted~src/../bench/satdriver/satbench.cc~read_formula_from(in, store, true,~read_formula_from(in, store, false,~ctest:^satbench\.help_and_io_faults$
satbench-variable-count-unchecked~src/../bench/satdriver/satbench.cc~if (store.declared_vars < 0 || store.declared_vars >= kMaxLiteralMagnitude) {~if (false) {~ctest:^satbench\.help_and_io_faults$
reader-cut-clause-closed~src/frontend/fmt_reader.cc~  if (c == StreamBuffer::kEnd) unexpected_char(255);~  if (c == StreamBuffer::kEnd) return 0;~ctest:^satbench\.help_and_io_faults$
dynhard-global-bound-skips-hardened~src/algorithms/ms_msu3.cc~(i < active.size() && active[i]) || (i < dyn_hardened.size() && dyn_hardened[i])~(i < active.size() && active[i])~ctest:^algorun\.(msu3|binc)_dyn_levels$
dynhard-supporter-bound-model-dropped~src/algorithms/ms_prgbc.cc~if (!s.global_ub_model.empty()) global_ub_model = s.global_ub_model;~;~ctest:^algorun\.prgbc_dyn_strat$
prgbc-oracle-kept-after-hardening~src/algorithms/ms_prgbc.cc~    if (inactive_count() != oracle_inactive) reinit_oracle();~~ctest:^algorun\.prgbc_dyn_levels$
binc-bounds-takes-dearer-model~src/algorithms/ms_binc.cc~      if (get_ub() <= lb) return 1;~      return 1;~ctest:^algorun\.prgbc_levels$
dynhard-level-step-not-followed~src/algorithms/ms_binc.cc~if (dyn_hard_on && lb < cost) reduce_residuals(cost - lb);~;~ctest:^algorun\.binc_dyn_levels$
dynhard-cut-step-followed-partly~src/algorithms/ms_prgbc.cc~reduce_residuals(next - prev_lb)~reduce_residuals(lb - prev_lb)~test_msu3:DynamicHardening.*
LIST
)

selected=()
while IFS='~' read -r name file text repl given; do
  [ -n "$name" ] && echo "$name" | grep -qE "$filter" || continue
  selected+=("$name~$file~$text~$repl~$given")
done <<<"$mutations"
[ ${#selected[@]} -gt 0 ] || { echo "no mutation matches '$filter'" >&2; exit 2; }

all_targets=""
for row in "${selected[@]}"; do
  IFS='~' read -r name file text repl given <<<"$row"
  [[ $file == src/* ]] || file=src/engines/$file
  read -r -a ts <<<"$(targets_of "$file" "$given")"
  all_targets="$all_targets ${ts[*]%%:*}"
done
all_targets=$(echo "$all_targets" | tr ' ' '\n' | sed '/^$/d' | sort -u | tr '\n' ' ')

cmake -S "$scratch" -B "$scratch/build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# The front-end tests also run the two binaries: they are rebuilt with every
# mutation. A ctest row needs the whole tree.
bins="trelvan tv_algorun"
[[ " $all_targets " == *" ctest "* ]] && bins="all"
all_targets=$(echo " $all_targets " | sed 's/ ctest / /')
# shellcheck disable=SC2086
cmake --build "$scratch/build" -j "$jobs" --target $all_targets $bins >/dev/null

# Time limit of each test binary: five times its time on the unmutated
# sources, plus 30 s.
declare -A limit
for t in $all_targets; do
  start=$SECONDS
  "$scratch/build/tests/$t" --gtest_brief=1 >/dev/null 2>&1 || { echo "the unmutated sources fail $t" >&2; exit 2; }
  limit[$t]=$(( (SECONDS - start) * 5 + 30 ))
done

# 0: every test passes; 1: a test fails; 2: a test runs past its limit.
run_tests() {
  local t bin filter rc
  for t in "$@"; do
    if [[ $t == ctest:* ]]; then
      ctest --test-dir "$scratch/build" -R "${t#ctest:}" >/dev/null 2>&1 || return 1
      continue
    fi
    bin=${t%%:*} filter=*
    [[ $t == *:* ]] && filter=${t#*:}
    rc=0
    timeout -k 10 "${limit[$bin]}" "$scratch/build/tests/$bin" --gtest_brief=1 --gtest_filter="$filter" \
      >/dev/null 2>&1 || rc=$?
    [ $rc -eq 124 ] || [ $rc -eq 137 ] && return 2
    [ $rc -eq 0 ] || return 1
  done
  return 0
}

caught=0 survived=0 not_applied=0 no_build=0
for row in "${selected[@]}"; do
  IFS='~' read -r name file text repl given <<<"$row"
  [[ $file == src/* ]] || file=src/engines/$file
  path="$scratch/$file"
  if [ ! -f "$path" ] || ! TEXT=$text REPL=$repl python3 - "$path" <<'PY'
import os, sys
p = sys.argv[1]
s = open(p).read()
text = os.environ["TEXT"].replace("\\n", "\n")
repl = os.environ["REPL"].replace("\\n", "\n")
if text not in s:
    sys.exit(1)
open(p + ".orig", "w").write(s)
open(p, "w").write(s.replace(text, repl))
PY
  then
    echo "NOT APPLIED     $name (text not found in $file)"
    not_applied=$((not_applied + 1))
    continue
  fi
  read -r -a targets <<<"$(targets_of "$file" "$given")"
  # shellcheck disable=SC2086
  build_targets=$(echo " ${targets[*]%%:*} " | sed 's/ ctest / /')
  # shellcheck disable=SC2086
  if ! cmake --build "$scratch/build" -j "$jobs" --target $build_targets $bins >/dev/null 2>&1; then
    echo "DOES NOT COMPILE $name"
    no_build=$((no_build + 1))
  else
    rc=0
    run_tests "${targets[@]}" || rc=$?
    case $rc in
      0) echo "SURVIVED        $name"; survived=$((survived + 1)) ;;
      1) echo "CAUGHT          $name"; caught=$((caught + 1)) ;;
      *) echo "CAUGHT (limit)  $name"; caught=$((caught + 1)) ;;
    esac
  fi
  # The restored file is older than the mutated build: touch it so that
  # the next build compiles it again.
  mv "$path.orig" "$path"
  touch "$path"
done

echo
echo "caught $caught, survived $survived, not applied $not_applied, does not compile $no_build"
[ $((survived + not_applied + no_build)) -eq 0 ]
