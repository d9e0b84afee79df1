// The MinisatHMUC engine against brute force: random formulas with a random
// part of the clauses as interesting constraints, under each search setting.
// Satisfiable answers come with a model of every clause; unsatisfiable ones
// with a core of original uids, each once, that the background clauses make
// unsatisfiable.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <random>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "engines/minisat-hmuc/SimpSolver.hh"
#include "engines/minisat-hmuc/Solver.hh"
#include "unit/iminisat/cnf_util.hh"
#include "unit/minisat_hmuc/hmuc_util.hh"

using namespace MinisatHMUC;
using cnf_util::Formula;

namespace {

int rounds() {
  const char* env = std::getenv("TV_HMUC_ROUNDS");
  return env != nullptr ? std::atoi(env) : 300;
}

// Solver: solve_ twice; SimpSolver: eliminate, then solve_ without further
// simplification, twice.
template <class S>
void run_against_brute_force() {
  for (const hmuc_util::Setting& setting : hmuc_util::kSettings) {
    SCOPED_TRACE(setting.name);
    hmuc_util::Apply apply(setting);
    std::mt19937 rng(4711);
    int unsat = 0, sat = 0;
    for (int r = 0; r < rounds(); r++) {
      SCOPED_TRACE(r);
      int n = 3 + (int)(rng() % 8);
      Formula f = cnf_util::random_formula(rng, n, 2 + (int)(rng() % (4 * n)), 1, 4);
      std::vector<bool> ic(f.size());
      for (size_t i = 0; i < f.size(); i++) ic[i] = rng() % 3 != 0;
      S s;
      hmuc_util::Loaded loaded = hmuc_util::load(s, f, ic, n);
      bool simp_unsat = false;
      if constexpr (std::is_same_v<S, SimpSolver>) simp_unsat = !loaded.known_unsat && !s.eliminate(false);
      for (int call = 0; call < 2; call++) {
        lbool res = l_False;
        if (!loaded.known_unsat && !simp_unsat) {
          if constexpr (std::is_same_v<S, SimpSolver>)
            res = s.solve_(false, false);
          else
            res = s.solve_();
        }
        ASSERT_EQ(s.decisionLevel(), 0);
        bool expect = cnf_util::brute_sat(f, n);
        ASSERT_EQ(res == l_True, expect);
        if (res == l_True) {
          sat++;
          hmuc_util::expect_model(s, f, n);
        } else {
          unsat++;
          hmuc_util::expect_core(s, f, ic, loaded, n);
        }
      }
    }
    EXPECT_GT(sat, 0);
    EXPECT_GT(unsat, 0);
  }
}

TEST(HmucEngine, CoresAgainstBruteForce) { run_against_brute_force<Solver>(); }
TEST(HmucEngine, SimplifyingCoresAgainstBruteForce) { run_against_brute_force<SimpSolver>(); }

}  // namespace
