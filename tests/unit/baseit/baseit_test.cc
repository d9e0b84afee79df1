// Bound-search base: construction, the initial bounds, the bound encoding, a
// linear search built on it against brute force, and the formula dumps of
// both searching bases.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "algorithms/framework/ms_baseit.hh"
#include "unit/corecg/cg_fixture.hh"

namespace {

// A linear search on the base: encode cost <= best - 1, rebuild the oracle,
// call; a model lowers best, an unsatisfiable answer proves it optimal.
class LinearIt : public MSAlgoIt {
 public:
  explicit LinearIt(Formula& f) : MSAlgoIt(f.hard, f.soft, f.weights, *f.ids, f.opts, none_) {}
  void solve_loop() override {
    ++loops;
    LINT best = ub;
    IntVector model = solution;
    // An upper bound computed from the last lower-bound call comes with
    // that call's model.
    if (model.empty() && oracle->last_result == 1) oracle->model(model);
    while (best > lb) {
      encode_bound(best - 1);
      reinit_oracle();
      IntVector none;
      if (sat_call(none, -1) != SAT_True) {
        unsat_calls += 1;
        break;
      }
      sat_calls += 1;
      const LINT found = compute_ub();
      oracle->model(model);
      // A model under the bound costs less than best; one that does not
      // means a broken bound, which would make the loop go on for ever.
      if (found >= best) {
        ADD_FAILURE() << "a model of cost " << found << " under the bound " << best - 1;
        break;
      }
      best = found;
    }
    cost = best;
    solution = model;
  }
  int loops = 0;

 private:
  static inline IntVector none_;
};

// Mostly unit soft clauses over few variables, so that they conflict.
const InstanceShape kShape{2, 3, 3, 4, 4, 4, 1, 5};

struct Road {
  std::string engine;  // "fake": the test oracle
  bool calc_bounds;
  bool no_rub;
};

TEST(BaseItSearch, LinearSearchReachesTheOptimum) {
  const char* rounds_env = std::getenv("TV_BASEIT_ROUNDS");
  const int rounds = rounds_env != nullptr ? std::atoi(rounds_env) : 12;
  struct Enc {
    bool weighted;
    const char* name;
  };
  const Enc encs[] = {{false, "tot"},  {false, "mtot"}, {false, "kmtot"}, {false, "sortn"},
                      {false, "cardn"}, {true, "sortn"}, {true, "warns"},  {true, "seqc"}};
  const Road roads[] = {{"fake", false, false},    {"fake", true, false},    {"fake", false, true},
                        {"fake", true, true},       {"glucose", false, false}, {"glucose", true, false},
                        {"glucose", false, true},   {"glucose", true, true}};
  for (const Enc& e : encs) {
    for (const Road& r : roads) {
      std::mt19937 rng(99);
      for (int round = 0; round < rounds; ++round) {
        Instance in = random_instance(rng, e.weighted, kShape);
        std::unique_ptr<RecordingScope> scope(r.engine == "fake" ? new RecordingScope() : nullptr);
        Formula f(in.n);
        load_instance(f, in);
        f.opts.solver = r.engine;
        f.opts.calc_bounds = r.calc_bounds;
        f.opts.no_rub = r.no_rub;
        (e.weighted ? f.opts.pb_enc : f.opts.card_enc) = e.name;
        LinearIt a(f);
        const bool ok = a.solve();
        expect_optimum(in, ok, a.cost, a.solution,
                       std::string(e.weighted ? "-p " : "-e ") + e.name + " on " + r.engine +
                           (r.calc_bounds ? " bounds" : "") + (r.no_rub ? " no-rub" : "") + " round " +
                           std::to_string(round));
      }
    }
  }
}

TEST(BaseItConstruction, RelaxationVariablesAndPhases) {
  RecordingScope scope;
  Formula f(3);
  f.add_hard({1, 2});
  f.add_soft({1}, 5);
  f.add_soft({-2, 3}, 1);
  f.opts.pb_enc = "warns";
  LinearIt a(f);
  ASSERT_EQ(a.rvars.size(), 2u);
  EXPECT_EQ(a.rvars[1], a.rvars[0] + 1);
  EXPECT_GT(a.rvars[0], 3);
  EXPECT_EQ(a.phase_lits, (IntVector{-a.rvars[0], -a.rvars[1]}));
  EXPECT_EQ(f.soft[1], (IntVector{-2, 3, a.rvars[1]}));
  EXPECT_TRUE(a.weighted);
  EXPECT_EQ(a.pb_code, 3);
  EXPECT_EQ(a.ub, 7);
  EXPECT_EQ(a.lb, 0);
  // The oracle holds the hard clauses, then the soft clauses with their
  // relaxation variables.
  ASSERT_NE(RecordingOracle::last, nullptr);
  EXPECT_EQ(RecordingOracle::last->phases.at(static_cast<ULINT>(a.rvars[0])), -1);
}

// Without bounds: every soft clause satisfiable ends after one call.
TEST(BaseItBounds, AllSoftClausesSatisfiable) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({-2}, 1);
  LinearIt a(f);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.cost, 0);
  EXPECT_EQ(a.loops, 0);
  EXPECT_EQ(a.sat_calls, 1u);
  EXPECT_EQ(RecordingOracle::last->solve_calls, 1u);
  EXPECT_EQ(brute_cost({}, {{1}, {-2}}, {1, 1}, model_bits(a.solution, 2)), 0);
}

