// Behaviour of the OLL algorithm with iterative sums on hand-made formulas:
// progress and level lines, relaxation of small cores, core bookkeeping, and
// the oracle's clauses staying where a rebuild finds them.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "duzedu_support.hh"
#include "support/stdout_capture.hh"

namespace {

using duztest::Formula;

// The test oracle, but every unsatisfiable answer reports all assumptions as
// its core, so trimming and minimisation have something to remove.
class WholeCoreOracle : public FakeOracle {
 public:
  using FakeOracle::FakeOracle;
  int solve() override {
    int r = FakeOracle::solve();
    if (r == SAT_False) {
      unsat_core.clear();
      for (LINT a : last_assumptions) {
        LINT v = a < 0 ? -a : a;
        if (std::find(unsat_core.begin(), unsat_core.end(), v) == unsat_core.end()) unsat_core.push_back(v);
      }
    }
    return r;
  }
  static SATSolverLowLevelWrapper* build(IDManager& idm, SATSolverConfig&) { return new WholeCoreOracle(idm); }
};

class WholeCoreScope {
 public:
  WholeCoreScope() { SATSolverLLFactory::builder_override = &WholeCoreOracle::build; }
  ~WholeCoreScope() { SATSolverLLFactory::builder_override = nullptr; }
};

Formula units_both_polarities(LINT w1, LINT w2) {
  Formula f;
  f.nvars = 2;
  f.soft = {{1}, {-1}, {2}, {-2}};
  f.weights = {w1, w1, w2, w2};
  return f;
}

TEST(Duzedu, ProgressLines) {
  FakeOracleScope scope;
  Options o;
  o.verb = 1;
  duztest::RunResult r = duztest::run(units_both_polarities(1, 1), o);
  ASSERT_TRUE(r.optimum);
  EXPECT_EQ(r.cost, 2);
  EXPECT_EQ(r.out,
            "c (msu-olliti) n cores: 1; n sums: 1; curr cost: 1; core sz: 2; core min: 1\n"
            "c (msu-olliti) n cores: 2; n sums: 2; curr cost: 2; core sz: 2; core min: 1\n");
  // Verbosity 0: nothing at all.
  o.verb = 0;
  EXPECT_EQ(duztest::run(units_both_polarities(1, 1), o).out, "");
}

TEST(Duzedu, ProgressLineShowsShrunkCore) {
  WholeCoreScope scope;
  Options o;
  o.verb = 1;
  o.trim = 1;
  o.minz_mncl = 10;
  o.minz_mconf = 0;
  duztest::RunResult r = duztest::run(units_both_polarities(1, 1), o);
  ASSERT_TRUE(r.optimum);
  EXPECT_EQ(r.cost, 2);
  EXPECT_EQ(r.out,
            "c (msu-olliti) n cores: 1; n sums: 1; curr cost: 1; core sz: 4 -> 2; core min: 1\n"
            "c (msu-olliti) n cores: 2; n sums: 2; curr cost: 2; core sz: 3 -> 2; core min: 1\n");
}

TEST(Duzedu, StratifiedRunLinesInOrder) {
  FakeOracleScope scope;
  Options o;
  o.verb = 1;
  o.stratified = true;
  o.strat_divty = 1000.0f;
  duztest::RunResult r = duztest::run(units_both_polarities(5, 1), o);
  ASSERT_TRUE(r.optimum);
  EXPECT_EQ(r.cost, 6);
  EXPECT_EQ(r.out,
            "c (msu-olliti) strat. ratio: 0.002\n"
            "c (msu-olliti) partial BMO detected\n"
            "c (msu-olliti) stratif. weight lb: 5\n"
            "c (msu-olliti) n cores: 1; n sums: 1; curr cost: 5; core sz: 2; core min: 5\n"
            "c (msu-olliti) curr optimum: 5\n"
            "c (msu-olliti) hardened: 1\n"
            "\n"
            "c (msu-olliti) stratif. weight lb: 1\n"
            "c (msu-olliti) n cores: 2; n sums: 2; curr cost: 6; core sz: 2; core min: 1\n");
}

using duztest::Solver;

TEST(Duzedu, UnitCoreHardensClauseWithoutSum) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 2;
  f.hard = {{-1}, {-2}};
  f.soft = {{1, 2}, {1, -2}};
  f.weights = {4, 1};
  Options o;
  o.no_rub = true;
  Solver run(f, o);
  const LINT b = run.alg->bvars[0];
  StdoutCapture quiet;
  ASSERT_TRUE(run.alg->solve());
  quiet.text();
  EXPECT_EQ(run.alg->cost, 4);
  EXPECT_EQ(run.alg->n_sums, 0u);
  EXPECT_FALSE(run.alg->active[0]);
  EXPECT_TRUE(run.has_hard({-1}));
  EXPECT_TRUE(run.has_hard({-2}));
  EXPECT_TRUE(run.has_hard({b}));
}

