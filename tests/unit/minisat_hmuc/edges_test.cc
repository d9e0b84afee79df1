// The MinisatHMUC engine at its edges: uids of stored clauses, one-literal ic
// clauses kept off level 0, cores of fixed formulas, repeated calls, uids per
// engine, relocation, the stop on unknown uids, and the LBD stamp table.
#include <gtest/gtest.h>

#include <vector>

#include "engines/minisat-hmuc/SimpSolver.hh"
#include "engines/minisat-hmuc/Solver.hh"

using namespace MinisatHMUC;

namespace {

// Literal of variable v (from 0), negated when neg.
Lit L(int v, bool neg = false) { return mkLit(v, neg); }

bool add(Solver& s, std::vector<Lit> lits, bool ic) {
  while (true) {
    int max = -1;
    for (Lit l : lits) max = std::max(max, var(l));
    if (s.nVars() > max) break;
    s.newVar();
  }
  s.add_buffer.clear();
  for (Lit l : lits) s.add_buffer.push(l);
  return s.addClause_(s.add_buffer, ic);
}

std::vector<uint32_t> core(Solver& s) {
  vec<uint32_t> c;
  s.GetUnsatCore(c);
  std::vector<uint32_t> out(c.data, c.data + c.size());
  std::sort(out.begin(), out.end());
  return out;
}

TEST(HmucClauses, UidsAndOneLiteralIcClauses) {
  Solver s;
  const int a = 0, b = 1;
  EXPECT_TRUE(add(s, {L(a), L(b)}, true));
  EXPECT_TRUE(add(s, {L(a, true), L(b)}, true));
  EXPECT_TRUE(add(s, {L(b, true)}, true));
  EXPECT_EQ(s.ic_uid, 4u);
  EXPECT_EQ(s.clauses.size(), 2);
  ASSERT_EQ(s.unit_ic_clauses.size(), 1);
  EXPECT_EQ(s.arena[s.unit_ic_clauses[0]].uid(), 3u);
  EXPECT_EQ(s.arena[s.clauses[0]].uid(), 1u);
  EXPECT_EQ(s.arena[s.clauses[1]].uid(), 2u);
  EXPECT_TRUE(s.value(b) == l_Undef);
  EXPECT_TRUE(s.ok);

  // Satisfied at level 0 or tautological: nothing stored, no uid drawn.
  EXPECT_TRUE(add(s, {L(2)}, false));
  EXPECT_TRUE(add(s, {L(2), L(a)}, true));
  EXPECT_TRUE(add(s, {L(a), L(a, true)}, true));
  EXPECT_EQ(s.ic_uid, 4u);
  EXPECT_EQ(s.resolution_graph.uid_table.size(), 4);

  EXPECT_TRUE(s.solve_() == l_False);
  EXPECT_EQ(core(s), (std::vector<uint32_t>{1, 2, 3}));
}

TEST(HmucClauses, IcClauseUnitAtLevelZeroBecomesOneLiteralIcClause) {
  const int c = 0, d = 1;
  for (bool ic_first : {true, false}) {
    SCOPED_TRACE(ic_first);
    Solver s;
    if (ic_first) {
      ASSERT_TRUE(add(s, {L(c, true), L(d)}, true));
      ClauseRef old = s.clauses[0];
      ASSERT_TRUE(add(s, {L(c)}, false));
      EXPECT_EQ(s.arena[old].mark(), 1u);
    } else {
      ASSERT_TRUE(add(s, {L(c)}, false));
      ASSERT_TRUE(add(s, {L(c, true), L(d)}, true));
      EXPECT_EQ(s.clauses.size(), 0);
    }
    ASSERT_EQ(s.unit_ic_clauses.size(), 1);
    ClauseRef unit = s.unit_ic_clauses[0];
    EXPECT_EQ(s.arena[unit].uid(), 1u);
    EXPECT_EQ(s.arena[unit].size(), 1);
    EXPECT_EQ(s.resolution_graph.uid_table[1].clause_ref, unit);
    EXPECT_TRUE(s.resolution_graph.isLive(1));
    EXPECT_TRUE(s.value(d) == l_Undef);
    EXPECT_EQ(s.ic_uid, 2u);
  }
}

// Background units falsify both watched literals of an ic clause in one
// propagation: the clause's uid still reaches the core, the background
// clauses alone being satisfiable.
TEST(HmucClauses, IcClauseFalseAtLevelZeroIsNamedInTheCore) {
  Solver s;
  const int a = 0, b = 1, c = 2;
  ASSERT_TRUE(add(s, {L(a), L(b)}, true));
  ASSERT_TRUE(add(s, {L(c, true), L(a, true)}, false));
  ASSERT_TRUE(add(s, {L(c, true), L(b, true)}, false));
  ASSERT_TRUE(add(s, {L(c)}, false));
  EXPECT_TRUE(s.ok);
  EXPECT_TRUE(s.solve_() == l_False);
  EXPECT_EQ(core(s), std::vector<uint32_t>{1});
}

TEST(HmucSearch, CoresOfFixedFormulasAndRepeatedCalls) {
  {
    Solver s;  // (a) and (-a)
    ASSERT_TRUE(add(s, {L(0)}, true));
    ASSERT_TRUE(add(s, {L(0, true)}, true));
    for (int call = 0; call < 2; call++) {
      uint64_t searches = s.search_calls;
      EXPECT_TRUE(s.solve_() == l_False);
      EXPECT_GT(s.search_calls, searches);  // searches again
      EXPECT_TRUE(s.ok);
      EXPECT_EQ(core(s), (std::vector<uint32_t>{1, 2}));
      EXPECT_EQ(s.decisionLevel(), 0);
    }
  }
  {
    Solver s;  // background alone unsatisfiable
    ASSERT_TRUE(add(s, {L(1)}, true));
    ASSERT_TRUE(add(s, {L(0)}, false));
    EXPECT_FALSE(add(s, {L(0, true)}, false));
    EXPECT_TRUE(s.solve_() == l_False);
    EXPECT_TRUE(core(s).empty());
  }
}

// Each engine draws its own uids: a second engine filled in between does
// not disturb the first one's graph.
TEST(HmucClauses, UidsArePerEngine) {
  Solver first, second;
  ASSERT_TRUE(add(first, {L(0), L(1)}, true));
  ASSERT_TRUE(add(second, {L(0)}, true));
  ASSERT_TRUE(add(second, {L(0, true)}, true));
  ASSERT_TRUE(add(first, {L(0, true)}, true));
  ASSERT_TRUE(add(first, {L(1, true)}, true));
  EXPECT_EQ(first.ic_uid, 4u);
  EXPECT_EQ(second.ic_uid, 3u);
  EXPECT_TRUE(second.solve_() == l_False);
  EXPECT_EQ(core(second), (std::vector<uint32_t>{1, 2}));
  EXPECT_TRUE(first.solve_() == l_False);
  EXPECT_EQ(core(first), (std::vector<uint32_t>{1, 2, 3}));
}

// Compaction keeps every uid and uid-table reference; a removed clause that
// is still listed does not get its table entry back.
TEST(HmucClauses, RelocationKeepsUids) {
  Solver s;
  s.arena.extra_word_always = true;  // moves the uid word
  for (int v = 0; v < 6; v++) ASSERT_TRUE(add(s, {L(v), L(v + 1), L(v + 2, true)}, true));
  ASSERT_TRUE(add(s, {L(3)}, true));
  vec<uint32_t> gone;
  gone.push(2);
  s.RemoveClauses(gone);
  const uint32_t next = s.ic_uid;
  s.garbageCollect();
  EXPECT_EQ(s.ic_uid, next);
  EXPECT_EQ(s.resolution_graph.uid_table[2].clause_ref, ClauseRef_Undef);
  for (uint32_t u = 1; u < next; u++) {
    if (u == 2) continue;
    ClauseRef cr = s.resolution_graph.uid_table[u].clause_ref;
    ASSERT_NE(cr, ClauseRef_Undef) << u;
    EXPECT_TRUE(s.arena[cr].ic());
    EXPECT_EQ(s.arena[cr].uid(), u);
    EXPECT_EQ(s.arena[cr].mark(), 0u);
  }
  EXPECT_TRUE(s.solve_() == l_True);
}

TEST(HmucDeath, UnknownUidsStopWithAnInternalError) {
  Solver s;
  ASSERT_TRUE(add(s, {L(0), L(1)}, true));
  s.conflicting_ics.push(7);
  EXPECT_DEATH(core(s), "internal error: GetOriginalParentsUids met uid 7");
  vec<uint32_t> uids;
  uids.push(9);
  EXPECT_DEATH(s.BindClauses(uids), "internal error: BindClauses met uid 9");
  EXPECT_DEATH(s.RemoveClauses(uids), "internal error: RemoveClauses met uid 9");
}

// Levels beyond the variable count (empty levels) still get LBD stamps.
TEST(HmucSearch, LbdStampsCoverEveryLevel) {
  Solver s;
  s.newVar();
  s.newVar();
  ASSERT_TRUE(s.solve_() == l_True);
  ASSERT_EQ(s.level_stamps.size(), 2);
  for (int i = 0; i < 6; i++) s.newDecisionLevel();
  s.uncheckedEnqueue(L(0));
  s.newDecisionLevel();
  s.uncheckedEnqueue(L(1));
  s.conflicts = 5;
  vec<Lit> lits;
  lits.push(L(0));
  lits.push(L(1));
  EXPECT_EQ(s.calculateDecisionLevels(lits), 2u);
  EXPECT_GE(s.level_stamps.size(), 8);
  s.cancelUntil(0);
  EXPECT_EQ(s.level_conflicts.size(), 1);
}

}  // namespace