// Without bounds, an unsatisfiable first call gives lb 1; a probe bound of 1
// then settles the answer with the probe's model.
TEST(BaseItBounds, ProbeBoundMeetsLowerBound) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({2});
  f.add_soft({1}, 1);
  f.add_soft({-1}, 1);
  LinearIt a(f);
  EXPECT_EQ(a.rub, 1);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.lb, 1);
  EXPECT_EQ(a.ub, 1);
  EXPECT_EQ(a.cost, 1);
  EXPECT_EQ(a.loops, 0);
  EXPECT_EQ(a.solution, a.rub_model);
}

// With bounds that meet, the oracle's model of the last lower-bound call is
// the solution.
TEST(BaseItBounds, ComputedBoundsMeet) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 2);
  f.add_soft({-1}, 3);
  f.add_soft({2}, 1);
  f.opts.calc_bounds = true;
  f.opts.pb_enc = "sortn";
  LinearIt a(f);
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.lb, 2);
  EXPECT_EQ(a.cost, 2);
  EXPECT_EQ(a.loops, 0);
  EXPECT_EQ(brute_cost({}, {{1}, {-1}, {2}}, {2, 3, 1}, model_bits(a.solution, 2)), 2);
}

// Hard clauses that are unsatisfiable when the probe does not run: the call
// without a core ends the search as unsatisfiable, on both roads, also
// without soft clauses.
TEST(BaseItBounds, UnsatisfiableHardClausesWithoutProbe) {
  for (bool bounds : {false, true}) {
    for (int nsoft : {0, 2}) {
      RecordingScope scope;
      Formula f(2);
      f.add_hard({1});
      f.add_hard({-1});
      if (nsoft > 0) {
        f.add_soft({2}, 1);
        f.add_soft({-2}, 1);
      }
      f.opts.no_rub = true;
      f.opts.calc_bounds = bounds;
      LinearIt a(f);
      EXPECT_TRUE(a.hard_sat);
      EXPECT_FALSE(a.solve()) << "bounds " << bounds << " soft " << nsoft;
      EXPECT_EQ(a.loops, 0);
      EXPECT_FALSE(a.hard_sat);
    }
  }
}

// A core variable that is no relaxation variable is skipped, not used as an
// index.
TEST(BaseItBounds, CoreIndexIsRangeChecked) {
  RecordingScope scope;
  Formula f(2);
  f.add_soft({1}, 1);
  f.add_soft({-1}, 1);
  f.opts.calc_bounds = true;
  LinearIt a(f);
  RecordingOracle::script().push_back({false, false, {a.rvars[0] + 100, a.rvars[0]}});
  ASSERT_TRUE(a.solve());
  EXPECT_EQ(a.cost, 1);
}