// With whole-assumption cores, a core of two clauses that the hard clauses
// both falsify: squeezing finds every output of the new sum forced.
TEST(Duzedu, SqueezeForcingEveryOutput) {
  WholeCoreScope scope;
  Formula f;
  f.nvars = 2;
  f.hard = {{-1}, {-2}};
  f.soft = {{1}, {2}};
  f.weights = {1, 1};
  Options o;
  o.squeeze = true;
  o.no_rub = true;
  Solver run(f, o);
  StdoutCapture quiet;
  ASSERT_TRUE(run.alg->solve());
  quiet.text();
  EXPECT_EQ(run.alg->cost, 2);  // core minimum once, then once per forced output
  EXPECT_TRUE(run.alg->sum_assumps.empty());
  EXPECT_TRUE(run.has_hard({run.alg->bvars[0]}));
  EXPECT_TRUE(run.has_hard({run.alg->bvars[1]}));
}

TEST(Duzedu, HeavierCoreClauseJoinsThroughCopy) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 1;
  f.soft = {{1}, {-1}};
  f.weights = {3, 5};
  Solver run(f, Options());
  StdoutCapture quiet;
  ASSERT_TRUE(run.alg->solve());
  quiet.text();
  MSUDUZEDU& a = *run.alg;
  EXPECT_EQ(a.cost, 3);
  EXPECT_EQ(a.wghts, (IntVector{3, 2}));  // the heavier clause stays on, lighter
  EXPECT_FALSE(a.active[0]);
  EXPECT_TRUE(a.active[1]);
  ASSERT_EQ(a.sum_assumps.size(), 1u);
  EXPECT_EQ(a.sum_wghts[-a.sum_assumps[0]], 3);
  // The copy (-x1, f) with a fresh f is hard; the lighter clause joined whole.
  ASSERT_EQ(a.rvars.size(), 2u);
  EXPECT_EQ(a.rvars[0], a.bvars[0]);
  EXPECT_TRUE(run.has_hard({-1, a.rvars[1]}));
  EXPECT_TRUE(run.has_hard({1, a.bvars[0]}));
}

TEST(Duzedu, CoreVariablesOutsideTheBookkeepingAreIgnored) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 2;
  f.soft = {{1}, {2}};
  f.weights = {3, 4};
  Solver run(f, Options());
  auto* fake = static_cast<FakeOracle*>(run.alg->oracle->solver);
  // An input variable and an unknown high variable: neither is a blocking
  // variable or an assumed sum output, so neither may count as clause 0.
  fake->unsat_core = {1, run.alg->bvars[1], 500};
  run.alg->calc_unsat_core();
  EXPECT_EQ(run.alg->core, (CoreIndices{1}));
  EXPECT_TRUE(run.alg->core_sums.empty());
  EXPECT_EQ(run.alg->core_min, 4);
  EXPECT_EQ(run.alg->ind2cl_map.count(1), 0u);
}

TEST(Duzedu, MinimisationOrderBelongsToItsOwnObject) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 3;
  f.soft = {{1}, {2}, {3}};
  f.weights = {5, 1, 3};
  Solver first(f, Options());
  Formula g = f;
  g.weights = {1, 1, 1};
  Solver second(g, Options());  // built later; must not change the first's order
  MSUDUZEDU& a = *first.alg;
  IntVector lits{-a.bvars[0], -a.bvars[1], -a.bvars[2]};
  std::sort(lits.begin(), lits.end(), [&a](LINT l, LINT r) { return a.assump_mincmp(l, r); });
  EXPECT_EQ(lits, (IntVector{-a.bvars[1], -a.bvars[2], -a.bvars[0]}));
  second.alg.reset();
  EXPECT_TRUE(a.assump_mincmp(-a.bvars[2], -a.bvars[0]));
  EXPECT_FALSE(a.assump_mincmp(-a.bvars[0], -a.bvars[0]));
}

