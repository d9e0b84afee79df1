// Core-guided base: construction, upper-bound probe, core loops, core
// extraction and minimisation, bounds.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "cg_fixture.hh"

// ---------------------------------------------------------------- construction

TEST(CoreGuidedConstruction, BlockingVariablesAndOracle) {
  RecordingScope scope;
  Formula f(3);
  f.add_soft({1, 2}, 1);
  f.add_soft({-1}, 1);
  f.add_soft({3}, 1);
  ExactlyOnePerCoreCG a(f);

  EXPECT_EQ(a.nvars, 3u);
  EXPECT_EQ(a.bvars, (IntVector{4, 5, 6}));
  EXPECT_EQ(a.assumps, (IntVector{-4, -5, -6}));
  EXPECT_EQ(f.soft[0], (IntVector{1, 2, 4}));
  EXPECT_EQ(f.soft[1], (IntVector{-1, 5}));
  EXPECT_EQ(f.soft[2], (IntVector{3, 6}));
  EXPECT_EQ(a.ind2cl_map[4], 0u);
  EXPECT_EQ(a.ind2cl_map[5], 1u);
  EXPECT_EQ(a.ind2cl_map[6], 2u);
  EXPECT_EQ(a.active, std::vector<bool>(3, true));
  EXPECT_EQ(f.ids->last(), 6);
  EXPECT_EQ(a.topw, 4);
  EXPECT_FALSE(a.weighted);
  // No hard clauses: no probe, no SAT call.
  EXPECT_EQ(a.rub, kMaxLINT);
  EXPECT_TRUE(a.hard_sat);
  EXPECT_EQ(a.sat_calls + a.unsat_calls, 0u);
  EXPECT_TRUE(RecordingOracle::history().empty());
  ASSERT_NE(a.oracle, nullptr);
  EXPECT_EQ(RecordingOracle::last->clauses, f.soft.clauses);
  EXPECT_EQ(RecordingOracle::last->solve_calls, 0u);
}

TEST(CoreGuidedConstruction, WeightedFlagAndEncodingCode) {
  RecordingScope scope;
  struct Case {
    IntVector w;
    bool weighted;
  };
  for (const Case& c : {Case{{1, 1, 1}, false}, Case{{2, 1}, true},
                        Case{{2, 0}, true}}) {  // sum equals count, still weighted
    Formula f(1);
    for (LINT w : c.w) f.add_soft({1}, w);
    ExactlyOnePerCoreCG a(f);
    EXPECT_EQ(a.weighted, c.weighted) << c.w.size();
  }
  struct Enc {
    const char* name;
    int code;
  };
  for (const Enc& e : {Enc{"bdd", 1}, Enc{"sortn", 2}, Enc{"warns", 3}, Enc{"seqc", 6}, Enc{"bogus", 0}}) {
    Formula f(1);
    f.add_soft({1}, 1);
    f.opts.pb_enc = e.name;
    ExactlyOnePerCoreCG a(f);
    EXPECT_EQ(a.pb_code, e.code) << e.name;
  }
}

TEST(CoreGuidedConstruction, GivenVariablesSkipProbeAndBlocking) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({1, 2});
  f.add_soft({1, 3}, 1);
  f.add_soft({2, 4}, 1);
  f.ids->last_id = 4;
  ExactlyOnePerCoreCG a(f, IntVector{3, 4});
  EXPECT_TRUE(a.has_rvars);
  EXPECT_EQ(a.rvars, (IntVector{3, 4}));
  EXPECT_EQ(a.phase_lits, (IntVector{-3, -4}));
  EXPECT_TRUE(a.bvars.empty());
  EXPECT_EQ(f.soft[0], (IntVector{1, 3}));
  EXPECT_EQ(f.ids->last(), 4);
  EXPECT_TRUE(RecordingOracle::history().empty());  // no probe
  EXPECT_EQ(RecordingOracle::last->phases, (std::map<ULINT, LINT>{{3, -1}, {4, -1}}));
}

// ---------------------------------------------------------------- probe

