// The "minisat-hmuc" oracles: the incremental one ends the run when built;
// the non-incremental one keeps the index of every clause its own. Every
// non-incremental adapter ("minisat-hmuc", "picosat", "picosat935") answers
// random formulas with models and with cores of its clause objects.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/vid_manager.hh"
#include "oracles/adapters/minisat_hmuc_llni_wrapper.hh"
#include "oracles/adapters/picosat935_llni_wrapper.hh"
#include "oracles/adapters/picosat_llni_wrapper.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "oracles/solver_llni_factory.hh"
#include "support/fatal_exit.hh"
#include "unit/iminisat/cnf_util.hh"

namespace {

// Inherits the base constructors, so it is built as cfg(0, name). It answers false to
// get_incr_mode whatever the base would answer, so the same solver names can be looked up as
// non-incremental adapters.
struct NonIncrementalConfig : OracleConfig {
  using OracleConfig::OracleConfig;
  bool get_incr_mode() override { return false; }
};

// Clause objects over program literals, sorted by variable as stored sets
// keep them.
struct Clauses {
  // Owns every clause object made in one round. Pointers returned by make stay valid while this
  // Clauses lives, because the vector moves the unique_ptrs and not the objects they point to.
  std::vector<std::unique_ptr<BasicClause>> held;
  BasicClause* make(IntVector lits) {
    // Orders literals by variable: {-3, 1, 2} becomes {1, 2, -3}. std::sort is not stable, so the
    // order of v and -v in the same clause is unspecified.
    std::sort(lits.begin(), lits.end(), [](LINT a, LINT b) { return std::llabs(a) < std::llabs(b); });
    // The second argument is the count of objects made so far: the first clause gets 0, the next
    // 1, and so on.
    held.push_back(std::make_unique<BasicClause>(lits, (LINT)held.size()));
    return held.back().get();
  }
};

// Nothing is printed before the message.
TEST(HmucIncrementalDeath, BuildingTheAdapterEndsTheRun) {
  // The child flushes stdout and points it at stderr, so anything printed on stdout would land in
  // the checked text. The pattern is anchored at both ends, so the whole output must be the one
  // error line, and the exit code must be 5.
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        IDManager idm;
        SATSolverLLFactory f(idm);
        std::string name = "minisat-hmuc";
        OracleConfig cfg(0, name);
        f.instance_ptr(cfg);
      },
      ::testing::ExitedWithCode(5),
      "^" + literal_regex("ERROR: minisat-hmuc incremental wrapper is broken (assumptions are not supported in the "
                          "solver)\n") + "$");
}

// TV_HMUC_ROUNDS overrides the default of 300 rounds. Text that atoi reads as 0 runs no rounds,
// which leaves cores at 0 and fails the last check of the typed test.
int rounds() {
  const char* env = std::getenv("TV_HMUC_ROUNDS");
  return env != nullptr ? std::atoi(env) : 300;
}

// The solver name of each non-incremental adapter.
template <class A>
std::string adapter_name() {
  // The checks are compile-time. When neither matches, which covers
  // Picosat935LowLevelNonIncrWrapper and any other type, the result is "picosat935".
  if constexpr (std::is_same_v<A, MinisatHMUCLowLevelNonIncrWrapper>) return "minisat-hmuc";
  if constexpr (std::is_same_v<A, PicosatLowLevelNonIncrWrapper>) return "picosat";
  return "picosat935";
}
template <class A>
class NonIncrementalAdapter : public ::testing::Test {};
using NonIncrementalAdapters = ::testing::Types<MinisatHMUCLowLevelNonIncrWrapper, PicosatLowLevelNonIncrWrapper,
                                                Picosat935LowLevelNonIncrWrapper>;
// Gives each typed instance the adapter name as its suffix. The index argument is ignored.
struct NonIncrementalNames {
  template <class A>
  static std::string GetName(int) {
    return adapter_name<A>();
  }
};
TYPED_TEST_SUITE(NonIncrementalAdapter, NonIncrementalAdapters, NonIncrementalNames);

// Each round solves a fresh random formula on the same adapter object and checks the answer, the
// model or the core against exhaustive search over at most 9 variables.
TYPED_TEST(NonIncrementalAdapter, AnswersAndCoresAgainstBruteForce) {
  IDManager idm;
  SATSolverLLNIFactory factory(idm);
  std::string name = adapter_name<TypeParam>();
  NonIncrementalConfig cfg(0, name);
  SATSolverLowLevelNonIncrWrapper* s = factory.instance_ptr(cfg);
  // Checks that the factory built the adapter class named by TypeParam for this solver name.
  ASSERT_NE(dynamic_cast<TypeParam*>(s), nullptr);
  // The fixed seed makes every run replay the same formulas and reseeds.
  std::mt19937 rng(99);
  int cores = 0;
  for (int r = 0; r < rounds(); r++) {
    SCOPED_TRACE(r);
    int n = 2 + (int)(rng() % 8);
    // n is 2..9 and there are 1..4n clauses of 0..4 codes each; for n = 3 that is 1..12 clauses.
    // Empty clauses, repeated literals and tautologies all occur, because each code is drawn
    // independently.
    cnf_util::Formula f = cnf_util::random_formula(rng, n, 1 + (int)(rng() % (4 * n)), 0, 4);
    Clauses objs;
    std::map<BasicClause*, int> index_of;
    s->init_solver();
    // The draw for the coin and the seed come from the same generator, so reseeding shifts every
    // later formula as well.
    if (rng() % 2 == 0) s->set_random_seed(rng());
    for (size_t i = 0; i < f.size(); i++) {
      IntVector lits;
      // Code 2v+s becomes program variable v+1, negated when s is 1. Code 5 becomes -3 and code 4
      // becomes 3, which keeps 0 out of use as a variable.
      for (int code : f[i]) lits.push_back((code & 1) ? -(code / 2 + 1) : code / 2 + 1);
      BasicClause* cl = objs.make(lits);
      // Maps a core member back to its position in f, so the core can be rebuilt as cnf_util
      // clauses.
      index_of[cl] = (int)i;
      s->add_clause(cl);
    }
    // Calls follow init_solver, add_clause, init_run, solve, then reset_run and reset_solver at
    // the end of the round, before the next init_solver.
    s->init_run();
    int res = s->solve();
    bool expect = cnf_util::brute_sat(f, n);
    ASSERT_EQ(res, expect ? SAT_True : SAT_False);
    if (expect) {
      const IntVector& m = s->get_model();
      uint32_t a = 0;
      for (int v = 0; v < n; v++)
        if (v + 1 < (int)m.size() && m[v + 1] > 0) a |= 1u << v;
      EXPECT_TRUE(cnf_util::satisfies(f, a));
    } else {
      cnf_util::Formula core;
      std::set<BasicClause*> seen;
      for (BasicClause* cl : s->get_unsat_core()) {
        // Every core member must be one of this round's clause objects, and each may appear only
        // once.
        ASSERT_TRUE(index_of.count(cl));
        ASSERT_TRUE(seen.insert(cl).second);
        core.push_back(f[index_of[cl]]);
      }
      // Only the unsatisfiability of the core is checked, not its minimality.
      EXPECT_FALSE(cnf_util::brute_sat(core, n));
      cores++;
    }
    s->reset_run();
    s->reset_solver();
  }
  // At least one unsatisfiable round is required, so the core path has really run.
  EXPECT_GT(cores, 0);
}

