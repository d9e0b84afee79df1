// The Glucose oracle adapters, driven through the oracle interface and checked
// against brute force: models, cores of failed assumptions, selectors,
// incremental add/solve sequences, phase hints, budgets and fatal paths.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <new>
#include <random>
#include <string>
#include <vector>

#include "oracles/adapters/glucose_basic_ll_wrapper.hh"
#include "oracles/adapters/glucose_ll_wrapper.hh"
#include "support/fatal_exit.hh"

namespace {

using Cnf = std::vector<IntVector>;

bool brute_sat(const Cnf& cnf, int n, const IntVector& fixed = {}) {
  for (unsigned m = 0; m < (1u << n); ++m) {
    auto val = [&](LINT d) {
      bool t = (m >> ((d > 0 ? d : -d) - 1)) & 1u;
      return d > 0 ? t : !t;
    };
    bool ok = true;
    for (LINT d : fixed) ok = ok && val(d);
    for (size_t i = 0; ok && i < cnf.size(); ++i) {
      bool sat = false;
      for (LINT d : cnf[i]) sat = sat || val(d);
      ok = sat;
    }
    if (ok) return true;
  }
  return false;
}

// Builds m clauses, each with a length drawn from 1..maxlen and literals over 1..n with random
// signs, so repeated literals and tautologies can occur.
Cnf random_cnf(std::mt19937& rng, int n, int m, int maxlen) {
  Cnf cnf;
  std::uniform_int_distribution<int> var(1, n), len(1, maxlen), coin(0, 1);
  for (int i = 0; i < m; ++i) {
    IntVector c;
    int k = len(rng);
    for (int j = 0; j < k; ++j) c.push_back(coin(rng) ? var(rng) : -var(rng));
    cnf.push_back(c);
  }
  return cnf;
}

// One SAT call in the order the algorithms use.
int call(SATSolverLowLevelWrapper& w, IntVector assumps, LINT max_conflicts = -1) {
  w.init_run();
  w.clear_assumptions();
  w.set_assumptions(assumps);
  // A budget of -1 sets no conflict limit; ConflictBudget checks that the engine then holds -1 in
  // both budgets.
  w.set_max_conflicts(max_conflicts);
  return w.solve();
}

// Checks the answer of the last call against brute force over variables 1..n.
void check_answer(SATSolverLowLevelWrapper& w, int res, const Cnf& cnf, int n, const IntVector& assumps) {
  bool expect = brute_sat(cnf, n, assumps);
  ASSERT_EQ(res, expect ? SAT_True : SAT_False);
  if (expect) {
    const IntVector& m = w.get_model();
    // The model is indexed by variable, starts with a placeholder 0 at index 0, and stores 1 or -1
    // for each variable below nvars().
    ASSERT_EQ((LINT)m.size(), w.nvars());
    ASSERT_EQ(m[0], 0);
    for (const auto& c : cnf) {
      bool sat = false;
      for (LINT d : c) sat = sat || m[d > 0 ? d : -d] == (d > 0 ? 1 : -1);
      ASSERT_TRUE(sat);
    }
    for (LINT d : assumps) ASSERT_EQ(m[d > 0 ? d : -d], d > 0 ? 1 : -1);
  } else {
    // The core names assumption variables; assuming only those already fails.
    IntVector core_lits;
    // Core entries are variables without sign. Each is matched to the assumed literal of either
    // sign, and that literal, sign included, is kept.
    for (LINT v : w.get_unsat_core()) {
      auto it = std::find_if(assumps.begin(), assumps.end(), [&](LINT d) { return d == v || d == -v; });
      ASSERT_NE(it, assumps.end()) << "core variable " << v << " was not assumed";
      core_lits.push_back(*it);
    }
    ASSERT_FALSE(brute_sat(cnf, n, core_lits));
  }
}

// simp marks adapters over a simplifying engine. full marks adapters with polarity, activity and
// hard-phase queries and their own verbosity mapping. An adapter with no specialization does not
// compile.
template <class A>
struct Info;
template <>
struct Info<Glucose30LowLevelWrapperTmpl<Glucose::Solver>> {
  static constexpr bool simp = false, full = true;
};
template <>
struct Info<Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>> {
  static constexpr bool simp = true, full = true;
};
template <>
struct Info<Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>> {
  static constexpr bool simp = false, full = true;
};
template <>
struct Info<Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>> {
  static constexpr bool simp = true, full = true;
};
template <>
struct Info<Glucose22LowLevelWrapperTmpl<Glucose::Solver>> {
  static constexpr bool simp = false, full = false;
};
template <>
struct Info<Glucose22LowLevelWrapperTmpl<Glucose::SimpSolver>> {
  static constexpr bool simp = true, full = false;
};

template <class A>
class GlucoseAdapterTest : public ::testing::Test {
 protected:
  IDManager idm{0};
};

using Adapters = ::testing::Types<Glucose30LowLevelWrapperTmpl<Glucose::Solver>,
                                  Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver>,
                                  Glucose30iLowLevelWrapperTmpl<Glucose30i::Solver>,
                                  Glucose30iLowLevelWrapperTmpl<Glucose30i::SimpSolver>,
                                  Glucose22LowLevelWrapperTmpl<Glucose::Solver>,
                                  Glucose22LowLevelWrapperTmpl<Glucose::SimpSolver>>;
TYPED_TEST_SUITE(GlucoseAdapterTest, Adapters);

TYPED_TEST(GlucoseAdapterTest, LiteralMappingAndVariables) {
  TypeParam w(this->idm);
  EXPECT_EQ(w.is_preprocessing(), Info<TypeParam>::simp);
  EXPECT_EQ(w.nvars(), 0);
  IntVector c{3, -5};
  w.add_final_clause(c);
  // nvars() counts variables 0..max, so a largest variable of 5 gives 6.
  EXPECT_EQ(w.nvars(), 6);
  ASSERT_EQ(w.solver->nClauses(), 1);
  const auto& cl = w.solver->ca[w.solver->clauses[0]];
  // A DIMACS literal d becomes the code 2*|d| + (d < 0), so 3 becomes 6 and -5 becomes 11.
  EXPECT_EQ(cl[0].x, 6);
  EXPECT_EQ(cl[1].x, 11);

  IntVector d{1};
  // Adds {1, -9}: the selector enters negated as 2*9+1 = 19, and 1 becomes 2.
  w.add_clause(9, d);
  EXPECT_EQ(w.nvars(), 10);
  const auto& sel = w.solver->ca[w.solver->clauses[1]];
  EXPECT_EQ(sel[0].x, 2);  // the engine sorts the clause
  EXPECT_EQ(sel[1].x, 19);
  if constexpr (Info<TypeParam>::simp) {
    // The simplifying engine freezes a selector so that preprocessing cannot eliminate it.
    EXPECT_TRUE(w.solver->frozen[9]);
  }

  IntVector a{4, -6};
  w.set_assumptions(a);
  ASSERT_EQ(w.assump_buf.size(), 2);
  // Assumptions use the same mapping: 4 becomes 8 and -6 becomes 13.
  EXPECT_EQ(w.assump_buf[0].x, 8);
  EXPECT_EQ(w.assump_buf[1].x, 13);
  EXPECT_EQ(w.ncls(), 2);
}

// Random formulas added in batches, each batch followed by calls under random
// assumptions; simplifying adapters also preprocess between batches. Later
// clauses and assumptions avoid eliminated variables, as frozen ones would be.
TYPED_TEST(GlucoseAdapterTest, IncrementalCallsMatchBruteForce) {
  std::mt19937 rng(2024);
  std::uniform_int_distribution<int> coin(0, 1);
  int unsat_with_core = 0;
  for (int round = 0; round < 50; ++round) {
    // Formulas have 4 to 10 variables, which keeps brute force small.
    int n = 4 + round % 7;
    TypeParam w(this->idm);
    Cnf all;
    // Only simplifying engines have eliminated[]; if constexpr keeps plain engines from compiling
    // that access. Variables at or above nvars() do not exist yet, so they count as not
    // eliminated.
    auto eliminated = [&](LINT d) {
      if constexpr (Info<TypeParam>::simp) {
        LINT v = d > 0 ? d : -d;
        return v < w.nvars() && w.solver->eliminated[v] != 0;
      }
      return false;
    };
    for (int batch = 0; batch < 4; ++batch) {
      for (auto& c : random_cnf(rng, n, n, 3)) {
        // all holds exactly the clauses given to the adapter, so brute force checks the same
        // formula.
        if (std::any_of(c.begin(), c.end(), eliminated)) continue;
        all.push_back(c);
        w.add_final_clause(c);
      }
      // Only even rounds preprocess, so odd rounds run the simplifying engine without it.
      if (Info<TypeParam>::simp && round % 2 == 0) {
        int r = w.preprocess(false);
        // preprocess returns 0 while the formula is still satisfiable and SAT_False once it is
        // refuted.
        ASSERT_EQ(r, brute_sat(all, n) ? 0 : SAT_False);
      }
      for (int k = 0; k < 3; ++k) {
        IntVector a;
        for (int v = 1; v <= n; ++v)
          if (!eliminated(v) && coin(rng) && coin(rng)) a.push_back(coin(rng) ? v : -v);
        int res = call(w, a);
        check_answer(w, res, all, n, a);
        if (res == SAT_False && !w.get_unsat_core().empty()) ++unsat_with_core;
      }
    }
  }
  // The 600 calls must give more than 20 refutations with a nonempty core, so the core path is
  // really exercised.
  EXPECT_GT(unsat_with_core, 20);
}

// Selector clauses: active while their selector is assumed true, gone after
// del_clause, permanent after make_clause_final; cores name the selectors.
TYPED_TEST(GlucoseAdapterTest, SelectorsSwitchClauses) {
  TypeParam w(this->idm);
  IntVector x{1}, nx{-1}, y{2};
  w.add_clause(10, x);
  w.add_clause(11, nx);
  w.add_clause(12, y);
  // Selectors 10 and 11 guard x and -x, which conflict, while 12 guards the unrelated y; the core
  // must name only 10 and 11.
  EXPECT_EQ(call(w, {10, 11, 12}), SAT_False);
  IntVector core = w.get_unsat_core();
  std::sort(core.begin(), core.end());
  EXPECT_EQ(core, (IntVector{10, 11}));
  EXPECT_EQ(call(w, {10, 12}), SAT_True);
  EXPECT_EQ(w.get_model()[1], 1);
  // After deletion the clause x no longer exists, so assuming 11 alone leaves x false.
  w.del_clause(10, x);
  EXPECT_EQ(call(w, {11}), SAT_True);
  EXPECT_EQ(w.get_model()[1], -1);
  // From here on, -x holds without assuming 11.
  w.make_clause_final(11, nullptr);
  EXPECT_EQ(call(w, {}), SAT_True);
  EXPECT_EQ(w.get_model()[1], -1);
  IntVector unit{1};
  w.add_final_clause(unit);
  EXPECT_EQ(call(w, {}), SAT_False);
  // The refutation uses no assumptions, so the core is empty.
  EXPECT_TRUE(w.get_unsat_core().empty());
}

TYPED_TEST(GlucoseAdapterTest, EmptyClauseAndPreprocess) {
  TypeParam w(this->idm);
  IntVector c{1, 2};
  w.add_final_clause(c);
  EXPECT_EQ(w.preprocess(false), 0);
  IntVector empty;
  w.add_final_clause(empty);
  // An empty final clause makes preprocessing report SAT_False, and later calls keep refuting with
  // an empty core.
  EXPECT_EQ(w.preprocess(false), SAT_False);
  EXPECT_EQ(call(w, {1}), SAT_False);
  EXPECT_TRUE(w.get_unsat_core().empty());
}

// Phase hints, including hints on variables the engine does not have yet
// (they must not write past its tables).
TYPED_TEST(GlucoseAdapterTest, PhaseHints) {
  TypeParam w(this->idm);
  IntVector c{1, 2};
  w.add_final_clause(c);
  // The hint grows the engine to variables 0..7, hence nvars() of 8.
  w.set_phase(7, -1);  // variable 7 does not exist yet
  EXPECT_EQ(w.nvars(), 8);
  ASSERT_EQ(call(w, {}), SAT_True);
  EXPECT_EQ(w.get_model()[7], -1);
  // Variable 5 exists only through that growth; it has no clause and no hint.
  EXPECT_EQ(w.get_model()[5], 1);  // no hint: decided true first
  if constexpr (Info<TypeParam>::full) {
    EXPECT_EQ(w.get_polarity(5), 1);
    EXPECT_EQ(w.get_polarity(7), -1);
    // A variable beyond the tables gives polarity 0 and activity -1.0.
    EXPECT_EQ(w.get_polarity(100), 0);
    EXPECT_EQ(w.get_activity(100), -1.0);
    EXPECT_GE(w.get_activity(1), 0.0);
    // A forced polarity holds against what phase saving recorded.
    w.set_phase(6, 1);
    ASSERT_EQ(call(w, {6}), SAT_True);
    w.set_phase_hard(6, -1);
    w.set_phase_hard(20, -1);  // creates variable 20
    ASSERT_EQ(call(w, {}), SAT_True);
    EXPECT_EQ(w.get_model()[6], -1);
    EXPECT_EQ(w.get_model()[20], -1);
    w.unset_phase_hard(6);
    w.unset_phase_hard(500);  // nothing to undo
    // Once the hard phase is lifted, the soft hint decides again.
    w.set_phase(6, 1);
    ASSERT_EQ(call(w, {}), SAT_True);
    EXPECT_EQ(w.get_model()[6], 1);
  }
  // Assumptions and freezing on fresh variables create them as well.
  w.freeze_var(30);
  w.unfreeze_var(31);
  ASSERT_EQ(call(w, {-40}), SAT_True);
  // Assuming -40 grows the engine to variables 0..40.
  EXPECT_EQ(w.nvars(), 41);
  EXPECT_EQ(w.get_model()[40], -1);
}

TYPED_TEST(GlucoseAdapterTest, ConflictBudget) {
  // Pigeonhole 8 into 7: far more than 10 conflicts.
  TypeParam w(this->idm);
  const int P = 8, H = 7;
  // Maps pigeon p and hole h to variables 1..56. The first clause family puts each pigeon in some
  // hole; the second stops two pigeons from sharing a hole.
  auto x = [&](int p, int h) { return (LINT)(p * H + h + 1); };
  for (int p = 0; p < P; ++p) {
    IntVector c;
    for (int h = 0; h < H; ++h) c.push_back(x(p, h));
    w.add_final_clause(c);
  }
  for (int h = 0; h < H; ++h)
    for (int p = 0; p < P; ++p)
      for (int q = p + 1; q < P; ++q) {
        IntVector c{-x(p, h), -x(q, h)};
        w.add_final_clause(c);
      }
  ASSERT_EQ(call(w, {}, 0), SAT_NoAnswer);  // a budget of 0 still runs one round
  int64_t before = (int64_t)w.solver->conflicts;
  EXPECT_EQ(call(w, {}, 10), SAT_NoAnswer);
  // The budget is relative: conflicts at the start of the call plus 10.
  EXPECT_EQ(w.solver->conflict_budget, before + 10);
  // The engine checks the budget only between steps, so the count may pass it.
  EXPECT_GE((int64_t)w.solver->conflicts, before + 10);
  EXPECT_TRUE(w.get_model().empty());
  EXPECT_TRUE(w.get_unsat_core().empty());
  // -1 clears both budgets, so the run reaches the refutation.
  EXPECT_EQ(call(w, {}, -1), SAT_False);
  EXPECT_EQ(w.solver->conflict_budget, -1);
  EXPECT_EQ(w.solver->propagation_budget, -1);
}

TYPED_TEST(GlucoseAdapterTest, RandomSeedAndReset) {
  TypeParam w(this->idm);
  w.set_random_seed(0);
  // Seed 0 does not map to 0.0. A seed of 1<<63 maps to 0.5 and the largest seed maps to 1.0.
  EXPECT_EQ(w.solver->random_seed, 0.131008300313);
  w.set_random_seed(1ULL << 63);
  EXPECT_EQ(w.solver->random_seed, 0.5);
  w.set_random_seed(~0ULL);
  EXPECT_EQ(w.solver->random_seed, 1.0);
  IntVector c{1, 2};
  w.add_final_clause(c);
  w.verbosity = 7;
  ASSERT_EQ(call(w, {1}), SAT_True);
  // reset_solver drops variables, clauses and the model but keeps the verbosity and preprocessing
  // mode, and the adapter stays usable.
  w.reset_solver();
  EXPECT_EQ(w.nvars(), 0);
  EXPECT_EQ(w.ncls(), 0);
  EXPECT_TRUE(w.get_model().empty());
  EXPECT_EQ(w.verbosity, 7);
  EXPECT_EQ(w.is_preprocessing(), Info<TypeParam>::simp);
  EXPECT_EQ(call(w, {}), SAT_True);
}

TYPED_TEST(GlucoseAdapterTest, TimingLinesOnlyAboveThreshold) {
  TypeParam w(this->idm);
  IntVector c{1};
  w.add_final_clause(c);
  w.verbosity = 9;
  testing::internal::CaptureStdout();
  call(w, {});
  // At verbosity 9 a call prints nothing.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

  w.verbosity = 10;
  testing::internal::CaptureStdout();
  call(w, {});
  std::string out = testing::internal::GetCapturedStdout();
  auto nl = out.find('\n');
  ASSERT_NE(nl, std::string::npos);
  // rfind(s, 0) == 0 tests for a prefix. At verbosity 10 there are exactly two lines: a start line
  // and a done line, each with CPU time.
  EXPECT_EQ(out.rfind("c Running SAT solver ...CPU Time: ", 0), 0u) << out;
  EXPECT_EQ(out.find("c Done running SAT solver ... CPU Time: ", nl + 1), nl + 1) << out;
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);