TEST(UpperBoundProbe, PhasesHardOnlyAndCompletedModel) {
  RecordingScope scope;
  Formula f(4);
  f.add_hard({1, 2});
  f.add_soft({1, 3, 4}, 4);  // 1 and 3 get +2, 4 nothing
  f.add_soft({-2, -1}, 3);   // 2 gets -3
  f.add_soft({3}, 5);        // unit: nothing
  f.add_soft({-3, 4}, 1);    // 3 gets -1
  ExactlyOnePerCoreCG a(f);

  EXPECT_EQ(a.rub_phases, (IntVector{1, -2, 3}));
  ASSERT_EQ(RecordingOracle::history().size(), 1u);
  const OracleRecord& probe = RecordingOracle::history()[0];
  EXPECT_EQ(probe.clauses, (std::vector<IntVector>{{1, 2}}));
  // Variable 3 is not in the probe's engine: no hint for it.
  EXPECT_EQ(probe.phases, (std::map<ULINT, LINT>{{1, 1}, {2, -1}}));
  EXPECT_EQ(probe.assumptions, (std::vector<IntVector>{{}}));
  EXPECT_EQ(a.sat_calls, 1u);
  EXPECT_EQ(a.unsat_calls, 0u);
  // The engine's model covers variables 1 and 2; 3 and 4 are completed from
  // their scores (3 positive: true; 4 neutral: false).
  EXPECT_EQ(a.rub_model, (IntVector{0, 1, -1, 1, -1}));
  EXPECT_EQ(a.rub, 1);  // only (-3 4) is falsified
  // The main oracle is built afterwards with hard and soft clauses.
  EXPECT_EQ(RecordingOracle::last->clauses.size(), 5u);
}

TEST(UpperBoundProbe, SkippedByOptionAndUnsatisfiableHard) {
  RecordingScope scope;
  {
    Formula f(1);
    f.add_hard({1});
    f.add_soft({-1}, 1);
    f.opts.no_rub = true;
    ExactlyOnePerCoreCG a(f);
    EXPECT_TRUE(RecordingOracle::history().empty());
    EXPECT_EQ(a.rub, kMaxLINT);
  }
  RecordingOracle::history().clear();
  Formula f(1);
  f.add_hard({1});
  f.add_hard({-1});
  f.add_soft({1}, 1);
  ExactlyOnePerCoreCG a(f);
  EXPECT_FALSE(a.hard_sat);
  EXPECT_EQ(a.unsat_calls, 1u);
  EXPECT_EQ(a.oracle->solver, RecordingOracle::last);
  EXPECT_FALSE(a.solve());
  EXPECT_EQ(RecordingOracle::last->solve_calls, 0u);  // no further SAT call
}

// ---------------------------------------------------------------- core loops

TEST(CoreLoops, UnweightedLoopPrintsProgress) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({-1}, 1);
  f.add_soft({2}, 1);
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(), "c (test-cg) curr cost: 1; core sz: 2\n");
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(a.core, (CoreIndices{0, 1}));
  EXPECT_EQ(a.sat_calls, 1u);
  EXPECT_EQ(a.unsat_calls, 1u);
  EXPECT_EQ(a.nrelaxed, 1u);
  EXPECT_EQ(a.bound_calls, std::vector<bool>{true});
  EXPECT_EQ(brute_cost({}, {{1}, {-1}, {2}}, f.weights, model_bits(a.solution, 2)), 1);

  // Verbosity 0 prints nothing.
  Formula g(1);
  g.add_soft({1}, 1);
  g.add_soft({-1}, 1);
  ExactlyOnePerCoreCG b(g);
  StdoutCapture quiet;
  ASSERT_TRUE(b.solve());
  EXPECT_EQ(quiet.text(), "");
  EXPECT_EQ(b.cost, 1);
}

TEST(CoreLoops, UnitCoreBecomesHardUnits) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({-1});
  f.add_soft({1}, 1);
  f.add_soft({2}, 1);
  f.opts.no_rub = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(), "c (test-cg) curr cost: 1; core sz: 1\n");
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(f.hard.clauses, (std::vector<IntVector>{{-1}, {-1}, {-3}}));
  EXPECT_FALSE(a.active[0]);
  EXPECT_EQ(a.assumps[0], -3);  // assumption unchanged
  EXPECT_EQ(a.nrelaxed, 0u);
  // The rebuilt oracle holds the hard clauses and the other soft clause only.
  EXPECT_EQ(RecordingOracle::last->clauses, (std::vector<IntVector>{{-1}, {-1}, {-3}, {2, 4}}));
}

TEST(CoreLoops, EmptyCoreMeansUnsatisfiable) {
  RecordingScope scope;
  Formula f(1);
  f.add_hard({1});
  f.add_hard({-1});
  f.add_soft({1}, 1);
  f.opts.no_rub = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  EXPECT_FALSE(a.solve());
  EXPECT_EQ(captured.text(), "");
  EXPECT_EQ(a.unsat_calls, 1u);
}

