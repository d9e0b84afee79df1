// The Minisat engine and its simplifying solver against brute force: random
// formulas grown over several calls under random assumptions, with budgets,
// preprocessing and frozen interface variables; then the answers the engine
// gives at its edges (clause addition, assumptions, inconsistency).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <type_traits>
#include <vector>

#include "engines/minisat/SimpSolver.hh"
#include "engines/minisat/Solver.hh"
#include "unit/iminisat/cnf_util.hh"

using namespace Minisat;
using cnf_util::Formula;

namespace {

// Rounds of the random test; TV_MINISAT22_ROUNDS raises it for long sweeps.
int rounds() {
  const char* env = std::getenv("TV_MINISAT22_ROUNDS");
  return env != nullptr ? std::atoi(env) : 400;
}

template <class S>
bool add(S& s, const cnf_util::Clause& c) {
  s.add_buffer.clear();
  for (int l : c) s.add_buffer.push(toLit(l));
  return s.addClause_(s.add_buffer);
}

// Checks one answer of s on the clauses f over n variables.
template <class S>
void check_answer(S& s, lbool res, const Formula& f, int n, const std::vector<int>& assumps) {
  ASSERT_EQ(s.decisionLevel(), 0);
  if (res == l_True) {
    ASSERT_EQ(s.model.size(), s.nVars());
    uint32_t a = 0;
    for (int v = 0; v < n; v++)
      if (s.model[v] == l_True) a |= 1u << v;
    ASSERT_TRUE(cnf_util::satisfies(f, a)) << "model violates a clause";
    for (int l : assumps) ASSERT_TRUE(cnf_util::lit_true(l, a)) << "model violates an assumption";
    return;
  }
  ASSERT_TRUE(res == l_False);
  ASSERT_FALSE(cnf_util::brute_sat(f, n, assumps));
  std::vector<int> core;
  for (int i = 0; i < s.conflict.size(); i++) {
    int assumed = toInt(~s.conflict[i]);
    ASSERT_NE(std::find(assumps.begin(), assumps.end(), assumed), assumps.end()) << "core literal not assumed";
    core.push_back(assumed);
  }
  ASSERT_FALSE(cnf_util::brute_sat(f, n, core)) << "core is satisfiable";
  if (core.empty()) {
    // Unsatisfiable without assumptions: for good.
    ASSERT_FALSE(s.ok);
    s.assumptions.clear();
    ASSERT_TRUE(s.solve_() == l_False);
    ASSERT_FALSE(add(s, {0}));
  }
}

// Formulas of up to 12 variables in three batches with calls after each. The
// first interface variables (all with the plain solver) are the only ones
// later batches and the assumptions mention; the simplifying solver keeps
// them frozen, preprocesses after the first batch and turns preprocessing off
// after the second, and once simplifies inside solve_ itself.
template <class S>
void random_runs(uint32_t seed) {
  constexpr bool simp = std::is_same_v<S, SimpSolver>;
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds(); round++) {
    SCOPED_TRACE(round);
    const int n = 3 + (int)(rng() % 10);
    const int k = simp ? 1 + (int)(rng() % n) : n;
    S s;
    while (s.nVars() < n) s.newVar(rng() % 2 == 0, true);
    if constexpr (simp)
      for (int v = 0; v < k; v++) s.setFrozen(v, true);
    Formula added;
    bool consistent = true;
    for (int batch = 0; batch < 3 && consistent; batch++) {
      const int vars = batch == 0 ? n : k;
      const int m = 1 + (int)(rng() % (2 * vars + 2));
      for (const auto& c : cnf_util::random_formula(rng, vars, m, 1, 4)) {
        add(s, c);
        added.push_back(c);
      }
      if constexpr (simp) {
        if (batch < 2) s.eliminate(batch == 1);
      }
      for (int call = 0; call < 3 && consistent; call++) {
        std::vector<int> assumps;
        s.assumptions.clear();
        for (int i = (int)(rng() % 4); i > 0; i--) {
          assumps.push_back(2 * (int)(rng() % k) + (int)(rng() % 2));
          s.assumptions.push(toLit(assumps.back()));
        }
        // Now and then a budget that allows no new conflict.
        const bool budget = rng() % 4 == 0;
        s.conflict_limit = budget ? (int64_t)s.conflicts : -1;
        lbool res;
        if constexpr (simp)
          res = s.solve_(batch == 0 && call == 1, false);
        else
          res = s.solve_();
        if (res == l_Undef) {
          ASSERT_TRUE(budget);
          ASSERT_EQ(s.decisionLevel(), 0);
          ASSERT_EQ(s.model.size(), 0);
          s.conflict_limit = -1;
          if constexpr (simp)
            res = s.solve_(false, false);
          else
            res = s.solve_();
        }
        ASSERT_NO_FATAL_FAILURE(check_answer(s, res, added, n, assumps));
        consistent = s.ok;
      }
    }
  }
}

