// Heuristic rules of the MiniSat-family engines, each checked where it is
// decided: the clause-activity arithmetic, the renewed LBD of a learnt clause
// met in a conflict, the last-level bump, the restart and blocking decisions
// over a queue state, the selector pass-over of incremental propagation.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engines.hh"
#include "support/heuristic_cases.hh"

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

// ------------------------------------------------------ IMinisat only

// Decides variables 0..n-1 true, one decision level each.
void decide_all(IMinisat::Solver& s, int n) {
  for (int v = 0; v < n; v++) {
    s.newDecisionLevel();
    s.uncheckedEnqueue(IMinisat::mkLit(v));
  }
}

IMinisat::ClauseRef make_clause(IMinisat::Solver& s, const std::vector<int>& codes, bool learnt, unsigned lbd) {
  IMinisat::vec<IMinisat::Lit> ps;
  for (int c : codes) ps.push(IMinisat::toLit(c));
  IMinisat::ClauseRef cr = s.arena.alloc(ps, learnt);
  if (learnt) s.arena[cr].setLbd(lbd);
  return cr;
}

unsigned analyze_conflict(IMinisat::Solver& s, IMinisat::ClauseRef cr) {
  IMinisat::vec<IMinisat::Lit> learnt;
  int bt;
  unsigned lbd, size;
  s.analyze(cr, learnt, bt, lbd, size);
  return lbd;
}

// A learnt clause over n decision levels, recorded with LBD `old`, is the
// conflict: its LBD is renewed when it drops by two or more, and a renewed
// clause recorded at LBD 30 or less is protected from the next reduction.
TEST(IMinisatHeuristics, RenewedLbdAndProtection) {
  for (const RenewedLbdCase& k : kRenewedLbdCases) {
    SCOPED_TRACE(k.old);
    IMinisat::Solver s;
    while (s.nVars() < 40) s.newVar(IMinisat::l_Undef, true);
    decide_all(s, (int)k.levels);
    std::vector<int> codes;
    for (int v = 0; v < (int)k.levels; v++) codes.push_back(2 * v + 1);
    IMinisat::ClauseRef cr = make_clause(s, codes, true, k.old);
    EXPECT_EQ(analyze_conflict(s, cr), k.levels);
    EXPECT_EQ(s.arena[cr].lbd(), k.lbd);
    EXPECT_EQ(s.arena[cr].protect(), k.protect);
  }
}

// Decisions x0, x1, x2; y (3) implied at level 3 by the learnt clause
// (y or -x2) of LBD `reason_lbd`; conflict (-y or -x0 or -x2). The learnt
// clause (-x2, -x0) has LBD 2: y gets a second bump only when its reason's
// LBD is below 2.
TEST(IMinisatHeuristics, LastLevelBumpForReasonsOfLowerLbd) {
  for (unsigned reason_lbd : {1u, 2u}) {
    IMinisat::Solver s;
    while (s.nVars() < 4) s.newVar(IMinisat::l_Undef, true);
    decide_all(s, 3);
    IMinisat::ClauseRef reason = make_clause(s, {6, 5}, true, reason_lbd);
    s.uncheckedEnqueue(IMinisat::mkLit(3), reason);
    IMinisat::ClauseRef confl = make_clause(s, {7, 1, 5}, false, 0);
    EXPECT_EQ(analyze_conflict(s, confl), 2u);
    EXPECT_EQ(s.activity[3], reason_lbd < 2 ? 2.0 : 1.0) << reason_lbd;
    EXPECT_EQ(s.activity[0], 1.0);
  }
}

// While the assumptions are set, a clause looking for a new watch passes over
// an unassigned assumption variable (3) for an unassigned other literal (2).
TEST(IMinisatHeuristics, NewWatchPassesOverAssumptionVariables) {
  IMinisat::Solver s;
  while (s.nVars() < 4) s.newVar(IMinisat::l_Undef, true);
  s.incremental = true;
  s.assumption_flags[3] = 1;
  IMinisat::ClauseRef cr = make_clause(s, {0, 2, 6, 4}, false, 0);
  s.attachClause(cr);
  s.assumptions.push(IMinisat::mkLit(1, true));
  s.assumptions.push(IMinisat::mkLit(3));
  s.newDecisionLevel();
  s.uncheckedEnqueue(IMinisat::mkLit(1, true));
  EXPECT_EQ(s.propagate_incr(), IMinisat::ClauseRef_Undef);
  EXPECT_EQ(IMinisat::toInt(s.arena[cr][1]), 4);
}

// The restart and blocking decisions over given queue states.
TEST(IMinisatHeuristics, RestartAndBlockingDecisions) {
  for (const RestartCase& k : kRestartCases) {
    IMinisat::Solver s;
    s.newVar(IMinisat::l_Undef, true);
    fill_restart_state(k, s.lbd_queue, s.trail_queue, s.trail, IMinisat::mkLit(0), s.sum_lbd, s.conflicts);
    EXPECT_EQ(s.lbdRestartDue(), k.restart) << k.sum << " " << k.conflicts;
    EXPECT_EQ(s.trailBlocksRestart(), k.block) << k.trail << " " << k.conflicts;
  }
}

}  // namespace