TEST(CoreLoops, WeightedLoopSplitsHeavierClauses) {
  RecordingScope scope;
  Formula f(1);
  f.add_soft({1}, 5);
  f.add_soft({-1}, 2);
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(), "c (test-cg) curr cost: 2; core sz: 2\n");
  EXPECT_EQ(a.cost, 2);
  EXPECT_TRUE(a.split_flag);
  EXPECT_EQ(a.wghts, (IntVector{2, 2, 3}));
  EXPECT_EQ(a.bvars, (IntVector{2, 3, 4}));
  EXPECT_EQ(a.assumps, (IntVector{-2, -3, -4}));
  EXPECT_EQ(f.soft[2], (IntVector{1, 4}));
  EXPECT_EQ(a.ind2cl_map[4], 2u);
  EXPECT_EQ(a.active.size(), 3u);
  EXPECT_GT(a.solution[1], 0);  // x1 true: only (-1), weight 2, is falsified
}

// ---------------------------------------------------------------- extraction

TEST(CoreExtraction, TrimmingShrinksUntilStable) {
  RecordingScope scope;
  Formula f(6);
  for (LINT v = 1; v <= 6; ++v) f.add_soft({v}, 1);  // blocking variables 7..12
  f.opts.trim = 5;
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* o = RecordingOracle::last;
  auto& s = RecordingOracle::script();
  s.push_back({false, false, {7, 8, 9, 10, 11, 12}});
  s.push_back({false, false, {7, 8, 9, 10}});
  s.push_back({false, false, {7, 8, 9}});
  s.push_back({false, false, {9, 8, 7}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, (CoreIndices{2, 1, 0}));
  ASSERT_EQ(o->all_assumptions.size(), 4u);  // the loop call and three passes
  EXPECT_EQ(o->all_assumptions[1], (IntVector{-7, -8, -9, -10, -11, -12}));
  EXPECT_EQ(o->all_assumptions[2], (IntVector{-7, -8, -9, -10}));
  EXPECT_EQ(o->all_assumptions[3], (IntVector{-7, -8, -9}));
  EXPECT_EQ(o->limits[3], -1);
}

TEST(CoreExtraction, TrimmingSizesAndNonCoreAnswer) {
  RecordingScope scope;
  Formula f(3);
  for (LINT v = 1; v <= 3; ++v) f.add_soft({v}, 1);  // blocking variables 4..6
  f.opts.trim = 1;
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* o = RecordingOracle::last;
  auto& s = RecordingOracle::script();
  // A core of one literal is not trimmed.
  s.push_back({false, false, {5}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, CoreIndices{1});
  EXPECT_EQ(o->solve_calls, 1u);
  // A core of two literals is.
  s.push_back({false, false, {4, 5}});
  s.push_back({false, false, {4}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, CoreIndices{0});
  EXPECT_EQ(o->solve_calls, 3u);
  // A trimming call that does not answer unsatisfiable keeps the core.
  f.opts.trim = 3;
  s.push_back({false, false, {4, 5, 6}});
  s.push_back({true, false, {}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, (CoreIndices{0, 1, 2}));
  s.push_back({false, false, {4, 6}});
  s.push_back({false, true, {}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, (CoreIndices{0, 2}));
}

// A core variable that is no blocking variable names no soft clause: it is
// skipped (never read as clause 0) and not entered in the map.
TEST(CoreExtraction, UnknownCoreVariablesSkipped) {
  RecordingScope scope;
  Formula f(3);
  f.add_soft({1}, 1);
  f.add_soft({2}, 3);
  f.add_soft({3}, 2);  // blocking variables 4, 5, 6
  ExactlyOnePerCoreCG a(f);
  auto& s = RecordingOracle::script();
  s.push_back({false, false, {2, 6, 9}});
  a.call(a.assumps);
  a.calc_unsat_core();
  EXPECT_EQ(a.core, CoreIndices{2});
  s.push_back({false, false, {7, 5, 6}});
  a.call(a.assumps);
  EXPECT_EQ(a.calc_unsat_core_w(), 2);
  EXPECT_EQ(a.core, (CoreIndices{1, 2}));
  EXPECT_EQ(a.wghts, (IntVector{1, 2, 2, 1}));  // clause 1 split at 2, clause 0 untouched
  // Nothing known in the core: an empty core, weight 0.
  s.push_back({false, false, {9}});
  a.call(a.assumps);
  EXPECT_EQ(a.calc_unsat_core_w(), 0);
  EXPECT_TRUE(a.core.empty());
  EXPECT_EQ(a.ind2cl_map.size(), 4u);
  EXPECT_EQ(a.ind2cl_map.count(9), 0u);
}

TEST(CoreExtraction, SplittingHeavierClause) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 5);
  f.add_soft({2}, 2);
  ExactlyOnePerCoreCG a(f);  // blocking variables 3, 4
  a.core = {0, 1};
  LINT min = 2;
  EXPECT_EQ(a.split_unsat_core(min), 2u);
  EXPECT_EQ(min, 2);
  EXPECT_EQ(a.wghts, (IntVector{2, 2, 3}));
  EXPECT_EQ(f.soft.size(), 3u);
  EXPECT_EQ(f.soft[2], (IntVector{1, 5}));
  EXPECT_EQ(a.bvars.back(), 5);
  EXPECT_EQ(a.assumps.back(), -5);
  EXPECT_TRUE(a.active[2]);
  EXPECT_EQ(a.ind2cl_map[5], 2u);
  EXPECT_EQ(a.core, (CoreIndices{0, 1}));
}

TEST(CoreMinimisation, RemovesUnneededLiterals) {
  RecordingScope scope;
  Formula f(3);
  f.add_soft({1}, 1);   // b = 4
  f.add_soft({-1}, 1);  // b = 5
  f.add_soft({2}, 1);   // b = 6
  f.add_soft({3}, 1);   // b = 7
  f.opts.minz_mncl = 10;
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* o = RecordingOracle::last;
  IntVector c{4, 5, 6, 7};
  a.minimize_unsat_core(&c);
  EXPECT_EQ(c, (IntVector{4, 5}));
  EXPECT_EQ(o->solve_calls, 3u);
  EXPECT_EQ(o->limits, (IntVector{8, 8, 8}));
  EXPECT_EQ(a.minz_fails, 0);
}

// The order belongs to its object: an algorithm built later with other
// weights (on the same blocking variables) must not change it.
TEST(CoreMinimisation, WeightOrderOfAssumptions) {
  RecordingScope scope;
  Formula f(4);
  f.add_soft({1}, 3);  // b = 5
  f.add_soft({2}, 1);  // b = 6
  f.add_soft({3}, 2);  // b = 7
  f.add_soft({4}, 1);  // b = 8
  f.opts.minz_mncl = 1;
  f.opts.minz_mconf = 0;
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* oa = RecordingOracle::last;
  Formula g(4);
  for (LINT v = 1; v <= 4; ++v) g.add_soft({v}, IntVector{1, 3, 2, 3}[v - 1]);
  ExactlyOnePerCoreCG b(g);
  EXPECT_TRUE(a.assump_cmp(-6, -5));
  EXPECT_FALSE(a.assump_cmp(-5, -6));
  EXPECT_TRUE(a.assump_cmp(-8, -6));  // equal weights: smaller literal first
  EXPECT_TRUE(b.assump_cmp(-5, -6));
  // A literal of no blocking variable weighs 0 and is not entered in the map.
  EXPECT_TRUE(a.assump_cmp(-2, -6));
  EXPECT_FALSE(a.assump_cmp(-6, -2));
  EXPECT_EQ(a.ind2cl_map.size(), 4u);
  IntVector lits{-5, -6, -7, -8};
  std::sort(lits.begin(), lits.end(), [&a](LINT x, LINT y) { return a.assump_cmp(x, y); });
  EXPECT_EQ(lits, (IntVector{-8, -6, -7, -5}));
  // Minimisation tries the lightest literal of its own object first.
  IntVector c{5, 6, 7, 8};
  a.minimize_unsat_core(&c);
  ASSERT_EQ(oa->all_assumptions.size(), 1u);
  EXPECT_EQ(oa->all_assumptions[0], (IntVector{-5, -6, -7}));
  EXPECT_TRUE(MSAlgoCG::pair_cmp({3, 0}, {1, 1}));
  EXPECT_FALSE(MSAlgoCG::pair_cmp({1, 0}, {1, 1}));
}

// Every test runs out of budget: the minimisation must still end, after a
// number of passes fixed by the budget options.
TEST(CoreMinimisation, BudgetOptionsAlwaysTerminate) {
  struct Case {
    int cbase, cincr, mconf;
    ULINT calls;
    int fails;
  };
  const Case cases[] = {
      {8, 4, 129, 9, 1},       // budgets 8, 32, 128
      {8, 1, 129, 3, 1},       // factor 1: no growth
      {8, 0, 129, 3, 1},       // factor 0
      {0, 4, 129, 3, 1},       // base 0
      {-1, 4, 129, 3, 1},      // negative base: no limit, no growth
      {8, 4, INT_MAX, 42, 1},  // 8 * 4^13 is the last budget below 2^31
      {200, 4, 129, 0, 1},     // start budget above the limit: no test
      {8, 4, 0, 3, 0},         // no limit: one walk
  };
  for (const Case& c : cases) {
    RecordingScope scope;
    Formula f(3);
    for (LINT v = 1; v <= 3; ++v) f.add_soft({v}, 1);
    f.opts.minz_mncl = 5;
    f.opts.minz_cbase = c.cbase;
    f.opts.minz_cincr = c.cincr;
    f.opts.minz_mconf = c.mconf;
    ExactlyOnePerCoreCG a(f);
    RecordingOracle* o = RecordingOracle::last;
    o->force_no_answer = true;
    IntVector core{4, 5, 6};
    a.minimize_unsat_core(&core);
    EXPECT_EQ(o->solve_calls, c.calls) << c.cbase << " " << c.cincr << " " << c.mconf;
    EXPECT_EQ(a.minz_fails, c.fails) << c.cbase << " " << c.cincr << " " << c.mconf;
    EXPECT_EQ(core, (IntVector{4, 5, 6}));
    if (c.mconf == 0) {
      EXPECT_EQ(o->limits, (IntVector{-1, -1, -1}));
    }
  }
}

TEST(CoreMinimisation, FailureLimitStopsMinimising) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({2}, 1);  // blocking variables 3, 4
  f.opts.trim = 1;
  f.opts.minz_mncl = 5;
  f.opts.minz_cbase = 200;  // every minimisation fails at once
  f.opts.minz_fail = 2;
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* o = RecordingOracle::last;
  for (int round = 0; round < 3; ++round) {
    RecordingOracle::script().push_back({false, false, {3, 4}});
    RecordingOracle::script().push_back({false, false, {3, 4}});
    a.call(a.assumps);
    a.calc_unsat_core();
  }
  EXPECT_EQ(a.minz_fails, 2);
  EXPECT_EQ(o->solve_calls, 6u);
}

// ---------------------------------------------------------------- bounds

TEST(Bounds, SatisfiableWithoutCores) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({2}, 1);
  f.opts.calc_bounds = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(), "c (test-cg) bounds found: [0, 0]\n");
  EXPECT_EQ(a.cost, 0);
  EXPECT_EQ(model_bits(a.solution, 2), 3u);
  EXPECT_EQ(a.sat_calls, 1u);
}

