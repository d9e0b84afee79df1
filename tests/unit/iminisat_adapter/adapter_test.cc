/*
 * Typed tests that run every MiniSat-family adapter (three engines, each with a plain and a
 * preprocessing variant) through random call sequences, core-guided loops, clause encoding,
 * polarities, conflict budgets, resets and fatal errors. Each test builds an adapter over a fresh
 * IDManager, adds clauses, and prepares each solve with one_call before calling solve(). It then
 * reads the model or the core. The death tests send standard output to standard error, so that the
 * printed fatal messages can be matched.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/vid_manager.hh"
#include "oracles/adapters/iminisat_ll_wrapper.hh"
#include "oracles/adapters/minisat_abbr_ll_wrapper.hh"
#include "oracles/adapters/minisat_gh_ll_wrapper.hh"
#include "oracles/adapters/minisat_ll_wrapper.hh"
#include "support/ll_random_runs.hh"
#include "unit/iminisat/cnf_util.hh"

namespace {

// An engine whose search runs out of memory.
template <class Base, class LBool, class OOM>
struct ExhaustedSolver : Base {
  // Hides the base engine's solve_, so any search the adapter starts on this type throws that
  // engine's out-of-memory exception. The last death test relies on this.
  LBool solve_() { throw OOM(); }
};

// The adapters of one MiniSat-family engine, for typed tests. first_false
// tells whether the engine decides variable v false first: through its user
// polarity, or through its saved phase where it has none.
#define TV_ADAPTER_KIND(Name, NS, Tmpl, label)                                              \
  struct Name {                                                                             \
    using Plain = Tmpl<NS::Solver>;                                                         \
    using Simp = Tmpl<NS::SimpSolver>;                                                      \
    using Exhausted = Tmpl<ExhaustedSolver<NS::Solver, NS::lbool, NS::OutOfMemoryException>>; \
    static constexpr const char* name = label;                                              \
    static NS::lbool True() { return NS::l_True; }                                          \
    static NS::lbool False() { return NS::l_False; }                                        \
    static int code(NS::Lit p) { return NS::toInt(p); }                                     \
    template <class S>                                                                      \
    static bool first_false(const S& s, int v) {                                            \
      if constexpr (requires { s.user_phase; })                                             \
        return s.user_phase[v] == NS::l_True;                                               \
      else                                                                                  \
        return s.saved_phase[v] == 1;                                                       \
    }                                                                                       \
  };
// One kind per engine; the label names the typed-test instances and is part of the expected
// out-of-memory message.
TV_ADAPTER_KIND(IMinisatAdapters, IMinisat, IMinisatLowLevelWrapperTmpl, "iminisat")
TV_ADAPTER_KIND(MinisatGHAdapters, MinisatGH, MinisatGHLowLevelWrapperTmpl, "minisat-gh")
TV_ADAPTER_KIND(Minisat22Adapters, Minisat, Minisat22LowLevelWrapperTmpl, "minisat")
#undef TV_ADAPTER_KIND

using AllAdapters = ::testing::Types<IMinisatAdapters, MinisatGHAdapters, Minisat22Adapters>;
// Supplies each typed test's name suffix from the kind's label.
struct AdapterNames {
  template <class T>
  static std::string GetName(int) {
    return T::name;
  }
};

template <class K>
class Adapter : public ::testing::Test {};
TYPED_TEST_SUITE(Adapter, AllAdapters, AdapterNames);

using Plain = IMinisatLowLevelWrapperTmpl<IMinisat::Solver>;

using ll_random::brute_sat;
using ll_random::one_call;
using ll_random::random_runs;

// Runs the shared random driver once for each value of its flag, on the non-preprocessing adapter.
TYPED_TEST(Adapter, RandomCallsWithSelectorsAndCores) {
  using Plain = typename TypeParam::Plain;
  random_runs<Plain>(false);
  random_runs<Plain>(true);
}

// Runs the same driver on the preprocessing variant; answers and cores must still hold after
// preprocessing.
TYPED_TEST(Adapter, PreprocessingEngineKeepsAnswersAndCores) {
  using Simp = typename TypeParam::Simp;
  random_runs<Simp>(false);
  random_runs<Simp>(true);
}

// A core-guided loop on formulas too large for brute force: each core is
// confirmed by a fresh engine given only the core, the final model by the
// clauses themselves.
template <class A>
void core_loop(uint32_t seed, uint64_t& total_conflicts) {
  // A fixed seed keeps each formula, and so the conflict totals, the same from run to run.
  std::mt19937 rng(seed);
  const int n = 160, m = 760;
  IDManager idm;
  A w(idm);
  std::vector<IntVector> soft;
  for (const auto& c : cnf_util::random_3sat(rng, n, m)) {
    IntVector lits;
    // Decodes a literal code: the low bit is the sign and the variable is code/2+1, so code 4
    // gives 3 and code 5 gives -3.
    for (int code : c) lits.push_back((code & 1) ? -(LINT)(code / 2 + 1) : (LINT)(code / 2 + 1));
    soft.push_back(lits);
    // After the push, soft.size() is i+1, so clause i gets blocking variable n+1+i; with n=160 the
    // first clause gets 161.
    lits.push_back(n + (LINT)soft.size());  // blocking variable
    w.add_final_clause(lits);
  }
  std::vector<bool> active(m, true);
  for (int iter = 0;; iter++) {
    // Every unsatisfiable round relaxes at least one active clause, because the core is non-empty
    // and each of its members is checked to be active. So the loop ends within m rounds.
    ASSERT_LT(iter, m);
    IntVector assumps;
    for (int i = 0; i < m; i++)
      if (active[i]) assumps.push_back(-(LINT)(n + 1 + i));
    one_call(w, assumps);
    int res = w.solve();
    if (res == SAT_True) {
      const IntVector& model = w.get_model();
      for (int i = 0; i < m; i++) {
        if (!active[i]) continue;
        bool sat = false;
        // A model entry of 1 means true and -1 means false, indexed by DIMACS variable.
        for (LINT l : soft[i]) sat = sat || (l > 0 ? model[l] == 1 : model[-l] == -1);
        ASSERT_TRUE(sat) << "soft clause " << i;
      }
      total_conflicts += w.solver->conflicts;
      return;
    }
    ASSERT_EQ(res, SAT_False);
    IntVector core = w.get_unsat_core();
    ASSERT_FALSE(core.empty());
    IMinisat::Solver check;
    // Creating variables 0..n+m lets DIMACS numbers be used as engine indices directly; variable 0
    // stays unused.
    for (int v = 0; v <= n + m; v++) check.newVar(IMinisat::l_Undef, true);
    for (LINT v : core) {
      ASSERT_GT(v, n);
      ASSERT_TRUE(active[v - n - 1]);
      // A negated blocking literal, the same assumption the adapter was given for that clause.
      check.assumptions.push(IMinisat::mkLit((int)v, true));
      // The clause is relaxed for the next round; the check below already holds this assumption.
      active[v - n - 1] = false;  // relax
    }
    for (int i = 0; i < m; i++) {
      check.add_buffer.clear();
      for (LINT l : soft[i]) check.add_buffer.push(IMinisat::mkLit((int)(l < 0 ? -l : l), l < 0));
      // The positive blocking literal, so the check engine gets exactly the clauses the adapter
      // got.
      check.add_buffer.push(IMinisat::mkLit(n + 1 + i));
      check.addClause_(check.add_buffer);
    }
    // An unsatisfiable core alone, on a fresh engine, confirms that the adapter's core was a real
    // one.
    ASSERT_TRUE(check.solve_() == IMinisat::l_False) << "core " << iter << " is satisfiable";
  }
}

TYPED_TEST(Adapter, CoreLoopOnLargerFormulas) {
  using Plain = typename TypeParam::Plain;
  using Simp = typename TypeParam::Simp;
  uint64_t conflicts = 0;
  for (uint32_t seed = 1; seed <= 2; seed++) {
    core_loop<Plain>(seed, conflicts);
    core_loop<Simp>(seed, conflicts);
  }
  EXPECT_GT(conflicts, 8000u);  // enough for learnt-clause reductions under assumptions
}

// The abbreviating engine on the same roads: its ordinary assumptions
// (blocking variables) and selectors over many calls.
TEST(MinisatAbbrAdapter, RandomCallsAndCoreLoop) {
  random_runs<MinisatAbbrLowLevelWrapper>(false);
  random_runs<MinisatAbbrLowLevelWrapper>(true);
  uint64_t conflicts = 0;
  for (uint32_t seed = 1; seed <= 2; seed++) core_loop<MinisatAbbrLowLevelWrapper>(seed, conflicts);
  EXPECT_GT(conflicts, 4000u);
}

TYPED_TEST(Adapter, VariablesClausesAndPolarities) {
  using Plain = typename TypeParam::Plain;
  using Simp = typename TypeParam::Simp;
  IDManager idm;
  Plain w(idm);
  EXPECT_EQ(w.nvars(), 0);
  EXPECT_FALSE(w.is_simp);
  EXPECT_FALSE(w.is_preprocessing());
  IntVector c = {3, -5};
  w.add_final_clause(c);
  // Counts variables 0..5, so the largest DIMACS variable plus one.
  EXPECT_EQ(w.nvars(), 6);
  // No engine starts with a variable set to be decided false first.
  for (int v = 0; v < 6; v++) EXPECT_FALSE(TypeParam::first_false(*w.solver, v));
  ASSERT_EQ(w.solver->clauses.size(), 1);
  const auto& cl = w.solver->arena[w.solver->clauses[0]];
  // A literal's code is 2*var plus 1 when negated: 3 gives 6 and -5 gives 11.
  EXPECT_EQ(TypeParam::code(cl[0]), 6);
  EXPECT_EQ(TypeParam::code(cl[1]), 11);
  EXPECT_EQ(w.ncls(), 1);

  // Selector clause: codes 2*7+1 and 2; the selector is frozen only in the
  // preprocessing engine.
  IntVector unit = {1};
  Plain p(idm);
  p.add_clause(7, unit);
  const auto& sc = p.solver->arena[p.solver->clauses[0]];
  EXPECT_EQ(TypeParam::code(sc[0]), 2);
  EXPECT_EQ(TypeParam::code(sc[1]), 15);
  Simp s(idm);
  EXPECT_TRUE(s.is_simp);
  EXPECT_TRUE(s.is_preprocessing());
  s.add_clause(7, unit);
  EXPECT_EQ(s.solver->frozen[7], 1);
  EXPECT_EQ(s.solver->frozen[1], 0);

  // A free variable is decided true, and set_phase is a lasting preference.
  IDManager idm2;
  Plain f(idm2);
  IntVector c2 = {1, 2};
  f.add_final_clause(c2);
  IntVector none;
  // The first pass sets no hint and expects true; each later hint must show up in the next model:
  // false, true, false.
  for (LINT hint : {0, -1, 1, -1}) {
    if (hint != 0) f.set_phase(2, hint);
    one_call(f, none);
    ASSERT_EQ(f.solve(), SAT_True);
    EXPECT_EQ(f.get_model()[2], hint < 0 ? -1 : 1);
  }
  f.set_phase(99, 1);  // unknown variable: ignored
  // Still three variables, so the ignored call created none.
  EXPECT_EQ(f.nvars(), 3);

  // phase_mode 0 switches the engine's random polarity on at init_run.
  f.phase_mode = 0;
  f.init_run();
  EXPECT_TRUE(f.solver->random_polarity);

  f.set_random_seed(0);
  EXPECT_DOUBLE_EQ(f.solver->random_seed, 0.131008300313);
  f.set_random_seed(1ULL << 63);
  EXPECT_DOUBLE_EQ(f.solver->random_seed, 0.5);
}

TYPED_TEST(Adapter, EmptySolverResetAndEmptyClause) {
  using Plain = typename TypeParam::Plain;
  IDManager idm;
  Plain w(idm);
  IntVector none;
  one_call(w, none);
  // With no variables and no clauses the answer is satisfiable and the model is empty.
  EXPECT_EQ(w.solve(), SAT_True);
  EXPECT_TRUE(w.get_model().empty());

  IntVector c = {4};
  w.add_final_clause(c);
  w.verbosity = 7;
  w.phase_mode = -1;
  // Drops the engine's variables and clauses, but keeps the adapter's verbosity and phase_mode, as
  // the checks after it show.
  w.reset_solver();
  EXPECT_EQ(w.nvars(), 0);
  EXPECT_EQ(w.verbosity, 7);
  EXPECT_EQ(w.phase_mode, -1);
  EXPECT_TRUE(w.get_model().empty());
  w.add_final_clause(c = {1, 2});
  // With phase_mode -1 kept, new variables are decided false first.
  EXPECT_TRUE(TypeParam::first_false(*w.solver, 1));
  one_call(w, none);
  ASSERT_EQ(w.solve(), SAT_True);
  // Deciding 1 false forces 2 true through the clause, so the two values differ.
  EXPECT_NE(w.get_model()[1], w.get_model()[2]);

  IntVector empty;
  // An empty clause makes the engine unsatisfiable; clauses added afterward change nothing.
  w.add_final_clause(empty);
  w.add_final_clause(c = {3});  // accepted silently
  IntVector assumps = {-1};
  one_call(w, assumps);
  EXPECT_EQ(w.solve(), SAT_False);
  // The conflict needs no assumption, so the core is empty.
  EXPECT_TRUE(w.get_unsat_core().empty());
}

TYPED_TEST(Adapter, ConflictBudgetGivesNoAnswer) {
  using Plain = typename TypeParam::Plain;
  // The engine checks its budget at restarts, so look for a formula whose
  // search restarts before it ends.
  std::mt19937 rng(5);
  int no_answer = 0;
  // Stops at the first instance that runs out of budget; it tries at most six.
  for (int inst = 0; inst < 6 && no_answer == 0; inst++) {
    IDManager idm;
    Plain w(idm);
    // Alternates between 900 and 1000 clauses over 200 variables to vary how hard the search is.
    for (const auto& c : cnf_util::random_3sat(rng, 200, inst % 2 == 0 ? 900 : 1000)) {
      IntVector lits;
      for (int code : c) lits.push_back((code & 1) ? -(LINT)(code / 2 + 1) : (LINT)(code / 2 + 1));
      w.add_final_clause(lits);
    }
    IntVector none;
    // The third argument is the conflict budget for this call.
    one_call(w, none, 50);
    int res = w.solve();
    if (res == SAT_NoAnswer) {
      no_answer++;
      EXPECT_GE(w.solver->conflicts, 50u);
      EXPECT_TRUE(w.get_model().empty());
      EXPECT_TRUE(w.get_unsat_core().empty());
      // The budget counts from the engine's current conflict count.
      const int64_t before = (int64_t)w.solver->conflicts;
      one_call(w, none, 30);
      w.solve();
      EXPECT_EQ(w.solver->conflict_limit, before + 30);
    }
    // A budget of -1 removes both limits, so the search must reach an answer.
    one_call(w, none, -1);
    EXPECT_NE(w.solve(), SAT_NoAnswer);
    EXPECT_EQ(w.solver->conflict_limit, -1);
    EXPECT_EQ(w.solver->propagation_limit, -1);
  }
  EXPECT_GT(no_answer, 0);
}

TEST(IMinisatAdapter, TimingLinesAtHighVerbosity) {
  IDManager idm;
  Plain w(idm);
  IntVector c = {1, 2};
  w.add_final_clause(c);
  IntVector none;
  w.verbosity = 10;
  one_call(w, none);
  testing::internal::CaptureStdout();
  w.solve();
  std::string out = testing::internal::GetCapturedStdout();
  // The start line must open the output, and exactly two lines are printed at this verbosity.
  EXPECT_EQ(out.rfind("c Running SAT solver ...CPU Time: ", 0), 0u) << out;
  EXPECT_NE(out.find("\nc Done running SAT solver ... CPU Time: "), std::string::npos);
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 2);

  w.verbosity = 20;  // the engine's search table appears between the lines
  one_call(w, none);
  testing::internal::CaptureStdout();
  w.solve();
  out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("[ Search Statistics ]"), std::string::npos);
  // The engine's statistics lines stay hidden even when its search table is shown.
  EXPECT_EQ(out.find("restarts"), std::string::npos);
}

TYPED_TEST(Adapter, BasicClauseOverload) {
  using Simp = typename TypeParam::Simp;
  IDManager idm;
  Simp w(idm);
  BasicClause cl(IntVector{-2, 3}, 1);
  // The same clause goes in once behind selector 5 and once as a final clause; selector 5 is
  // frozen.
  w.add_clause(5, &cl);
  w.add_final_clause(&cl);
  EXPECT_EQ(w.nvars(), 6);
  EXPECT_EQ(w.solver->frozen[5], 1);
  IntVector assumps = {2, -3};
  one_call(w, assumps);
  // The assumptions falsify both literals of the final clause.
  EXPECT_EQ(w.solve(), SAT_False);
  IntVector core = w.get_unsat_core();
  std::sort(core.begin(), core.end());
  // The core lists the assumed variables 2 and 3 only; selector 5 was never assumed.
  EXPECT_EQ(core, (IntVector{2, 3}));
}

using IMinisatAdapterDeathTest = testing::Test;

// Fatal errors are printed on standard output; death tests read standard
// error, so the child sends one to the other first.
#define EXPECT_FATAL(stmt, text)              \
  EXPECT_EXIT(                                \
      {                                       \
        dup2(2, 1);                           \
        stmt;                                 \
      },                                      \
      testing::ExitedWithCode(5), text)

TEST(IMinisatAdapterDeathTest, UnsupportedOperationsEndTheRun) {
  IDManager idm;
  Plain w(idm);
  IntVector c = {1};
  w.add_final_clause(c);
  EXPECT_FATAL(w.set_phase_hard(1, 1), "ERROR: set_phase_hard\\(\\) is not implemented in this solver.");
  EXPECT_FATAL(w.unset_phase_hard(1), "ERROR: set_phase_hard\\(\\) is not implemented in this solver.");
  EXPECT_FATAL(w.get_activity(1), "ERROR: get_activity\\(\\) is not implemented in this solver.");
  EXPECT_FATAL(w.get_polarity(1), "ERROR: get_polarity\\(\\) in not implemented in this solver");
  EXPECT_FATAL(w.print_cnf("x.cnf"), "ERROR: print_cnf\\(\\) is not implemented for this solver.");
  // 2^31 is past the engine's variable range, so adding it ends the run.
  IntVector huge = {1LL << 31};
  EXPECT_FATAL(w.add_final_clause(huge), "ERROR: variable 2147483648 is too large");
}

template <class K>
class AdapterDeathTest : public ::testing::Test {};
TYPED_TEST_SUITE(AdapterDeathTest, AllAdapters, AdapterNames);

// An engine that throws out-of-memory from its search must end the run with exit code 5 and the
// engine's label in the message.
TYPED_TEST(AdapterDeathTest, OutOfMemoryEndsTheRunWithAnError) {
  IDManager idm;
  typename TypeParam::Exhausted w(idm);
  IntVector c = {1, 2};
  w.add_final_clause(c);
  IntVector none;
  one_call(w, none);
  EXPECT_FATAL(w.solve(), std::string("ERROR: the ") + TypeParam::name + " SAT solver ran out of memory.");
}

}  // namespace
