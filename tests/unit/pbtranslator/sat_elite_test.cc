// The translator's second SAT solver without occurrence lists: answers
// against brute force, the clause store (cleaning, ids, learnt clauses,
// unlinking), clause sets, reduction, decisions, restarts and traces.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "pbt_process.hh"
#include "pbt_support.hh"
#include "pbtranslator/sat_elite.hh"
#include "support/sweep.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;
using SatELite::Clause;
using SatELite::Clause_NULL;

Lit pos(int v) { return mkLit(v); }
Lit ngt(int v) { return mkLit(v, true); }

// Clears out before copying so one buffer serves every clause, and returns it so the call can sit
// inside addClause or solve.
vec<Lit>& fillv(vec<Lit>& out, const std::vector<Lit>& ls) {
  out.clear();
  for (Lit p : ls) out.push(p);
  return out;
}

// Copies a stored clause's literals in stored order, so tests see the reordering and deduplication
// that addClause applied.
std::vector<Lit> lits(Clause c) {
  std::vector<Lit> r;
  for (int i = 0; i < c->size(); i++) r.push_back((*c)[i]);
  return r;
}

void addAll(SatELite::Solver& s, const Cnf& cnf) {
  vec<Lit> ps;
  for (const auto& c : cnf) s.addClause(fillv(ps, c));
}

TEST(PbtSatElite, RandomCnfAgreesWithBruteForce) {
  std::mt19937 rng(777);
  int sat_seen = 0, unsat_seen = 0;
  const int total = sweep::size(120, 600);
  for (int round = 0; round < total; round++) {
    const int n = 6 + (int)(rng() % 15);
    Cnf cnf;
    // The clause count runs from 1.5n up to about 4.5n; for example n = 10 and rng() % 300 = 150
    // give 10 * 3.0 = 30 clauses, a spread that yields both answers.
    const int m = (int)(n * (1.5 + (rng() % 300) / 100.0));
    for (int i = 0; i < m; i++) {
      std::vector<Lit> c;
      int w = 2 + (int)(rng() % 3);
      // Variables may repeat within a clause, so duplicates and tautologies also reach addClause.
      for (int k = 0; k < w; k++) c.push_back(mkLit((int)(rng() % (unsigned)n), rng() & 1));
      cnf.push_back(c);
    }
    SatELite::Solver s;
    for (int v = 0; v < n; v++) s.newVar();
    addAll(s, cnf);
    // Four calls on one solver with 0 to 3 random assumptions, which may contradict each other;
    // whatever the solver learns carries over from call to call.
    for (int call = 0; call < 4; call++) {
      std::vector<Lit> as;
      for (int k = 0; k < call; k++) as.push_back(mkLit((int)(rng() % (unsigned)n), rng() & 1));
      vec<Lit> av;
      // Taken before the call, because once ok is false no later call may set it back.
      const bool was_ok = s.ok;
      const bool want = bruteSat(cnf, n, as);
      ASSERT_EQ(s.solve(fillv(av, as)), want) << "round " << round << " call " << call;
      // Every call must end at level 0 whatever its answer, or the next call's assumptions would
      // sit above stale decisions.
      ASSERT_EQ(s.decisionLevel(), 0);
      if (!was_ok) {
        ASSERT_FALSE(s.ok);  // false stays false
      }
      if (!want) {
        unsat_seen++;
        continue;
      }
      sat_seen++;
      ASSERT_EQ(s.model.size(), n);
      // XOR with the sign flips the stored value for a negative literal, so a literal counts as
      // true only when its variable's value matches its polarity.
      auto val = [&](Lit p) { return (s.model[var(p)] ^ sign(p)) == l_True; };
      for (Lit p : as) ASSERT_TRUE(val(p));
      for (const auto& c : cnf) {
        bool sat = false;
        for (Lit p : c) sat = sat || val(p);
        ASSERT_TRUE(sat);
      }
    }
  }
  EXPECT_GT(sat_seen, total / 3);
  EXPECT_GT(unsat_seen, total / 3);
}

