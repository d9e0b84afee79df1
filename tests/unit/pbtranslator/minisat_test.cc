// Translator SAT core: storing clauses, watch entries, propagation and
// backtracking, level-0 simplification and the export of the clause set.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "pbt_support.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

Lit pos(int v) { return mkLit(v); }
Lit ngt(int v) { return mkLit(v, true); }

// Lists p's watch entries in order, turning literal entries into their literal and clause entries
// into lit_Error, so binary-clause watches can be compared as plain lists.
std::vector<Lit> watchLits(MiniSat::Solver& s, Lit p) {
  std::vector<Lit> r;
  for (int i = 0; i < s.watches[p].size(); i++) r.push_back(s.watches[p][i].isLit() ? s.watches[p][i].lit() : lit_Error);
  return r;
}

class PbtCore : public testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 6; i++) s.newVar();
  }
  // newClause may leave c null when nothing needs storing, as for a unit, a satisfied clause or a
  // tautology; only a returned clause is pushed to clauses.
  Clause* add(std::initializer_list<Lit> ls, bool* result = nullptr) {
    vec<Lit> ps;
    Clause* c;
    bool r = s.newClause(fill(ps, ls), false, c);
    if (result != nullptr) *result = r;
    if (c != nullptr) s.clauses.push(c);
    return c;
  }
  MiniSat::Solver s;
};

TEST_F(PbtCore, NewClauseCleansProblemClauses) {
  struct Case {
    const char* name;
    std::vector<Lit> facts;
    std::vector<Lit> clause;
    bool result;
    std::vector<Lit> stored;  // empty: nothing stored
    std::vector<Lit> trail;   // after the call
  };
  // Each case starts from a fresh core with its facts enqueued at level 0; a clause left with one
  // open literal is enqueued instead of stored, and stored literals come back in increasing order
  // here.
  const Case cases[] = {
      {"repeated literal", {}, {pos(1), pos(0), pos(1)}, true, {pos(0), pos(1)}, {}},
      {"tautology", {}, {pos(0), pos(2), ngt(0)}, true, {}, {}},
      {"satisfied", {pos(0)}, {pos(0), pos(1)}, true, {}, {pos(0)}},
      {"both false", {ngt(0), ngt(1)}, {pos(0), pos(1)}, false, {}, {ngt(0), ngt(1)}},
      {"one false", {ngt(0)}, {pos(0), pos(1)}, true, {}, {ngt(0), pos(1)}},
      {"unit", {}, {ngt(3)}, true, {}, {ngt(3)}},
      {"empty", {}, {}, false, {}, {}},
      {"false literal dropped", {ngt(2)}, {pos(4), pos(2), pos(3)}, true, {pos(3), pos(4)}, {ngt(2)}},
  };
  for (const Case& k : cases) {
    MiniSat::Solver t;
    for (int i = 0; i < 6; i++) t.newVar();
    for (Lit p : k.facts) ASSERT_TRUE(t.enqueue(p));
    vec<Lit> ps;
    for (Lit p : k.clause) ps.push(p);
    // A non-null dummy, so a call that stores nothing must be seen setting c to nullptr rather
    // than leaving it untouched.
    Clause* c = reinterpret_cast<Clause*>(1);
    EXPECT_EQ(t.newClause(ps, false, c), k.result) << k.name;
    std::vector<Lit> stored;
    if (c != nullptr) {
      for (int i = 0; i < c->size(); i++) stored.push_back((*c)[i]);
      t.clauses.push(c);
    }
    EXPECT_EQ(stored, k.stored) << k.name;
    // n_clauses counts only stored clauses, so units and satisfied clauses leave it at zero.
    EXPECT_EQ(t.stats.n_clauses, c != nullptr ? 1 : 0) << k.name;
    std::vector<Lit> trail(t.trail.data, t.trail.data + t.trail.size());
    EXPECT_EQ(trail, k.trail) << k.name;
  }
}

TEST_F(PbtCore, WatchEntriesAndRemoval) {
  // A binary clause: a literal entry in the list of each negated literal.
  Clause* b01 = add({pos(0), pos(1)});
  ASSERT_NE(b01, nullptr);
  EXPECT_EQ(b01->size(), 2);
  EXPECT_EQ(watchLits(s, ngt(0)), (std::vector<Lit>{pos(1)}));
  EXPECT_EQ(watchLits(s, ngt(1)), (std::vector<Lit>{pos(0)}));
  // A longer clause: pointer entries in the lists of its first two negated.
  Clause* t = add({pos(0), pos(2), pos(3)});
  // The list of ngt(0) now holds the literal entry for b01 and, second, the pointer entry for t;
  // x3 is not watched.
  EXPECT_EQ(s.watches[ngt(0)].size(), 2);
  EXPECT_EQ(s.watches[ngt(0)][1].clause(), t);
  EXPECT_EQ(s.watches[ngt(2)][0].clause(), t);
  add({pos(0), pos(4)});
  add({pos(0), pos(5)});
  EXPECT_EQ(s.stats.n_clauses, 4);
  // 9 = 2 + 3 + 2 + 2 literals over the four clauses.
  EXPECT_EQ(s.stats.n_clause_lits, 9);

  // Removal takes out exactly the clause's entries; the rest keep their order.
  auto drop = [&](Clause* c) {
    // s.remove takes out the watch entries and adjusts the counts; the list s.clauses is updated
    // separately.
    s.remove(c);
    pbtrans::remove(s.clauses, c);
  };
  drop(t);
  EXPECT_EQ(watchLits(s, ngt(0)), (std::vector<Lit>{pos(1), pos(4), pos(5)}));
  drop(b01);
  EXPECT_EQ(watchLits(s, ngt(0)), (std::vector<Lit>{pos(4), pos(5)}));
  EXPECT_EQ(s.watches[ngt(1)].size(), 0);
  EXPECT_EQ(s.watches[ngt(2)].size(), 0);
  EXPECT_EQ(s.stats.n_clauses, 2);
  EXPECT_EQ(s.stats.n_clause_lits, 4);
}