  w.verbosity = 20;
  testing::internal::CaptureStdout();
  call(w, {});
  out = testing::internal::GetCapturedStdout();
  // Only full adapters add the engine statistics at verbosity 20.
  EXPECT_EQ(out.find("Glucose Stats") != std::string::npos, Info<TypeParam>::full) << out;
}

TYPED_TEST(GlucoseAdapterTest, FatalPathsEndTheRun) {
  TypeParam w(this->idm);
  // 1<<30 is one past the largest engine variable, 2^30 - 1, and the message names both.
  IntVector big{1LL << 30};
  EXPECT_TOOL_ABORT(w.add_final_clause(big),
               "variable 1073741824 is beyond the largest variable of the Glucose SAT engine (1073741823)");
  // Derives from the adapter to reach guarded(), which turns both the engine's OOM exception and
  // std::bad_alloc into the same fatal message.
  struct Probe : TypeParam {
    using TypeParam::TypeParam;
    void fail() {
      this->guarded([] { throw typename TypeParam::B::OOM(); });
    }
    void fail_alloc() {
      this->guarded([] { throw std::bad_alloc(); });
    }
  };
  Probe p(this->idm);
  EXPECT_TOOL_ABORT(p.fail(), "out of memory in the Glucose SAT engine");
  EXPECT_TOOL_ABORT(p.fail_alloc(), "out of memory in the Glucose SAT engine");
  EXPECT_TOOL_ABORT(w.print_cnf("x"), "print_cnf() is not implemented for this solver.");
  // The Glucose 2.2 adapters end the run on the hard-phase, activity and polarity calls.
  if constexpr (!Info<TypeParam>::full) {
    EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
    EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
    EXPECT_TOOL_ABORT(w.get_activity(1), "get_activity() is not implemented in this solver.");
    EXPECT_TOOL_ABORT(w.get_polarity(1), "get_polarity() in not implemented in this solver");
  }
}