// Clauses that take no uid get no index; the clause that makes the engine
// inconsistent gets one of its own and is the core.
TEST(HmucNonIncremental, IndicesOfClausesThatTakeNoUid) {
  IDManager idm;
  MinisatHMUCLowLevelNonIncrWrapper s(idm);
  Clauses objs;
  s.init_solver();
  BasicClause* a = objs.make({1, 2});
  // Uids start at 1. Entry 0 of cl_table is never checked here.
  EXPECT_EQ(s.add_clause(a), 1);
  EXPECT_EQ(s.add_clause(objs.make({3, -3})), -1);  // tautology
  IntVector taut{4, -4};
  EXPECT_EQ(s.add_clause(taut), -1);
  ASSERT_EQ(s.cl_table.size(), 2u);
  EXPECT_EQ(s.cl_table[1], a);
  BasicClause* empty = objs.make({});
  // The empty clause still gets the next uid, 2, and marks the adapter root_unsat without touching
  // a's entry.
  EXPECT_EQ(s.add_clause(empty), 2);
  EXPECT_TRUE(s.root_unsat);
  EXPECT_EQ(s.cl_table[1], a);
  // Once root_unsat is set, later clauses get no uid.
  EXPECT_EQ(s.add_clause(objs.make({5})), -1);
  EXPECT_EQ(s.preprocess(false), SAT_False);
  s.init_run();
  EXPECT_EQ(s.solve(), SAT_False);
  EXPECT_EQ(s.get_unsat_core(), std::vector<BasicClause*>{empty});
}

// Two adapters alive at once keep their own uids.
TEST(HmucNonIncremental, AdaptersSideBySide) {
  IDManager idm;
  // Both adapters share one IDManager, yet each numbers its clauses from 1. q has uid 2 in both.
  MinisatHMUCLowLevelNonIncrWrapper first(idm), second(idm);
  Clauses objs;
  first.init_solver();
  BasicClause* p = objs.make({1});
  EXPECT_EQ(first.add_clause(p), 1);
  second.init_solver();
  BasicClause* q = objs.make({-1});
  EXPECT_EQ(second.add_clause(objs.make({1})), 1);
  EXPECT_EQ(second.add_clause(q), 2);
  EXPECT_EQ(first.add_clause(q), 2);
  first.init_run();
  ASSERT_EQ(first.solve(), SAT_False);
  std::vector<BasicClause*> core = first.get_unsat_core();
  // Both lists are sorted by pointer, because the core's order is not part of the check.
  std::sort(core.begin(), core.end());
  std::vector<BasicClause*> want{p, q};
  std::sort(want.begin(), want.end());
  EXPECT_EQ(core, want);
}

TEST(HmucNonIncrementalDeath, Texts) {
  // Adding a clause after init_run aborts, even though solve was never called.
  EXPECT_TOOL_ABORT(
      {
        IDManager idm;
        MinisatHMUCLowLevelNonIncrWrapper s(idm);
        s.init_solver();
        s.init_run();
        IntVector lits{1};
        s.add_clause(lits);
      },
      "minisat-hmuc(ni) wrapper does not support clause addition after solve()");
  EXPECT_TOOL_ABORT(
      {
        IDManager idm;
        MinisatHMUCLowLevelNonIncrWrapper s(idm);
        s.set_max_conflicts(5);
      },
      "set_max_conflicts() is not implemented for this solver.");
  // The exit code carries the return value of preprocess out of the child: 3 means it returned 0.
  // The warning goes to stdout, which is redirected so the pattern can see it.
  EXPECT_EXIT(
      {
        IDManager idm;
        MinisatHMUCLowLevelNonIncrWrapper s(idm);
        s.init_solver();
        std::fflush(stdout);
        dup2(2, 1);
        int r = s.preprocess(true);
        std::fflush(stdout);
        std::exit(r == 0 ? 3 : 4);
      },
      ::testing::ExitedWithCode(3), "^WARN: preprocessing in minisat-hmuc\\(ni\\) has not been tested\n$");
}

}  // namespace