TEST(PbtSatElite, AddClauseCases) {
  struct Row {
    const char* name;
    std::vector<Lit> at_level;  // assumed first, one level each
    std::vector<Lit> clause;
    bool stored;
    std::vector<Lit> kept;  // the stored literals
    bool ok;
  };
  // The satisfied row assumes x2, so the clause is already true and is not stored; in the fourth
  // row x5 sits at level 1 and ~x4 at level 2, so x4 is false and is dropped even above level 0;
  // the duplicates row shows the kept literals come out sorted.
  const Row rows[] = {
      {"tautology", {}, {pos(0), ngt(0)}, false, {}, true},
      {"duplicates", {}, {pos(1), pos(0), pos(1)}, true, {pos(0), pos(1)}, true},
      {"satisfied", {pos(2)}, {pos(2), pos(3)}, false, {}, true},
      {"false literal dropped at level 2", {pos(5), ngt(4)}, {pos(4), pos(1), pos(3)}, true, {pos(1), pos(3)}, true},
      {"empty", {}, {}, false, {}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    SatELite::Solver s;
    for (int v = 0; v < 6; v++) s.newVar();
    // Each assume opens a new decision level, so the length of at_level is the depth at which the
    // clause is added.
    for (Lit p : r.at_level) s.assume(p);
    vec<Lit> ps;
    Clause c = s.addClause(fillv(ps, r.clause));
    EXPECT_EQ(c != Clause_NULL, r.stored);
    if (c != Clause_NULL) {
      EXPECT_EQ(lits(c), r.kept);
      // A stored clause sits at its own id in clauses, and n_clause_lits counts only the literals
      // that were kept.
      EXPECT_EQ(s.clauses[c->id], c);
      EXPECT_EQ(s.n_clause_lits, (int)r.kept.size());
    }
    EXPECT_EQ(s.ok, r.ok);
    s.cancelUntil(0);
  }
}

TEST(PbtSatElite, AfterTheEmptyClauseNothingIsAdded) {
  SatELite::Solver s;
  for (int v = 0; v < 3; v++) s.newVar();
  vec<Lit> ps;
  Clause keep = s.addClause(fillv(ps, {pos(0), pos(1), pos(2)}));
  ASSERT_NE(keep, Clause_NULL);
  s.addClause(fillv(ps, {}));
  EXPECT_FALSE(s.ok);
  // Once ok is false, addClause returns Clause_NULL even when it is handed a clause to reuse.
  EXPECT_EQ(s.addClause(fillv(ps, {pos(0), pos(1)}), false, keep), Clause_NULL);
  EXPECT_EQ(s.clauses[keep->id], keep);  // the reuse argument is left alone
  EXPECT_FALSE(s.solve());
}

TEST(PbtSatElite, UnitAboveLevelZeroIsPending) {
  SatELite::Solver s;
  for (int v = 0; v < 4; v++) s.newVar();
  s.assume(pos(0));
  s.assume(pos(1));
  vec<Lit> ps;
  // Above level 0 a unit is not stored: it is enqueued at once and listed in pending_units, so ~x3
  // is already true.
  EXPECT_EQ(s.addClause(fillv(ps, {ngt(3)})), Clause_NULL);
  EXPECT_EQ(s.value(ngt(3)), l_True);
  ASSERT_EQ(s.pending_units.size(), 1);
  EXPECT_EQ(s.pending_units[0], ngt(3));
  // A unit whose literal is false makes the set unsatisfiable.
  s.addClause(fillv(ps, {ngt(1)}));
  // ~x1 is false under the assumed x1.
  EXPECT_FALSE(s.ok);
  s.cancelUntil(0);
}

TEST(PbtSatElite, IdsAreReused) {
  SatELite::Solver s;
  for (int v = 0; v < 8; v++) s.newVar();
  vec<Lit> ps;
  std::vector<Clause> cs;
  // On an empty store ids are handed out in order, 0 to 4.
  for (int i = 0; i < 5; i++) cs.push_back(s.addClause(fillv(ps, {pos(i), pos(i + 1), pos(i + 2)})));
  for (int i = 0; i < 5; i++) EXPECT_EQ(cs[i]->id, i);
  // Freeing the slot takes both steps: unlinking clears clauses[3], deallocation releases the
  // clause, and nClauses drops from 5 to 4.
  s.unlinkClause(cs[3]);
  s.deallocClause(cs[3]);
  EXPECT_EQ(s.clauses[3], Clause_NULL);
  EXPECT_EQ(s.nClauses(), 4);
  // The freed id 3 is taken first; the next clause gets a fresh id 5 because ids 0 to 4 are filled
  // again.
  Clause again = s.addClause(fillv(ps, {ngt(0), pos(5)}));
  EXPECT_EQ(again->id, 3);
  EXPECT_EQ(s.clauses[3], again);
  Clause next = s.addClause(fillv(ps, {ngt(1), pos(5)}));
  EXPECT_EQ(next->id, 5);
}

TEST(PbtSatElite, LearntClausePutsTheFirstHighestLevelSecond) {
  SatELite::Solver s;
  for (int v = 0; v < 8; v++) s.newVar();
  // Levels: x1 at 1, x2 at 2 (b), x3 at 3, x4 at 4, x5 at 5 (c), x6 at 5 (d).
  s.assume(ngt(1));
  s.assume(ngt(2));
  s.assume(ngt(3));
  s.assume(ngt(4));
  s.assume(ngt(5));
  // Enqueued without a decision, x6 stays at level 5, so x5 and x6 share the top level.
  s.enqueue(ngt(6));
  vec<Lit> ps;
  // The true argument stores the clause as learnt. x0 is unassigned and stays first; of x2 (level
  // 2), x5 and x6 (both level 5), x5 is the first at the top level and swaps with x2, giving x0 x5
  // x2 x6.
  Clause c = s.addClause(fillv(ps, {pos(0), pos(2), pos(5), pos(6)}), true);
  ASSERT_NE(c, Clause_NULL);
  EXPECT_TRUE(c->learnt());
  EXPECT_EQ(lits(c), (std::vector<Lit>{pos(0), pos(5), pos(2), pos(6)}));
  EXPECT_EQ(s.learnt_clauses[c->id], c);
  EXPECT_GT(c->activity(), 0.0f);
  // Learnt literals are kept out of n_clause_lits, which counts only original clauses.
  EXPECT_EQ(s.n_clause_lits, 0);
  s.cancelUntil(0);
}

TEST(PbtSatElite, CSetReusesTheLastVacatedSlot) {
  SatELite::Solver s;
  for (int v = 0; v < 12; v++) s.newVar();
  vec<Lit> ps;
  std::vector<Clause> cs;
  for (int i = 0; i < 10; i++) cs.push_back(s.addClause(fillv(ps, {pos(i), pos(i + 1)})));
  SatELite::CSet set;
  // add returns whether the clause was already present: false on the first insertion, true on the
  // repeat.
  EXPECT_FALSE(set.add(cs[4]));
  EXPECT_FALSE(set.add(cs[9]));
  EXPECT_TRUE(set.add(cs[9]));
  // exclude returns whether the clause was present; cs[4] sat in slot 0, which becomes Clause_NULL
  // instead of being removed.
  EXPECT_TRUE(set.exclude(cs[4]));
  EXPECT_FALSE(set.exclude(cs[4]));
  EXPECT_EQ(set[0], Clause_NULL);
  // The vacated slot 0 is refilled, so the set still holds two slots, cs[2] and cs[9].
  EXPECT_FALSE(set.add(cs[2]));
  EXPECT_EQ(set[0], cs[2]);
  EXPECT_EQ(set.size(), 2);
  set.clear();
  EXPECT_EQ(set.size(), 0);
  // After clear, cs[9] counts as new again.
  EXPECT_FALSE(set.add(cs[9]));
}

TEST(PbtSatElite, UnlinkingClearsRegisteredVectorsAndSets) {
  SatELite::Solver s;
  for (int v = 0; v < 6; v++) s.newVar();
  // With watches set up, each added clause enters the watch lists that the checks below count on
  // ~x0 and ~x3.
  s.setupWatches();
  vec<Lit> ps;
  Clause a = s.addClause(fillv(ps, {pos(0), pos(1), pos(2)}));
  Clause b = s.addClause(fillv(ps, {pos(3), pos(4)}));
  // a appears twice, so unlinking has to clear every occurrence and not just the first.
  vec<Clause> list;
  list.push(a);
  list.push(b);
  list.push(a);
  SatELite::CSet set;
  set.add(a);
  set.add(b);
  // unlinkClause scrubs registered containers: vector slots holding the clause become Clause_NULL,
  // and sets drop it.
  s.registered_vecs.push(&list);
  s.registered_sets.push(&set);
  s.unlinkClause(a);
  EXPECT_EQ(list[0], Clause_NULL);
  EXPECT_EQ(list[1], b);
  EXPECT_EQ(list[2], Clause_NULL);
  EXPECT_FALSE(set.exclude(a));
  EXPECT_TRUE(set.exclude(b));
  EXPECT_EQ(s.clauses[a->id], Clause_NULL);
  // After a's three literals leave, only b's two are still counted.
  EXPECT_EQ(s.n_clause_lits, 2);
  EXPECT_EQ(s.watches[ngt(0)].size(), 0);  // out of the watch lists
  EXPECT_EQ(s.watches[ngt(3)].size(), 1);
  // Unregisters the local containers before they go out of scope, so the solver keeps no pointer
  // to them.
  s.deallocClause(a);
  SatELite::remove(s.registered_sets, &set);
  s.registered_vecs.pop();
  EXPECT_EQ(s.registered_sets.size(), 0);
}

TEST(PbtSatElite, EliminatedClauseRecordIsWritten) {
  SatELite::Solver s;
  for (int v = 0; v < 4; v++) s.newVar();
  vec<Lit> ps;
  Clause c = s.addClause(fillv(ps, {pos(1), ngt(3)}));
  // With a variable as the second argument, the clause is written to elim_stream as a record: a
  // literal count followed by the literals, each an int32.
  s.unlinkClause(c, 1);
  s.deallocClause(c);
  // Flushed and rewound so the bytes written through the stream can be read back from the start.
  std::fflush(s.elim_stream);
  std::rewind(s.elim_stream);
  int32_t words[3] = {};
  ASSERT_EQ(std::fread(words, sizeof(int32_t), 3, s.elim_stream), 3u);
  EXPECT_EQ(words[0], 2);
  EXPECT_EQ(words[1], pos(1));
  EXPECT_EQ(words[2], ngt(3));
}

TEST(PbtSatElite, ReduceDB) {
  SatELite::Solver s;
  for (int v = 0; v < 12; v++) s.newVar();
  s.setupWatches();
  vec<Lit> ps;
  auto learnt = [&](std::vector<Lit> ls, float act) {
    Clause c = s.addClause(fillv(ps, ls), true);
    c->setActivity(act);
    return c;
  };
  // Two clauses: no first phase; both above the limit.
  s.clause_step = 0.1;
  // With two clauses the limit is 0.1 / 2 = 0.05, and both activities lie above it.
  learnt({pos(0), pos(1), pos(2)}, 0.5f);
  learnt({pos(3), pos(4), pos(5)}, 0.6f);
  s.reduceDB();
  EXPECT_EQ(s.nLearnts(), 2);
  // Six clauses, limit 1/6: the lowest third goes unless locked; the rest
  // below the limit.
  s.clause_step = 1.0;
  Clause locked = learnt({pos(6), pos(7), pos(8)}, 0.01f);
  Clause low = learnt({pos(9), pos(10), pos(11)}, 0.02f);
  Clause below = learnt({pos(0), pos(5), pos(9)}, 0.1f);
  learnt({pos(1), pos(6), pos(10)}, 0.9f);
  s.assume(ngt(7));
  s.assume(ngt(8));
  // With ~x7 and ~x8 assumed, x6 is enqueued with locked as its reason, which makes that clause
  // locked.
  s.enqueue(pos(6), locked);
  s.reduceDB();
  // Sorted by activity: 0.01 locked, 0.02 low, 0.1 below, then 0.5, 0.6, 0.9. Of the lowest third
  // (two clauses), locked stays and low goes; of the rest, below is under 1/6 ≈ 0.167 and goes, so
  // 6 - 2 = 4 remain.
  EXPECT_EQ(s.nLearnts(), 4);
  EXPECT_NE(s.learnt_clauses[locked->id], Clause_NULL);
  // low was the fourth learnt clause and got id 3; below got id 4.
  EXPECT_EQ(s.learnt_clauses[2 + 1], Clause_NULL);  // low
  EXPECT_EQ(s.learnt_clauses[4], Clause_NULL);      // below
  (void)low;
  (void)below;
  s.cancelUntil(0);
}

TEST(PbtSatElite, DecisionsAreFalse) {
  SatELite::Solver s;
  for (int v = 0; v < 40; v++) s.newVar();
  vec<Lit> ps;
  // Every clause holds a negative literal, so deciding each variable false satisfies the whole set
  // without a conflict.
  for (int v = 0; v + 2 < 40; v += 3) s.addClause(fillv(ps, {ngt(v), pos(v + 1), ngt(v + 2)}));
  ASSERT_TRUE(s.solve());
  for (int v = 0; v < 40; v++) EXPECT_EQ(s.model[v], l_False) << v;
}

TEST(PbtSatElite, AssumptionAndItsNegation) {
  SatELite::Solver s;
  for (int v = 0; v < 3; v++) s.newVar();
  vec<Lit> ps;
  s.addClause(fillv(ps, {pos(0), pos(1)}));
  // x2 and ~x2 clash only as assumptions, so ok stays true and the clause set remains satisfiable.
  EXPECT_FALSE(s.solve(fillv(ps, {pos(2), ngt(2)})));
  EXPECT_EQ(s.decisionLevel(), 0);
  EXPECT_TRUE(s.ok);
  EXPECT_TRUE(s.solve());
}

TEST(PbtSatElite, RestartsAndTable) {
  // Eight pigeons in seven holes over 56 variables: 8 at-least-one clauses plus 7 holes times 28
  // pairs, which cannot be satisfied.
  Cnf cnf = pigeonhole(7);
  SatELite::Solver s;
  for (int v = 0; v < 56; v++) s.newVar();
  addAll(s, cnf);
  s.verbosity = 1;
  testing::internal::CaptureStdout();
  EXPECT_FALSE(s.solve());
  std::string out = testing::internal::GetCapturedStdout();
  ASSERT_EQ(out.rfind("c =================================[SATELITE+]==================================\n"
                      "c |           |     ORIGINAL     |              LEARNT              |          |\n"
                      "c | Conflicts | Clauses Literals |   Limit Clauses Literals  Lit/Cl | Progress |\n",
                      0),
            0u);
  std::vector<int> conflicts, limits;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    int c, nc, nl, lim;
    // Only table rows parse as four integers between bars; the header lines hold text.
    if (std::sscanf(line.c_str(), "c | %d | %d %d | %d", &c, &nc, &nl, &lim) == 4) {
      conflicts.push_back(c);
      limits.push_back(lim);
    }
  }
  ASSERT_GE(conflicts.size(), 5u);
  // 204 clauses: 204 * 0.3 = 61.2 gives 61 before the first search, and 204 * 0.4 = 81.6 gives 81
  // after it.
  const int clauses = 8 + 7 * 28;
  EXPECT_EQ(limits[0], (int)(clauses * 0.3));  // before the first search
  EXPECT_EQ(limits[1], (int)(clauses * 0.4));
  EXPECT_EQ(conflicts[0], 0);
  EXPECT_EQ(conflicts[1], 0);
  // Each restart's conflict budget is 1.5 times the last: 100, 150, 225. Each gap may run up to 9
  // above its budget.
  const int want[3] = {100, 150, 225};
  for (int k = 0; k < 3; k++) {
    EXPECT_GE(conflicts[k + 2] - conflicts[k + 1], want[k]) << k;
    EXPECT_LT(conflicts[k + 2] - conflicts[k + 1], want[k] + 10) << k;
  }
}