// A set-aside sum output whose assumption weight grew after it was filed
// counts with its current weight when the weight still to come is summed.
TEST(Duzedu, HardeningCountsGrownSetAsideOutputs) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 2;
  f.soft = {{1}, {2}};
  f.weights = {12, 3};
  Options o;
  o.verb = 1;
  Solver run(f, o, true);
  MSUDUZEDU& a = *run.alg;
  const LINT out = run.ids.new_id();  // stands for a sum output
  a.assumps[1] = -a.assumps[1];       // clause 1 not switched on yet
  a.levels = {{12, {0}}, {3, {1}}, {5, {-out}}};
  a.sum_wghts[out] = 15;  // filed at 5, grown to 15 since
  a.solution = {0, 1, 1};
  a.cost = 0;
  ULINT level = 0, next = 1;
  testing::internal::CaptureStdout();
  a.harden_clauses(level, next, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (msu-olliti) hardened: 0\n");
  EXPECT_TRUE(a.active[0]);  // 12 is not above 3 + 15
  a.sum_wghts[out] = 5;
  testing::internal::CaptureStdout();
  a.harden_clauses(level, next, 2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (msu-olliti) hardened: 1\n");
  EXPECT_FALSE(a.active[0]);
  EXPECT_EQ(run.soft[0], (IntVector{1}));  // cut before its blocking variable
  EXPECT_TRUE(run.has_hard({1}));
}

// Every clause the oracle was given is kept (or subsumed) in the hard set or
// an active soft clause, so an oracle rebuilt from them loses nothing.
TEST(Duzedu, OracleClausesSurviveARebuild) {
  FakeOracleScope scope;
  std::mt19937 rng(4242);
  struct Mode {
    bool strat, bmo, squeeze;
    const char* enc;
  };
  const Mode modes[] = {{false, false, true, "kmtot"},
                        {true, false, false, "kmtot"},
                        {true, false, true, "sortn"},
                        {true, true, false, "kmtot"}};
  for (const Mode& m : modes) {
    for (int round = 0; round < 25; ++round) {
      Formula f = duztest::random_formula(rng, 5, 2, 9, m.bmo ? 1 : 9);
      if (m.bmo) {
        const LINT ladder[] = {1, 3, 10, 40};
        for (auto& w : f.weights) w = ladder[rng() % 4];
      }
      Options o;
      o.stratified = m.strat;
      o.complete_bmo = m.bmo;
      o.squeeze = m.squeeze;
      o.card_enc = m.enc;
      o.strat_divty = 1000.0f;
      o.calc_bounds = true;
      Solver run(f, o, m.strat);
      testing::internal::CaptureStdout();
      const bool ok = run.alg->solve();
      testing::internal::GetCapturedStdout();
      if (!ok) continue;
      auto* fake = static_cast<FakeOracle*>(run.alg->oracle->solver);
      std::vector<IntVector> kept = run.hard.clauses;
      for (ULINT i = 0; i < run.soft.size(); ++i)
        if (run.alg->active[i]) kept.push_back(run.soft[i]);
      for (const IntVector& cl : fake->clauses) {
        bool found = false;
        for (const IntVector& k : kept) {
          bool sub = true;
          for (LINT l : k) sub = sub && std::find(cl.begin(), cl.end(), l) != cl.end();
          if (sub) {
            found = true;
            break;
          }
        }
        ASSERT_TRUE(found) << "mode " << &m - modes << " round " << round << ": an oracle clause is kept nowhere";
      }
    }
  }
}

}  // namespace

namespace {

// The -e option picks each new sum's encoder: sorting networks for "sortn",
// and for "totsort8" / "totsort16" above 8 / 16 inputs; totalizers otherwise.
TEST(Duzedu, CardinalityEncodingOptionPicksTheSumKind) {
  FakeOracleScope scope;
  struct Case {
    const char* enc;
    unsigned inputs;
    MSUDUZEDU::Encoder kind;
  };
  const Case cases[] = {{"kmtot", 20, MSUDUZEDU::ITOT},    {"tot", 20, MSUDUZEDU::ITOT},
                        {"sortn", 2, MSUDUZEDU::ISORT},    {"sortn", 9, MSUDUZEDU::ISORT},
                        {"totsort8", 8, MSUDUZEDU::ITOT},  {"totsort8", 9, MSUDUZEDU::ISORT},
                        {"totsort16", 16, MSUDUZEDU::ITOT}, {"totsort16", 17, MSUDUZEDU::ISORT},
                        {"mtot", 9, MSUDUZEDU::ITOT},      {"cardn", 9, MSUDUZEDU::ITOT}};
  Formula f;
  f.nvars = 1;
  f.soft = {{1}};
  f.weights = {1};
  Solver run(f, Options());
  MSUDUZEDU& a = *run.alg;
  unsigned s = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.enc) + " with " + std::to_string(c.inputs) + " inputs");
    run.opts.card_enc = c.enc;
    IntVector lits;
    for (unsigned i = 0; i < c.inputs; ++i) lits.push_back(run.ids.new_id());
    ClauseSet cls;
    a.create_sum(run.ids, cls, ++s, lits);
    EXPECT_EQ(a.sum_kinds.at(s), c.kind);
    EXPECT_FALSE(a.sum_outputs.at(s).empty());
  }
}

}  // namespace