TEST(MinisatEngine, RandomFormulasAgainstBruteForce) {
  random_runs<Solver>(11);
  random_runs<SimpSolver>(12);
}

// solve_ with simplification freezes the assumption variables for the call:
// x1 is not eliminated although nothing else keeps it.
TEST(MinisatEngine, SolveFreezesAssumptionVariablesForTheCall) {
  SimpSolver s;
  while (s.nVars() < 4) s.newVar(false, true);
  add(s, {2, 4});  // x1 or x2
  add(s, {3, 6});  // -x1 or x3
  s.assumptions.push(toLit(3));
  ASSERT_TRUE(s.solve_(true, false) == l_True);
  EXPECT_EQ(s.frozen[1], 0);      // unfrozen after the call
  EXPECT_EQ(s.eliminated[1], 0);  // but never eliminated
  EXPECT_TRUE(s.model[1] == l_False);
  EXPECT_TRUE(s.model[2] == l_True);
}

TEST(MinisatEngine, ClauseAdditionEdges) {
  Solver s;
  while (s.nVars() < 4) s.newVar(true, true);
  EXPECT_TRUE(add(s, {2, 3}));  // tautology: nothing stored
  EXPECT_EQ(s.clauses.size(), 0);
  EXPECT_TRUE(add(s, {2, 2, 4}));  // duplicate dropped
  ASSERT_EQ(s.clauses.size(), 1);
  EXPECT_EQ(s.arena[s.clauses[0]].size(), 2);
  EXPECT_TRUE(add(s, {3}));  // unit -x1: assigned, and x2 propagated at once
  EXPECT_TRUE(s.value(1) == l_False);
  EXPECT_TRUE(s.value(2) == l_True);
  EXPECT_EQ(s.nAssigns(), 2);
  EXPECT_FALSE(add(s, {2, 5}));  // every literal false at level 0
  EXPECT_FALSE(s.ok);
  EXPECT_FALSE(add(s, {6}));
}

TEST(MinisatEngine, FinalConflictUnderAssumptions) {
  Solver s;
  while (s.nVars() < 3) s.newVar(true, true);
  add(s, {3});  // x1 false at level 0
  s.assumptions.push(toLit(2));
  EXPECT_TRUE(s.solve_() == l_False);
  EXPECT_TRUE(s.ok);
  ASSERT_EQ(s.conflict.size(), 1);
  EXPECT_EQ(toInt(s.conflict[0]), 3);

  // a, then -a: the conflict holds a, then -a.
  s.assumptions.clear();
  s.assumptions.push(toLit(4));
  s.assumptions.push(toLit(5));
  EXPECT_TRUE(s.solve_() == l_False);
  ASSERT_EQ(s.conflict.size(), 2);
  EXPECT_EQ(toInt(s.conflict[0]), 4);
  EXPECT_EQ(toInt(s.conflict[1]), 5);
  EXPECT_TRUE(s.ok);
}

TEST(MinisatEngine, DecisionsFollowTheSavedPhase) {
  struct Case {
    int phase_saving;
    bool first_sign;
  };
  for (const Case& tc : {Case{0, true}, Case{0, false}, Case{2, true}}) {
    Solver s;
    s.phase_saving = tc.phase_saving;
    s.newVar(tc.first_sign, true);
    s.newVar(false, true);
    ASSERT_TRUE(s.solve_() == l_True);
    EXPECT_TRUE(s.model[0] == (tc.first_sign ? l_False : l_True));
    // With phase saving 0 the polarity never changes; a written one holds.
    s.saved_phase[1] = 1;
    ASSERT_TRUE(s.solve_() == l_True);
    EXPECT_TRUE(s.model[1] == l_False);
  }
  Solver s;
  s.newVar(true, true);
  s.newVar(true, false);  // not a decision variable
  s.newDecisionLevel();
  s.uncheckedEnqueue(mkLit(0));
  EXPECT_TRUE(s.pickBranchLit() == lit_Undef);
}

}  // namespace