TYPED_TEST(GlucoseAdapterTest, EngineVerbosity) {
  TypeParam w(this->idm);
  for (LINT v : {0, 6, 19, 20, 21}) {
    w.verbosity = v;
    w.init_run();
    // init_run maps verbosity to 1 above 19 for full adapters, and to 5 from 21 on for the others;
    // reset_run returns it to 0.
    int expect = Info<TypeParam>::full ? (v > 19 ? 1 : 0) : (v >= 21 ? 5 : 0);
    EXPECT_EQ(w.solver->verbosity, expect) << v;
    w.reset_run();
    EXPECT_EQ(w.solver->verbosity, 0);
    w.preprocess(false);
    // preprocess sets 5 from 6 on for both kinds. For example, v = 20 gives 0 on a 2.2 adapter
    // after init_run but 5 after preprocess.
    EXPECT_EQ(w.solver->verbosity, v >= 6 ? 5 : 0);
    w.reset_solver();
    int after_reset = Info<TypeParam>::full ? (v > 19 ? 1 : 0) : (v >= 6 ? 5 : 0);
    EXPECT_EQ(w.solver->verbosity, after_reset) << v;
  }
  w.phase_mode = 0;
  w.init_run();
  // Phase mode 0 makes init_run turn on random polarity.
  EXPECT_TRUE(w.solver->randomPolarity);
  w.set_max_problem_var(5);
  // Only full adapters pass the largest problem variable to the engine; the others leave
  // INT32_MAX.
  EXPECT_EQ(w.solver->nbVarsInitialFormula, Info<TypeParam>::full ? 5 : INT32_MAX);
}

