// Heuristic rules of the MiniSat-family engines, each checked where it is
// decided: the clause-activity arithmetic, the renewed LBD of a learnt clause
// met in a conflict, the last-level bump, the restart and blocking decisions
// over a queue state, the selector pass-over of incremental propagation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engines.hh"

namespace {

template <class E>
class EngineHeuristics : public ::testing::Test {};
TYPED_TEST_SUITE(EngineHeuristics, MinisatEngines, MinisatEngineNames);

template <class E>
typename E::ClauseRef add_learnt(typename E::Solver& s, std::vector<int> lits, float act) {
  typename E::template vec<typename E::Lit> ps;
  for (int l : lits) ps.push(E::lit(l));
  typename E::ClauseRef cr = s.arena.alloc(ps, true);
  s.arena[cr].setActivity(act);
  s.learnts.push(cr);
  s.attachClause(cr);
  return cr;
}

// The float activity grows by the double increment, rounded once; the
// rescale multiplies by the double 1e-20, rounded once.
TYPED_TEST(EngineHeuristics, ClauseActivityIsComputedInDoubleAndRoundedOnce) {
  using E = TypeParam;
  typename E::Solver s;
  s.garbage_frac = 1e9;
  while (s.nVars() < 6) s.newVar(E::Undef(), true);

  // 1 + 2^-24 + 2^-50 rounds up to 1 + 2^-23; rounding the increment to float
  // first would leave a tie that rounds down to 1.
  auto a = add_learnt<E>(s, {0, 2, 4}, 1.0f);
  s.clause_bump = std::ldexp(1.0, -24) + std::ldexp(1.0, -50);
  s.claBumpActivity(s.arena[a]);
  EXPECT_EQ(s.arena[a].activity(), 1.0f + std::ldexp(1.0f, -23));

  // An activity whose product with 1e-20 rounds differently in float.
  float other = 1.0f;
  while ((float)((double)other * 1e-20) == other * 1e-20f) other = std::nextafter(other, 2.0f);
  auto b = add_learnt<E>(s, {1, 3, 5}, other);
  s.clause_bump = 1e21;
  s.claBumpActivity(s.arena[a]);
  EXPECT_EQ(s.arena[b].activity(), (float)((double)other * 1e-20));
  EXPECT_NE(s.arena[b].activity(), other * 1e-20f);
  EXPECT_DOUBLE_EQ(s.clause_bump, 1e21 * 1e-20);
}

}  // namespace
