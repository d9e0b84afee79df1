// The MinisatHMUC engine on random 3-SAT formulas too large for brute force
// (30 to 120 variables, a third of the clauses background): every search
// ends, its answer agrees with the Glucose engine, a model satisfies every
// clause, and every core, re-solved by Glucose with the background clauses,
// is unsatisfiable.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engines/glucose/Glucose.hh"
#include "engines/minisat-hmuc/SimpSolver.hh"
#include "support/sweep.hh"
#include "unit/iminisat/cnf_util.hh"
#include "unit/minisat_hmuc/hmuc_util.hh"

namespace {

using cnf_util::Formula;

// Glucose's answer on f over n variables.
bool reference_sat(const Formula& f, int n) {
  Glucose::Solver g;
  for (int v = 0; v < n; v++) g.newVar(true, true);
  Glucose::vec<Glucose::Lit> ps;
  for (const cnf_util::Clause& c : f) {
    ps.clear();
    for (int l : c) ps.push(Glucose::mkLit(l >> 1, (l & 1) != 0));
    if (!g.addClause_(ps)) return false;
  }
  return g.solve_() == Glucose::l_True;
}

struct Counts {
  int sat = 0, unsat = 0;
};

// One random formula under the current settings; adds to counts.
void check_one(std::mt19937& rng, int lo, int hi, Counts& counts) {
  using namespace MinisatHMUC;
  const int n = lo + (int)(rng() % (hi - lo + 1));
  Formula f = cnf_util::random_3sat(rng, n, (int)(4.3 * n));
  std::vector<bool> ic(f.size());
  for (size_t i = 0; i < f.size(); i++) ic[i] = i % 3 != 0;
  SimpSolver s;
  hmuc_util::Loaded loaded = hmuc_util::load(s, f, ic, n);
  lbool res = l_False;
  {
    hmuc_util::Watchdog guard(s, 10);  // far above what any of these formulas needs
    if (!loaded.known_unsat && s.eliminate(false)) res = s.solve_(false, false);
  }
  ASSERT_FALSE(res == l_Undef) << "the search did not end on " << n << " variables";
  ASSERT_EQ(res == l_True, reference_sat(f, n)) << n << " variables";
  if (res == l_True) {
    ASSERT_GE(s.model.size(), n);
    for (const cnf_util::Clause& c : f) {
      bool sat = false;
      for (int l : c) sat = sat || s.model[l >> 1] == ((l & 1) ? l_False : l_True);
      ASSERT_TRUE(sat);
    }
    counts.sat++;
    return;
  }
  counts.unsat++;
  vec<uint32_t> core;
  s.GetUnsatCore(core);
  Formula rest;
  for (int i = 0; i < core.size(); i++) {
    auto it = loaded.clause_of_uid.find(core[i]);
    ASSERT_NE(it, loaded.clause_of_uid.end()) << "uid " << core[i] << " is no original clause";
    rest.push_back(f[it->second]);
  }
  for (size_t i = 0; i < f.size(); i++)
    if (!ic[i]) rest.push_back(f[i]);
  EXPECT_FALSE(reference_sat(rest, n)) << "a satisfiable core of " << core.size() << " clauses, " << n
                                       << " variables";
}

TEST(HmucCoreSoundness, EverySettingEndsAndGivesUnsatisfiableCores) {
  struct Case {
    int setting;  // index into hmuc_util::kSettings
    int lo, hi;   // variables
    int rounds;
  };
  std::vector<Case> cases;
  for (int k = 0; k < (int)std::size(hmuc_util::kSettings); k++) {
    cases.push_back({k, 30, 80, sweep::size(20, 200)});
  }
  // The ic-as-dec step up to 120 variables.
  for (int k : {2, 3, 4}) cases.push_back({k, 90, 120, sweep::size(8, 80)});
  Counts counts;  // over all cases: the sanitizer build runs few rounds
  for (const Case& tc : cases) {
    if (HasFatalFailure()) return;
    SCOPED_TRACE(std::string(hmuc_util::kSettings[tc.setting].name) + " " + std::to_string(tc.lo) + "-" +
                 std::to_string(tc.hi));
    hmuc_util::Apply apply(hmuc_util::kSettings[tc.setting]);
    std::mt19937 rng(1000 + tc.setting * 7 + tc.lo);
    for (int r = 0; r < tc.rounds && !HasFatalFailure(); r++) {
      SCOPED_TRACE(r);
      check_one(rng, tc.lo, tc.hi, counts);
    }
  }
  EXPECT_GT(counts.unsat, 0);
  EXPECT_GT(counts.sat, 0);
}

}  // namespace