TEST(PbtSatElite, FixedInstanceStatistics) {
  // Search statistics on fixed random 3-SAT instances: any change of the
  // decisions, restarts or reduction shows here.
  struct Row {
    unsigned seed;
    int vars, clauses;
    bool sat;
    int64_t conflicts, inspections;
  };
  const Row rows[] = {
      {11, 60, 255, false, 79, 4917},
      {12, 80, 340, false, 122, 10626},
      {13, 100, 430, false, 380, 45987},
      {14, 150, 640, true, 153, 22702},
      {15, 200, 860, true, 91, 12908},
      {16, 200, 870, false, 17338, 4285818},
  };
  for (const Row& r : rows) {
    std::mt19937 rng(r.seed);
    Cnf cnf;
    for (int i = 0; i < r.clauses; i++) {
      std::vector<Lit> c;
      for (int k = 0; k < 3; k++) c.push_back(mkLit((int)(rng() % (unsigned)r.vars), rng() & 1));
      cnf.push_back(c);
    }
    SatELite::Solver s;
    for (int v = 0; v < r.vars; v++) s.newVar();
    addAll(s, cnf);
    // Conflicts and inspections must match exactly, so any change to the search order shows up as
    // a new count.
    bool sat = s.solve();
    EXPECT_EQ(sat, r.sat) << r.seed;
    EXPECT_EQ(s.conflicts, r.conflicts) << r.seed;
    EXPECT_EQ(s.inspections, r.inspections) << r.seed;
    if (!sat) continue;
    for (const auto& c : cnf) {
      bool ok = false;
      for (Lit p : c) ok = ok || (s.model[var(p)] ^ sign(p)) == l_True;
      ASSERT_TRUE(ok) << r.seed;
    }
  }
}