TEST(Bounds, MeetingBoundsSolveWithoutLoop) {
  RecordingScope scope;
  Formula f(1);
  f.add_soft({1}, 3);
  f.add_soft({-1}, 5);
  f.opts.calc_bounds = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(), "c (test-cg) bounds found: [3, 3]\n");
  EXPECT_EQ(a.cost, 3);
  EXPECT_EQ(a.disj_cores, (std::vector<CoreIndices>{{0, 1}}));
  EXPECT_EQ(a.disj_processed, 0);
  EXPECT_EQ(a.sat_calls, 1u);
  EXPECT_EQ(a.unsat_calls, 1u);
  EXPECT_LT(a.solution[1], 0);
}

TEST(Bounds, ProbeRefinesUpperBound) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({1, 2});
  f.add_soft({1}, 5);
  f.add_soft({-1}, 1);
  f.add_soft({1, 2}, 2);  // scores variable 1 positive: the probe sets it true
  f.opts.calc_bounds = true;
  f.opts.verb = 1;
  ExactlyOnePerCoreCG a(f);
  EXPECT_EQ(a.rub, 1);
  StdoutCapture captured;
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(captured.text(),
            "c (test-cg) bounds found: [1, 5]\n"
            "c (test-cg) refining global ub: 5 -> 1\n");
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(a.ub, 1);
  EXPECT_EQ(a.solution, (IntVector{0, 1, -1}));
}