TEST_F(PbtCore, PropagationAndBacktracking) {
  Clause* t = add({pos(0), pos(1), pos(2)});
  add({ngt(2), pos(3)});
  add({ngt(2), ngt(3), pos(4)});
  // assume opens level 1 with x0 false.
  ASSERT_TRUE(s.assume(ngt(0)));
  EXPECT_EQ(s.propagate(), nullptr);
  // The watch moved off the false literal: (x0 x1 x2) now watches x1 and x2.
  EXPECT_EQ(s.watches[ngt(0)].size(), 0);
  EXPECT_EQ(s.watches[ngt(2)][0].clause(), t);
  // Nothing is implied yet, since x1 and x2 are both open, so only the decision is on the trail.
  EXPECT_EQ(s.trail.size(), 1);
  ASSERT_TRUE(s.assume(ngt(1)));
  EXPECT_EQ(s.propagate(), nullptr);
  EXPECT_EQ(s.value(pos(2)), l_True);
  // x2 was forced by the long clause, so its reason is a clause pointer; x3 by a binary clause, so
  // its reason is that clause's other literal.
  EXPECT_EQ(s.reason[2].clause(), t);
  EXPECT_EQ(s.value(pos(3)), l_True);
  ASSERT_TRUE(s.reason[3].isLit());
  EXPECT_EQ(s.reason[3].lit(), ngt(2));
  EXPECT_EQ(s.value(pos(4)), l_True);
  EXPECT_EQ(s.level[4], 2);

  // Back to level 1: the second level's assignments are undone.
  s.cancelUntil(1);
  EXPECT_EQ(s.decisionLevel(), 1);
  EXPECT_EQ(s.trail.size(), 1);
  // prop_head goes back to the trail size, so propagation resumes after the kept decision.
  EXPECT_EQ(s.prop_head, 1);
  for (int v : {1, 2, 3, 4}) EXPECT_EQ(s.values[v], l_Undef) << v;
  EXPECT_TRUE(s.reason[2].isNull());
  EXPECT_EQ(s.level[4], 2);  // levels are not reset
  s.cancelUntil(0);
  EXPECT_EQ(s.trail.size(), 0);
}

TEST_F(PbtCore, BinaryConflictLeavesTheRestOfTheList) {
  add({pos(0), pos(1)});
  add({pos(0), ngt(1)});
  add({pos(0), pos(2)});
  ASSERT_TRUE(s.assume(ngt(0)));
  Clause* confl = s.propagate();
  // Under ~x0 the first entry forces x1, then the second finds ~x1 false; binary conflicts come
  // back in the shared conflict_bin clause, false literal first.
  ASSERT_EQ(confl, s.conflict_bin);
  EXPECT_EQ((*confl)[0], ngt(1));
  EXPECT_EQ((*confl)[1], pos(0));
  // On conflict prop_head is moved to the trail end, so the queue reads as empty.
  EXPECT_EQ(s.prop_head, s.trail.size());
  // The list is kept whole and in order after the early stop.
  EXPECT_EQ(watchLits(s, ngt(0)), (std::vector<Lit>{pos(1), ngt(1), pos(2)}));
  EXPECT_EQ(s.value(pos(2)), l_Undef);  // third entry not examined
}

TEST_F(PbtCore, SimplifyDBRunsOnlyAfterNewFacts) {
  add({pos(0), pos(1), pos(2)});
  add({pos(3), pos(4)});
  ASSERT_TRUE(s.enqueue(pos(3)));
  s.simplifyDB();
  EXPECT_EQ(s.clauses.size(), 1);  // (x3 x4) satisfied at level 0
  // simplified_at holds the trail size at the last run; without a new fact a later call removes
  // nothing.
  EXPECT_EQ(s.simplified_at, 1);
  // A learnt clause is stored as it stands, satisfied or not.
  vec<Lit> ps;
  Clause* l;
  // learnt is true: (x3 x5) is already satisfied by x3 but is stored anyway.
  ASSERT_TRUE(s.newClause(fill(ps, {pos(3), pos(5)}), true, l));
  s.learnt_clauses.push(l);
  EXPECT_EQ(s.stats.n_learnts, 1);
  s.simplifyDB();  // no new fact: nothing removed
  EXPECT_EQ(s.learnt_clauses.size(), 1);
  ASSERT_TRUE(s.enqueue(ngt(5)));
  s.simplifyDB();
  EXPECT_EQ(s.learnt_clauses.size(), 0);
  EXPECT_EQ(s.stats.n_learnts, 0);
  EXPECT_TRUE(s.ok);
  // A conflict at level 0 clears the flag.
  add({ngt(0), pos(1)});
  add({ngt(0), ngt(1)});
  // x0 forces both x1 and ~x1 through the two clauses, so propagation inside simplifyDB conflicts
  // at level 0.
  ASSERT_TRUE(s.enqueue(pos(0)));
  s.simplifyDB();
  EXPECT_FALSE(s.ok);
}