TEST(PbtSatElite, StepTrace) {
  SatELite::Solver s;
  for (int v = 0; v < 8; v++) s.newVar();
  s.verbosity = 2;
  testing::internal::CaptureStdout();
  // At verbosity 2 each step prints the decision level and then the action: assume at level 0,
  // bind at level 1, then cancelUntil(0) cancels and unbinds at level 1.
  s.assume(ngt(7));
  s.cancelUntil(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "c 0  assume(~x7)\nc 1     bind(~x7)\nc 1     cancel(~x7)\nc 1     unbind(~x7)\n");
}

TEST(PbtSatElite, ProgressEstimateWithoutVariables) {
  SatELite::Solver s;
  // With no variables the estimate returns 0 instead of dividing by zero.
  EXPECT_EQ(s.progressEstimate(), 0.0);
}

// Eliminates v by hand as the simplification does: its clauses go to the
// file, the resolvents stay.
void eliminateByHand(SatELite::Solver& s, int v, const std::vector<Clause>& with_v,
                     const std::vector<std::vector<Lit>>& resolvents) {
  // Passing v makes unlinkClause write each clause to the elimination file before it is freed.
  for (Clause c : with_v) {
    s.unlinkClause(c, v);
    s.deallocClause(c);
  }
  s.eliminated[v] = 1;
  // l_Error takes the variable out of the search; the model reports it as l_Error until
  // extendModel runs.
  s.values[v] = l_Error;
  vec<Lit> ps;
  for (const auto& r : resolvents) s.addClause(fillv(ps, r));
}