TEST(GlucoseSimpAdapter, UnfreezeRequeuesForElimination) {
  IDManager idm(0);
  Glucose30LowLevelWrapperTmpl<Glucose::SimpSolver> w(idm);
  IntVector c{1, 2}, d{-1, 3};
  w.add_final_clause(c);
  w.add_final_clause(d);
  // Freezing 0..3 keeps the first preprocessing pass from eliminating anything and takes 1 out of
  // the elimination queue.
  for (ULINT v = 0; v <= 3; ++v) w.freeze_var(v);
  EXPECT_EQ(w.preprocess(false), 0);
  EXPECT_FALSE(w.solver->eliminated[1]);
  EXPECT_FALSE(w.solver->elim_heap.inHeap(1));
  w.unfreeze_var(1);
  // Unfreezing puts 1 back in the queue, so the next pass can resolve it away into {2, 3}.
  EXPECT_TRUE(w.solver->elim_heap.inHeap(1));
  EXPECT_EQ(w.preprocess(true), 0);
  EXPECT_TRUE(w.solver->eliminated[1]);
  ASSERT_EQ(call(w, {-2}), SAT_True);
  EXPECT_EQ(w.get_model()[1], 1);  // extended over the eliminated variable: (1 or 2) needs it
  // With 2 false, the resolvent {2, 3} forces 3 true.
  EXPECT_EQ(w.get_model()[3], 1);
}

}  // namespace