TEST(Bounds, LoopStartsFromLowerBound) {
  RecordingScope scope;
  Formula f(1);
  f.add_soft({1}, 3);
  f.add_soft({-1}, 1);
  f.opts.calc_bounds = true;
  ExactlyOnePerCoreCG a(f);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.lb, 1);
  EXPECT_EQ(a.ub, 3);
  EXPECT_EQ(a.disj_processed, 1);
  EXPECT_EQ(a.bound_calls, std::vector<bool>{false});
  EXPECT_EQ(a.cost, 1);
  EXPECT_GT(a.solution[1], 0);
}

TEST(Bounds, DisjointCoresAccumulateAndEmptyCore) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 2);
  f.add_soft({-1}, 3);
  f.add_soft({2}, 4);
  f.add_soft({-2}, 1);
  ExactlyOnePerCoreCG a(f);
  EXPECT_EQ(a.compute_disj_cores(), 3);
  EXPECT_EQ(a.disj_cores.size(), 2u);
  EXPECT_EQ(a.unsat_calls, 2u);
  EXPECT_EQ(a.compute_disj_cores(), 3);
  EXPECT_EQ(a.disj_cores.size(), 4u);
  EXPECT_EQ(a.unsat_calls, 6u);  // 2 + all 4 recorded cores

  Formula g(1);
  g.add_hard({1});
  g.add_hard({-1});
  g.add_soft({1}, 1);
  g.opts.no_rub = true;
  g.opts.calc_bounds = true;
  ExactlyOnePerCoreCG b(g);
  EXPECT_EQ(b.compute_bounds(), -1);
  EXPECT_FALSE(b.solve());
}