TEST(PbtSatElite, ModelExtensionOverEliminatedVariables) {
  // x0 is eliminated from (x0 v x1) and (~x0 v x2 v x3); the resolvent
  // (x1 v x2 v x3) stays. x1 is forced false, so x0 must come out true.
  SatELite::Solver s;
  for (int v = 0; v < 4; v++) s.newVar();
  vec<Lit> ps;
  Clause a = s.addClause(fillv(ps, {pos(0), pos(1)}));
  Clause b = s.addClause(fillv(ps, {ngt(0), pos(2), pos(3)}));
  s.addClause(fillv(ps, {ngt(1)}));
  eliminateByHand(s, 0, {a, b}, {{pos(1), pos(2), pos(3)}});
  ASSERT_TRUE(s.solve());
  EXPECT_EQ(s.model[0], l_Error);
  // The values of the search, then the extension.
  for (int v = 1; v < 4; v++) s.enqueue(mkLit(v, s.model[v] == l_False));
  // The search values go back on the trail first, because extendModel reads the solver's
  // assignment. In the records, (x0 v x1) with x1 false forces x0 true, and (~x0 v x2 v x3) must
  // then hold through x2 or x3.
  ASSERT_TRUE(s.extendModel());
  ASSERT_EQ(s.model.size(), 4);
  auto val = [&](Lit p) { return (s.model[var(p)] ^ sign(p)) == l_True; };
  EXPECT_TRUE(val(pos(0)) || val(pos(1)));
  EXPECT_TRUE(val(ngt(0)) || val(pos(2)) || val(pos(3)));
  EXPECT_EQ(s.model[1], l_False);
  EXPECT_EQ(s.model[0], l_True);
}