// Reads a DIMACS file written by exportClauses back into clauses.
Cnf readCnf(const std::string& path, int* vars) {
  std::ifstream in(path);
  std::string p, cnf;
  int nclauses = 0;
  in >> p >> cnf >> *vars >> nclauses;
  Cnf out;
  std::vector<Lit> c;
  int x;
  while (in >> x) {
    if (x == 0) {
      out.push_back(c);
      c.clear();
    } else {
      // DIMACS variable v is core variable v - 1, and a minus sign gives the negative literal.
      c.push_back(mkLit(std::abs(x) - 1, x < 0));
    }
  }
  EXPECT_EQ((int)out.size(), nclauses);
  return out;
}

bool satisfies(const Cnf& cnf, int a) {
  for (const auto& c : cnf) {
    bool sat = false;
    // Bit var(p) of a is the variable's value; the literal holds when that value differs from its
    // sign.
    for (Lit p : c) sat |= (((a >> var(p)) & 1) != 0) != sign(p);
    if (!sat) return false;
  }
  return true;
}

TEST_F(PbtCore, ExportKeepsFactsFoundByPropagation) {
  // x0 is asserted; (-x0 x1) forces x1 and (-x1 x2 x3) remains.
  add({ngt(0), pos(1)});
  add({ngt(1), pos(2), pos(3)});
  add({pos(2), pos(4)});
  Cnf original = problemClauses(s);
  // The clause set before simplification plus the unit x0; export must keep exactly the same
  // models over the six variables.
  original.push_back({pos(0)});
  ASSERT_TRUE(s.enqueue(pos(0)));
  s.simplifyDB();
  ASSERT_EQ(s.clauses.size(), 2);  // (-x0 x1) is gone as satisfied

  Cnf exp = exported(s);
  ASSERT_GE(exp.size(), 2u);
  // Level-0 facts come first as units in trail order: the asserted x0, then x1 found by
  // propagation.
  EXPECT_EQ(exp[0], (std::vector<Lit>{pos(0)}));
  EXPECT_EQ(exp[1], (std::vector<Lit>{pos(1)}));
  std::string path = testing::TempDir() + "pbt_export.cnf";
  ASSERT_TRUE(s.exportClauses(path.c_str()));
  int vars = 0;
  Cnf file = readCnf(path, &vars);
  // Five, although the core has six variables; x5 occurs in no clause.
  EXPECT_EQ(vars, 5);
  EXPECT_EQ(file, exp);
  for (int a = 0; a < 64; a++) {
    EXPECT_EQ(satisfies(exp, a), satisfies(original, a)) << a;
    EXPECT_EQ(satisfies(file, a), satisfies(original, a)) << a;
  }
  std::remove(path.c_str());
}

TEST(PbtCoreFile, EmptyCoreAndUnwritablePath) {
  MiniSat::Solver s;
  std::string path = testing::TempDir() + "pbt_empty.cnf";
  ASSERT_TRUE(s.exportClauses(path.c_str()));
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  // An empty core writes only the header line.
  EXPECT_EQ(text.str(), "p cnf 0 0\n");
  std::remove(path.c_str());
  EXPECT_FALSE(s.exportClauses("/nonexistent-dir/pbt.cnf"));
}

TEST(PbtCoreWrapper, AddClauseAndUnitsFollowTheFlag) {
  MiniSat::Solver core;
  Solver s(&core);
  for (int i = 0; i < 3; i++) s.newVar();
  vec<Lit> ps;
  EXPECT_TRUE(s.addClause(fill(ps, {pos(0), pos(1)})));
  EXPECT_EQ(core.clauses.size(), 1);
  // Enqueuing ~x0 and ~x2 keeps okay; the unit x2 below contradicts ~x2 and clears it.
  s.addUnit(ngt(0));
  s.addUnit(ngt(2));
  EXPECT_TRUE(s.okay());
  s.addUnit(pos(2));  // already false
  EXPECT_FALSE(s.okay());
  // Once okay is false addClause returns false and stores nothing, and the trail keeps only the
  // two earlier units.
  EXPECT_FALSE(s.addClause(fill(ps, {pos(1), pos(2)})));
  EXPECT_EQ(core.clauses.size(), 1);
  EXPECT_EQ(s.trail().size(), 2);
}

}  // namespace