TEST(BaseItBound, EncodeBoundReplacesThePreviousOne) {
  RecordingScope scope;
  Formula f(4);
  f.add_hard({1, 2});
  for (LINT v = 1; v <= 4; ++v) f.add_soft({v}, 1);
  f.opts.card_enc = "tot";
  LinearIt a(f);
  const std::vector<IntVector> original = f.hard.clauses;
  a.encode_bound(2);
  EXPECT_EQ(f.hard.size(), original.size() + a.bound_cls.size());
  a.encode_bound(1);  // bitwise at most one
  ASSERT_EQ(f.hard.size(), original.size() + a.bound_cls.size());
  EXPECT_EQ(std::vector<IntVector>(f.hard.clauses.begin(), f.hard.clauses.begin() + 1), original);
  EXPECT_EQ(std::vector<IntVector>(f.hard.clauses.begin() + 1, f.hard.clauses.end()), a.bound_cls.clauses);
  EXPECT_EQ(a.bound_cls.size(), 8u);
  a.remove_previous_bound();
  EXPECT_EQ(f.hard.clauses, original);
  EXPECT_TRUE(a.bound_cls.empty());
}

// ---- dumps ------------------------------------------------------------------

TEST(BaseItDump, FormulaWithTopWeight) {
  RecordingScope scope;
  Formula f(2);
  f.add_hard({1, -2});
  f.add_soft({1}, 5);
  f.add_soft({2}, 1);
  f.opts.pb_enc = "sortn";
  LinearIt a(f);
  std::ostringstream os;
  a.dump_formula(os);
  EXPECT_EQ(os.str(), "p wcnf 4 3 7\n7 1 -2 0\n5 1 3 0\n1 2 4 0\n");
}

TEST(CoreGuidedDump, ClausesFormulaAndCore) {
  RecordingScope scope;
  Formula f(3);
  f.add_hard({1, 2});
  f.add_soft({1, 2}, 3);
  f.add_soft({-3}, 1);
  ExactlyOnePerCoreCG a(f);
  const LINT b0 = a.bvars[0], b1 = a.bvars[1];
  a.active[1] = false;
  IntVector none;
  std::ostringstream plain, all;
  a.dump_formula(plain, none, false);
  IntVector units{b1};
  a.dump_formula(all, units, true);
  const std::string n = std::to_string(f.ids->last());
  EXPECT_EQ(plain.str(), "p wcnf " + n + " 3 5\n5 1 2 0\n3 1 2 0\n");
  EXPECT_EQ(all.str(), "p wcnf " + n + " 3 5\n5 1 2 0\n3 1 2 " + std::to_string(b0) + " 0\n5 " +
                           std::to_string(b1) + " 0\n");
  std::ostringstream cnf;
  a.dump_formula_plain(cnf, none, false);
  EXPECT_EQ(cnf.str(), "p cnf " + n + " 3\n1 2 0\n1 2 0\n");
  // Only blocking variables name soft clauses; nothing is entered for others.
  a.active[1] = true;
  const size_t known = a.ind2cl_map.size();
  IntVector lits{-b1, 2};
  std::ostringstream act;
  a.dump_active_formula(act, lits, false);
  EXPECT_EQ(act.str(), "p wcnf " + n + " 3 5\n5 1 2 0\n1 -3 0\n");
  EXPECT_EQ(a.ind2cl_map.size(), known);
  std::ostringstream actp;
  a.dump_active_formula_plain(actp, lits, false);
  EXPECT_EQ(actp.str(), "p cnf " + n + " 3\n1 2 0\n-3 0\n");
  a.core = {4, 7};
  testing::internal::CaptureStdout();
  a.dump_core();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c core found: 4 7\n");
}

}  // namespace