TEST(PbtSatElite, InconsistentRecordsGiveNoModel) {
  SatELite::Solver s;
  for (int v = 0; v < 3; v++) s.newVar();
  vec<Lit> ps;
  Clause a = s.addClause(fillv(ps, {pos(0), pos(1)}));
  Clause b = s.addClause(fillv(ps, {ngt(0), pos(1)}));
  // Both records name x0. With x1 false, one needs x0 true and the other needs x0 false, so one of
  // them is read back false.
  s.unlinkClause(a, 0);
  s.unlinkClause(b, 0);
  s.deallocClause(a);
  s.deallocClause(b);
  s.eliminated[0] = 1;
  s.values[0] = l_Error;
  s.enqueue(ngt(1));  // contradicts what the records need
  testing::internal::CaptureStdout();
  EXPECT_FALSE(s.extendModel());
  std::string out = testing::internal::GetCapturedStdout();
  // On failure the model is left empty.
  EXPECT_EQ(s.model.size(), 0);
  // Each line a whole comment line.
  EXPECT_EQ(out, "c PANIC! False clause read back: { ~x0:0 x1:0 }\n");
}

TEST(PbtSatElite, TruncatedRecordEndsWithStatusOne) {
  // runChild runs the lambda in a child process, so an exit there does not end the test binary.
  ChildResult r = runChild([] {
    SatELite::Solver s;
    for (int v = 0; v < 3; v++) s.newVar();
    // The header announces three literals but only one word follows, so reading runs out
    // mid-record.
    const int32_t words[2] = {3, 4};  // three literals announced, one written
    std::fwrite(words, sizeof(int32_t), 2, s.elim_stream);
    s.extendModel();
  });
  EXPECT_EQ(r.status, 1);
}