// The disjoint search skips core variables that name no soft clause, and a
// clause outside the search is never switched off in place of another one.
TEST(Bounds, DisjointSearchSkipsUnknownVariables) {
  RecordingScope scope;
  Formula f(3);
  f.add_soft({1}, 5);
  f.add_soft({2}, 3);
  f.add_soft({3}, 2);  // blocking variables 4, 5, 6
  ExactlyOnePerCoreCG a(f);
  RecordingOracle* o = RecordingOracle::last;
  a.active[0] = false;  // the search runs under (-5, -6)
  RecordingOracle::script().push_back({false, false, {9, 4, 6}});
  EXPECT_EQ(a.compute_disj_cores(), 2);
  EXPECT_EQ(a.disj_cores, (std::vector<CoreIndices>{{0, 2}}));
  ASSERT_EQ(o->all_assumptions.size(), 2u);
  EXPECT_EQ(o->all_assumptions[1], (IntVector{-5, 6}));
  // A core of unknown variables only blames no soft clause: the hard
  // clauses are unsatisfiable.
  RecordingOracle::script().push_back({false, false, {9}});
  EXPECT_EQ(a.compute_disj_cores(), -1);
  EXPECT_EQ(a.disj_cores.size(), 1u);
  EXPECT_EQ(a.ind2cl_map.count(9), 0u);
}

TEST(Bounds, UpperBoundScan) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1, 2}, 2);
  f.add_soft({-1}, 3);
  f.add_soft({2}, 4);
  ExactlyOnePerCoreCG a(f);  // blocking variables 3, 4, 5
  // Model: x1 true, x2 false, every blocking variable true.
  RecordingOracle::last->model = {0, 1, -1, 1, 1, 1};
  EXPECT_EQ(a.compute_ub(), 7);  // (-1) and (2) falsified
  RecordingOracle::last->model = {0, 1, -1, -1, 1, -1};
  EXPECT_EQ(a.compute_ub(), 3);  // clauses with a false blocking variable do not count
  EXPECT_EQ(a.solution, (IntVector{0, 1, -1, -1, 1, -1}));
}

// A disjoint core whose lightest clause weighs 0 adds nothing to the lower
// bound, but it is still a core: a lower bound of 0 must not end the solve
// with the model of the disjoint search.
TEST(Bounds, WeightlessCoreIsNotNoCore) {
  RecordingScope scope;
  const std::vector<IntVector> hard{{2}, {2, -1}};
  const std::vector<IntVector> softs{{2, 1}, {-2, 1}, {-1}, {1}, {2, -1}};
  const IntVector w{0, 0, 1, 2, 2};
  Formula f(2);
  for (const IntVector& c : hard) f.add_hard(c);
  for (size_t i = 0; i < softs.size(); ++i) f.add_soft(softs[i], w[i]);
  f.opts.calc_bounds = true;
  ExactlyOnePerCoreCG a(f);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(brute_cost(hard, softs, w, model_bits(a.solution, 2)), 1);
}