namespace {

template <class S>
bool add_to(S& s, std::vector<Lit> lits, bool ic) {
  int max = -1;
  for (Lit l : lits) max = std::max(max, var(l));
  while (s.nVars() <= max) s.newVar();
  s.add_buffer.clear();
  for (Lit l : lits) s.add_buffer.push(l);
  return s.addClause_(s.add_buffer, ic);
}

// The base solver replaces the ic clause (-c d) behind the simplifying
// solver's back; eliminating d must neither resolve on the deleted clause
// nor remove it again.
TEST(HmucSimp, EliminationSkipsClausesTheBaseSolverRemoved) {
  opt_use_elim.setting = true;
  SimpSolver s;
  opt_use_elim.setting = false;
  const int c = 0, d = 1, e = 2;
  ASSERT_TRUE(add_to(s, {L(c, true), L(d)}, true));  // uid 1
  ASSERT_TRUE(add_to(s, {L(d, true), L(e)}, false));
  ASSERT_TRUE(add_to(s, {L(c)}, false));  // (-c d) becomes the one-literal ic clause (d)
  s.setFrozen(e, true);
  // Enough other clauses that no compaction cleans the lists meanwhile.
  for (int k = 0; k < 8; k++) {
    ASSERT_TRUE(add_to(s, {L(3 + k), L(4 + k), L(5 + k), L(6 + k), L(7 + k, true), L(8 + k)}, false));
    s.setFrozen(3 + k, true);
  }
  for (int v = 11; v < s.nVars(); v++) s.setFrozen(v, true);
  ASSERT_TRUE(s.eliminate(false));
  EXPECT_TRUE(s.isEliminated(d));
  EXPECT_EQ(s.ic_uid, 3u);  // one resolvent, (e), from uid 1
  EXPECT_EQ(s.original_clauses, 8u);
  ASSERT_TRUE(add_to(s, {L(e, true)}, true));  // uid 3
  EXPECT_TRUE(s.solve_(false, false) == l_False);
  EXPECT_EQ(core(s), (std::vector<uint32_t>{1, 3}));
}

// Eliminated variables take their values from the eliminated clauses.
TEST(HmucSimp, ModelCoversEliminatedVariables) {
  opt_use_elim.setting = true;
  SimpSolver s;
  opt_use_elim.setting = false;
  const int a = 0, b = 1, x = 2;
  ASSERT_TRUE(add_to(s, {L(a), L(x)}, true));
  ASSERT_TRUE(add_to(s, {L(b), L(x, true)}, true));
  ASSERT_TRUE(add_to(s, {L(a, true)}, false));
  s.setFrozen(a, true);
  s.setFrozen(b, true);
  ASSERT_TRUE(s.eliminate(false));
  ASSERT_TRUE(s.isEliminated(x));
  ASSERT_TRUE(s.solve_(false, false) == l_True);
  EXPECT_TRUE(s.model[x] == l_True);
  EXPECT_TRUE(s.model[b] == l_True);
}

}  // namespace