TEST(PbtSatElite, WrapperRoutesToTheSateliteCore) {
  SatELite::Solver* core = new SatELite::Solver();
  pbtrans::Solver w(core);
  for (int v = 0; v < 4; v++) EXPECT_EQ(w.newVar(), v);
  EXPECT_EQ(w.nVars(), 4);
  vec<Lit> ps;
  EXPECT_TRUE(w.addClause(fillv(ps, {pos(0), pos(1)})));
  // The clause reached the wrapped core, which now holds it.
  EXPECT_EQ(core->nClauses(), 1);
  w.addUnit(ngt(0));  // a one-literal clause: asserted at once
  EXPECT_EQ(w.values()[0], l_False);
  ASSERT_EQ(w.trail().size(), 1);
  w.suggestPolarity(2, l_True);  // taken by no one
  w.setVerbosity(0);
  EXPECT_FALSE(w.eliminated(1));
  EXPECT_TRUE(w.solve());
  // x1 is true because x0 is false and (x0 v x1) needs it; x2 is in no clause and takes the false
  // decision.
  EXPECT_EQ(w.model()[1], l_True);
  EXPECT_EQ(w.model()[2], l_False);
  EXPECT_EQ(w.stats().conflicts, 0);
  // A unit that contradicts a level-0 fact clears okay, after which addClause reports false and
  // solve fails.
  w.addUnit(pos(0));  // contradicts the fact
  EXPECT_FALSE(w.okay());
  EXPECT_FALSE(w.addClause(fillv(ps, {pos(2), pos(3)})));
  EXPECT_FALSE(w.solve());
  delete core;
}

TEST(PbtSatElite, TemporaryFileNeverInTheDirectory) {
  std::string path;
  {
    SatELite::Solver s;
    ASSERT_NE(s.elim_path, nullptr);
    path = s.elim_path;
    EXPECT_EQ(path.rfind("/tmp/tmp_elims__", 0), 0u);
    struct stat st;
    // stat fails because the file is already gone from the directory while the solver still uses
    // it.
    EXPECT_NE(::stat(path.c_str(), &st), 0);
    bool registered = false;
    for (int i = 0; i < SatELite::tmp_files.size(); i++) registered |= path == SatELite::tmp_files[i];
    EXPECT_TRUE(registered);
  }
  // Once the solver is destroyed, its path is no longer listed in tmp_files.
  for (int i = 0; i < SatELite::tmp_files.size(); i++) EXPECT_NE(path, SatELite::tmp_files[i]);
  // The child leaves through _exit without destroying the solver, so no destructor runs, yet the
  // file must still be absent.
  ChildResult r = runChild([] {
    SatELite::Solver* s = new SatELite::Solver();
    std::printf("%s", s->elim_path);
    std::fflush(stdout);
    _exit(0);
  });
  ASSERT_FALSE(r.out.empty());
  struct stat st;
  EXPECT_NE(::stat(r.out.c_str(), &st), 0);
}

}  // namespace
