// Search statistics of the Minisat engine on fixed instances: any change of
// propagation, analysis, minimisation, branching, restarts, reduction or
// preprocessing shows in these figures.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <type_traits>

#include "engines/minisat/SimpSolver.hh"
#include "engines/minisat/Solver.hh"
#include "unit/iminisat/cnf_util.hh"

using namespace Minisat;

namespace {

// result is the answer of the single solve_ call; restarts is read from search_calls.
struct Stats {
  lbool result;
  uint64_t conflicts, decisions, propagations, restarts;
};

// Any name other than php8 and 3sat-a gives the seed-8 instance with 520 clauses over 120
// variables.
cnf_util::Formula instance(const std::string& name, int* n) {
  if (name == "php8") return cnf_util::pigeonhole(8, n);
  std::mt19937 rng(name == "3sat-a" ? 7 : 8);
  *n = 120;
  return cnf_util::random_3sat(rng, *n, name == "3sat-a" ? 500 : 520);
}

template <class S>
Stats run(const std::string& name, int ccmin_mode, bool luby) {
  int n;
  cnf_util::Formula f = instance(name, &n);
  S s;
  s.ccmin_mode = ccmin_mode;
  s.luby_restart = luby;
  while (s.nVars() < n) s.newVar(true, true);
  for (const auto& c : f) {
    s.add_buffer.clear();
    for (int l : c) s.add_buffer.push(toLit(l));
    s.addClause_(s.add_buffer);
  }
  lbool r;
  if constexpr (std::is_same_v<S, SimpSolver>) {
    // The simplifying solver preprocesses once, turning elimination off, and then solves without
    // simplifying again.
    s.eliminate(true);
    r = s.solve_(false, false);
  } else {
    r = s.solve_();
  }
  return Stats{r, s.conflicts, s.decisions, s.propagations, s.search_calls};
}

TEST(MinisatSearch, StatisticsOnFixedInstances) {
  struct Case {
    const char* name;
    bool simp;
    int ccmin_mode;
    bool luby;
    Stats expect;
  };
  // These are exact figures, so a change anywhere in the search shifts at least one of them.
  const Case cases[] = {
      {"php8", false, 2, true, {l_False, 10717, 13419, 160920, 46}},
      {"php8", true, 2, true, {l_False, 10495, 13010, 121703, 46}},
      {"php8", false, 0, false, {l_False, 6553, 7867, 76911, 7}},
      {"3sat-a", false, 2, true, {l_True, 1302, 1625, 35362, 8}},
      {"3sat-a", true, 2, true, {l_True, 1688, 2070, 44524, 11}},
      {"3sat-b", false, 1, true, {l_False, 1150, 1375, 30765, 7}},
      {"3sat-b", true, 2, false, {l_False, 955, 1140, 25344, 4}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.name) + (tc.simp ? " simp" : " plain"));
    // The solver type is picked per case, and both types share the instance and settings code in
    // run.
    Stats got = tc.simp ? run<SimpSolver>(tc.name, tc.ccmin_mode, tc.luby) : run<Solver>(tc.name, tc.ccmin_mode, tc.luby);
    EXPECT_TRUE(got.result == tc.expect.result);
    EXPECT_EQ(got.conflicts, tc.expect.conflicts);
    EXPECT_EQ(got.decisions, tc.expect.decisions);
    EXPECT_EQ(got.propagations, tc.expect.propagations);
    EXPECT_EQ(got.restarts, tc.expect.restarts);
  }
}

}  // namespace
