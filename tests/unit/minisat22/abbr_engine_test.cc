// The MinisatAbbr engine: selector use against brute force over several calls
// with variables and clauses added between them, the abbreviation of
// selector parts, and the edge cases of its assumption level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "engines/minisat-abbr/SimpSolver.hh"
#include "engines/minisat-abbr/Solver.hh"
#include "support/stdout_capture.hh"
#include "unit/iminisat/cnf_util.hh"

using namespace MinisatAbbr;
using cnf_util::Formula;

namespace {

// The round count comes from TV_MINISAT_ABBR_ROUNDS when set, else 300. A non-numeric value reads
// as 0 through atoi, which runs no round and makes the closing expectation fail.
int rounds() {
  const char* env = std::getenv("TV_MINISAT_ABBR_ROUNDS");
  return env != nullptr ? std::atoi(env) : 300;
}

// A test problem over logical variables; each has an engine variable made
// in the order the caller needs it (after the engine's own variables when
// those exist already).
struct Problem {
  Solver s;
  // Indexed by logical variable. Its entries stop matching their index once the engine has made
  // variables of its own between add_var calls.
  std::vector<int> engine;  // engine variable of each logical variable
  std::vector<bool> is_selector;
  Formula f;                // clauses over logical variables
  std::vector<int> selector_of;  // selector variable of each clause, -1 none

  int add_var(bool selector) {
    // Every variable, selector or not, is made with newVar(true, true); setSelector then marks the
    // selectors in the engine.
    int v = s.newVar(true, true);
    if (selector) s.setSelector(v);
    engine.push_back(v);
    is_selector.push_back(selector);
    return (int)engine.size() - 1;
  }
  // A literal code is 2 * logical variable plus a sign bit, 1 for negative, matching mkLit's sign
  // argument; code 7 is the negation of logical variable 3.
  Lit lit(int code) const { return mkLit(engine[code >> 1], code & 1); }
  void add(const cnf_util::Clause& c, int selector) {
    // add_buffer is cleared and reused. f and selector_of grow together, so their indices stay
    // paired.
    s.add_buffer.clear();
    for (int l : c) s.add_buffer.push(lit(l));
    s.addClause_(s.add_buffer);
    f.push_back(c);
    selector_of.push_back(selector);
  }
  // The logical variable of engine variable e, -1 for the engine's own.
  int logical(Var e) const {
    // Linear search over engine; variables the engine made itself have no entry and give -1.
    auto it = std::find(engine.begin(), engine.end(), e);
    return it == engine.end() ? -1 : (int)(it - engine.begin());
  }
};

void check_between_calls(const Solver& s) {
  // After a call the engine must be back at decision level 0, with every remaining value a level-0
  // fact. The first loop gives a more specific message for variables isOrdinary rejects.
  ASSERT_EQ(s.decisionLevel(), 0);
  for (Var v = 0; v < s.nVars(); v++)
    if (!s.isOrdinary(v) && s.value(v) != l_Undef) {
      ASSERT_EQ(s.level(v), 0) << "selector-like value left on " << v;
    }
  for (Var v = 0; v < s.nVars(); v++)
    if (s.value(v) != l_Undef) {
      ASSERT_EQ(s.level(v), 0) << "value left on " << v;
    }
}

TEST(MinisatAbbrEngine, SelectorsAgainstBruteForce) {
  std::mt19937 rng(23);
  uint64_t abbreviations = 0;
  for (int round = 0; round < rounds(); round++) {
    Problem p;
    p.s.recycle_abbr_vars = round % 2 == 1;
    const int n_sel = 1 + (int)(rng() % 4);
    int n_ord = 2 + (int)(rng() % 4);
    for (int i = 0; i < n_ord; i++) p.add_var(false);
    for (int i = 0; i < n_sel; i++) p.add_var(true);
    const int calls = 2 + (int)(rng() % 4);
    for (int call = 0; call < calls; call++) {
      // Later calls bring new ordinary variables (after abbreviation
      // variables the engine may have made) and more clauses.
      if (call > 0 && p.engine.size() < 11 && rng() % 2 == 0) p.add_var(false);
      const int n = (int)p.engine.size();
      std::vector<int> ords, sels;
      for (int v = 0; v < n; v++) (p.is_selector[v] ? sels : ords).push_back(v);
      const int m = 3 + (int)(rng() % 8);
      for (int i = 0; i < m; i++) {
        cnf_util::Clause c;
        const int len = 1 + (int)(rng() % 3);
        // Each clause has 1 to 3 random ordinary literals, and repeats are possible. Three times
        // in four the negated selector is appended last, so the clause applies only when that
        // selector is true.
        for (int k = 0; k < len; k++) c.push_back(2 * ords[rng() % ords.size()] + (int)(rng() % 2));
        int sel = -1;
        if (rng() % 4 != 0) {
          sel = sels[rng() % sels.size()];
          c.push_back(2 * sel + 1);
        }
        p.add(c, sel);
      }
      // Code 2*sel fixes the selector on and 2*sel+1 fixes it off; the unit is recorded with sel
      // as its own selector.
      if (rng() % 8 == 0) {  // a selector fixed on or off for good
        const int sel = sels[rng() % sels.size()];
        p.add({2 * sel + (int)(rng() % 2)}, sel);
      }
      std::vector<int> assumps;
      // Each selector is assumed on (r = 0), off (r = 1) or left free (r = 2), with equal chance.
      for (int sel : sels) {
        const int r = (int)(rng() % 3);
        if (r < 2) assumps.push_back(2 * sel + r);
      }
      if (rng() % 3 == 0) assumps.push_back(2 * ords[rng() % ords.size()] + (int)(rng() % 2));
      p.s.assumptions.clear();
      for (int a : assumps) p.s.assumptions.push(p.lit(a));

      const lbool res = p.s.solve_();
      ASSERT_NO_FATAL_FAILURE(check_between_calls(p.s));
      const bool expected = cnf_util::brute_sat(p.f, n, assumps);
      ASSERT_EQ(res == l_True, expected) << "round " << round << " call " << call;
      if (res == l_True) {
        uint32_t a = 0;
        // Bit v of a is set when logical variable v is true in the model. An unassigned selector
        // counts as off.
        for (int v = 0; v < n; v++) {
          lbool val = p.s.model[p.engine[v]];
          if (p.is_selector[v] && val == l_Undef) continue;  // free: off
          if (val == l_True) a |= 1u << v;
        }
        for (int l : assumps) ASSERT_TRUE(cnf_util::lit_true(l, a));
        for (size_t i = 0; i < p.f.size(); i++) {
          const int sel = p.selector_of[i];
          // A clause whose selector is not true in the model is switched off and skipped. A
          // single-literal clause is the exception: it can only be a unit fixing its selector, and
          // it is always checked.
          if (sel >= 0 && p.s.model[p.engine[sel]] != l_True && p.f[i].size() > 1) continue;  // switched off
          bool sat = false;
          for (int l : p.f[i]) sat = sat || cnf_util::lit_true(l, a);
          ASSERT_TRUE(sat) << "model violates clause " << i << " round " << round;
        }
      } else {
        ASSERT_TRUE(res == l_False);
        std::vector<int> core;
        for (int i = 0; i < p.s.conflict.size(); i++) {
          const Lit q = p.s.conflict[i];
          // Each conflict literal must map back to a logical variable and be the negation of an
          // assumption. With sign(q) set, q is negative and the assumption was the positive code
          // 2*v; assuming sel (code 2s) yields -sel in the conflict.
          const int v = p.logical(var(q));
          ASSERT_GE(v, 0) << "engine variable in the conflict";
          const int assumed = 2 * v + (sign(q) ? 0 : 1);
          ASSERT_NE(std::find(assumps.begin(), assumps.end(), assumed), assumps.end()) << "not assumed";
          core.push_back(assumed);
        }
        ASSERT_FALSE(cnf_util::brute_sat(p.f, n, core)) << "core satisfiable, round " << round;
        // An empty core means f is unsatisfiable with no assumptions at all. The engine must then
        // have cleared ok, and the remaining calls of the round are skipped. A non-empty core must
        // leave ok set.
        if (core.empty()) {
          ASSERT_FALSE(p.s.ok);
          break;
        }
        ASSERT_TRUE(p.s.ok);
      }
    }
    abbreviations += p.s.abbreviations;
  }
  EXPECT_GT(abbreviations, 0u) << "the sweep made no abbreviation";
}

// x, y ordinary (decided false first); s1, s2 selectors outside the heap.
// Deciding x false makes y true through (-s1 x y) and false through
// (-s2 x -y): the learnt clause is x plus one abbreviation of both.
struct TwoSelectors : ::testing::Test {
  Solver s;
  Var x = s.newVar(true, true), y = s.newVar(true, true);
  Var s1 = s.newVar(true, false), s2 = s.newVar(true, false);
  void SetUp() override {
    s.setSelector(s1);
    s.setSelector(s2);
    // The two clauses are (x y -s1) and (x -y -s2).
    add({mkLit(x), mkLit(y), mkLit(s1, true)});
    add({mkLit(x), mkLit(y, true), mkLit(s2, true)});
  }
  void add(std::vector<Lit> lits) {
    s.add_buffer.clear();
    for (Lit l : lits) s.add_buffer.push(l);
    s.addClause_(s.add_buffer);
  }
  lbool solve(std::vector<Lit> assumps) {
    s.assumptions.clear();
    for (Lit l : assumps) s.assumptions.push(l);
    return s.solve_();
  }
};

TEST_F(TwoSelectors, LearntClauseEndsInAbbreviation) {
  ASSERT_TRUE(solve({mkLit(s1), mkLit(s2)}) == l_True);
  // The single learnt clause is (x a), where a is an abbreviation variable standing for both
  // selectors and takes selector position 1.
  ASSERT_EQ(s.learnts.size(), 1);
  const Clause& c = s.arena[s.learnts[0]];
  ASSERT_EQ(c.size(), 2);
  EXPECT_EQ(c[0], mkLit(x));
  const Var a = var(c[1]);
  EXPECT_EQ(c[1], mkLit(a));
  EXPECT_FALSE(c.no_selector());
  EXPECT_EQ(c.selector_pos(), 1);
  ASSERT_TRUE(s.isAbbr(a));
  ASSERT_EQ(s.abbrDef(a).size(), 2);
  EXPECT_EQ(s.abbrDef(a)[0], mkLit(s2, true));  // the conflicting clause's first
  EXPECT_EQ(s.abbrDef(a)[1], mkLit(s1, true));
  EXPECT_EQ(s.level(a), 1);  // was false on level 1, without a trail entry
  EXPECT_EQ(s.value(a), l_Undef);
  EXPECT_EQ(s.abbreviations, 1u);
  EXPECT_EQ(s.abbreviated_selectors, 2u);
  // The model's entry of the abbreviation variable is true.
  EXPECT_TRUE(s.model[a] == l_True);
}

TEST_F(TwoSelectors, FinalConflictExpandsAbbreviation) {
  ASSERT_TRUE(solve({mkLit(s1), mkLit(s2)}) == l_True);
  // A third selector with (-x -s3): under s1 and s2 the learnt clause forces x, which s3 then
  // forbids.
  const Var s3 = s.newVar(true, false);
  s.setSelector(s3);
  add({mkLit(x, true), mkLit(s3, true)});
  ASSERT_TRUE(solve({mkLit(s1), mkLit(s2), mkLit(s3)}) == l_False);
  // The conflict lists -s3 and then the abbreviation's definition, -s2 and -s1, in place of a, so
  // it holds only selectors the caller assumed. ok stays set because the conflict rests on
  // assumptions.
  ASSERT_EQ(s.conflict.size(), 3);
  EXPECT_EQ(s.conflict[0], mkLit(s3, true));
  EXPECT_EQ(s.conflict[1], mkLit(s2, true));
  EXPECT_EQ(s.conflict[2], mkLit(s1, true));
  EXPECT_TRUE(s.ok);
  // s2 not assumed: the abbreviation holds and the call is satisfiable.
  EXPECT_TRUE(solve({mkLit(s1), mkLit(s3)}) == l_True);
}

TEST_F(TwoSelectors, RecyclingFreesUnusedAbbreviations) {
  ASSERT_TRUE(solve({mkLit(s1), mkLit(s2)}) == l_True);
  // a is the abbreviation variable in position 1 of the learnt clause from the first call.
  const Var a = var(s.arena[s.learnts[0]][1]);
  const Var z = s.newVar(true, true), s3 = s.newVar(true, false), s4 = s.newVar(true, false);
  s.setSelector(s3);
  s.setSelector(s4);
  add({mkLit(z), mkLit(s3, true)});
  add({mkLit(z, true), mkLit(s4, true)});
  s.recycle_abbr_vars = true;
  // The new clauses (z -s3) and (-z -s4) conflict under s3 and s4 alone, giving a two-literal
  // conflict. With recycling on, a goes to free_abbr_vars, its definition is emptied and its
  // learnt clause deleted.
  ASSERT_TRUE(solve({mkLit(s1), mkLit(s2), mkLit(s3), mkLit(s4)}) == l_False);
  EXPECT_EQ(s.conflict.size(), 2);
  ASSERT_EQ(s.free_abbr_vars.size(), 1);
  EXPECT_EQ(s.free_abbr_vars[0], a);
  EXPECT_EQ(s.abbrDef(a).size(), 0);
  EXPECT_EQ(s.learnts.size(), 0);  // its clause went with it
  // The four problem clauses are the two from SetUp and the two added here.
  EXPECT_EQ(s.clauses.size(), 4);  // problem clauses stay for later calls
  EXPECT_TRUE(solve({mkLit(s1), mkLit(s2), mkLit(s3)}) == l_True);
}

TEST(MinisatAbbrEngine, NestedDefinitionsReportSelectorOnce) {
  Solver s;
  const Var s0 = s.newVar(true, false), s1 = s.newVar(true, false);
  s.setSelector(s0);
  s.setSelector(s1);
  // Two abbreviations made through the engine's own path: a2 over (s0, s1)
  // and a3 over (s1, a2).
  const Var a2 = s.newVar(true, false), a3 = s.newVar(true, false);
  // Each variable is marked kAbbreviation by hand and given the next empty slot of abbr_defs.
  // Growing the vectors fills the variables before it with defaults 0 and -1.
  for (Var a : {a2, a3}) {
    s.var_kind.growTo(a + 1, 0);
    s.var_kind[a] = Solver::kAbbreviation;
    s.abbr_slot.growTo(a + 1, -1);
    s.abbr_slot[a] = s.abbr_defs.size();
    s.abbr_defs.push();
  }
  s.abbrDef(a2).push(mkLit(s0, true));
  s.abbrDef(a2).push(mkLit(s1, true));
  s.abbrDef(a3).push(mkLit(s1, true));
  s.abbrDef(a3).push(mkLit(a2));
  // s0 and s1 are set true on level 1 with no reason clause.
  for (Var v : {s0, s1}) {
    s.values[v] = l_True;
    s.var_info[v] = Solver::VarInfo{ClauseRef_Undef, 1};
  }
  LSet out;
  vec<Lit> expand;
  // Expanding a3 reaches -s1 directly, then -s0 and -s1 again through a2. out keeps -s1 once and
  // then -s0, and expand stays empty.
  s.recupSetSelector(a3, out, expand);
  ASSERT_EQ(out.size(), 2);
  EXPECT_EQ(out[0], mkLit(s1, true));
  EXPECT_EQ(out[1], mkLit(s0, true));
  EXPECT_EQ(expand.size(), 0);
}

// Edge cases of the assumption level, each on a fresh engine with ordinary
// x, y and selector s.
struct EdgeCase {
  const char* name;
  void (*run)(Solver& s, Var x, Var y, Var sel);
};

// Templated so the same helper serves Solver and SimpSolver, which both offer add_buffer and
// addClause_.
template <class S>
void add(S& s, std::vector<Lit> lits) {
  s.add_buffer.clear();
  for (Lit l : lits) s.add_buffer.push(l);
  s.addClause_(s.add_buffer);
}
lbool solve(Solver& s, std::vector<Lit> assumps) {
  s.assumptions.clear();
  for (Lit l : assumps) s.assumptions.push(l);
  return s.solve_();
}

const EdgeCase kEdgeCases[] = {
    {"assumption already false: conflict is its negation, ok stays",
     [](Solver& s, Var x, Var, Var sel) {
       // The unit (-sel) makes sel false at level 0, so assuming sel fails at once; the conflict
       // names only that assumption and ok stays set.
       add(s, {mkLit(sel, true)});
       add(s, {mkLit(x), mkLit(sel, true)});
       EXPECT_TRUE(solve(s, {mkLit(sel)}) == l_False);
       ASSERT_EQ(s.conflict.size(), 1);
       EXPECT_EQ(s.conflict[0], mkLit(sel, true));
       EXPECT_TRUE(s.ok);
     }},
    {"two-literal clause with its selector assumed implies the other literal",
     [](Solver& s, Var x, Var, Var sel) {
       add(s, {mkLit(x), mkLit(sel, true)});
       // The unit (-x) with (x -sel) makes sel imply a false literal; without assumptions the
       // formula is satisfiable.
       add(s, {mkLit(x, true)});
       EXPECT_TRUE(solve(s, {mkLit(sel)}) == l_False);
       ASSERT_EQ(s.conflict.size(), 1);
       EXPECT_EQ(s.conflict[0], mkLit(sel, true));
       EXPECT_TRUE(solve(s, {}) == l_True);
     }},
    {"selector fixed on: the clause loses it at the next call",
     [](Solver& s, Var x, Var y, Var sel) {
       add(s, {mkLit(x), mkLit(y), mkLit(sel, true)});
       // With sel fixed true, the next call strips -sel from (x y -sel), leaving (x y) without a
       // selector, and assuming -x forces y.
       add(s, {mkLit(sel)});
       EXPECT_TRUE(solve(s, {mkLit(x, true)}) == l_True);
       ASSERT_EQ(s.clauses.size(), 1);
       const Clause& c = s.arena[s.clauses[0]];
       EXPECT_TRUE(c.no_selector());
       EXPECT_EQ(c.size(), 2);
       EXPECT_TRUE(s.model[y] == l_True);
     }},
    {"selector fixed off: the clause leaves",
     [](Solver& s, Var x, Var y, Var sel) {
       add(s, {mkLit(x), mkLit(y), mkLit(sel, true)});
       // With sel fixed false the clause is satisfied for good and removed.
       add(s, {mkLit(sel, true)});
       EXPECT_TRUE(solve(s, {}) == l_True);
       EXPECT_EQ(s.clauses.size(), 0);
     }},
    {"selector never assigned: the clause stays for a later call",
     [](Solver& s, Var x, Var, Var sel) {
       add(s, {mkLit(x), mkLit(sel, true)});
       // Variable 1 is y, so this clause is (-x y). With sel unassigned neither clause is dropped,
       // and assuming sel with -x later fails through (x -sel).
       add(s, {mkLit(x, true), mkLit(1)});
       EXPECT_TRUE(solve(s, {}) == l_True);
       EXPECT_EQ(s.clauses.size(), 2);
       EXPECT_TRUE(solve(s, {mkLit(sel), mkLit(x, true)}) == l_False);
       EXPECT_TRUE(s.ok);
     }},
    {"assumptions on ordinary variables are propagated, reported and undone",
     [](Solver& s, Var x, Var y, Var) {
       add(s, {mkLit(x, true), mkLit(y)});
       // Assuming x and -y contradicts (-x y). Both assumptions are in the conflict, and
       // afterwards x is unassigned again.
       EXPECT_TRUE(solve(s, {mkLit(x), mkLit(y, true)}) == l_False);
       ASSERT_EQ(s.conflict.size(), 2);
       EXPECT_TRUE(s.ok);
       EXPECT_EQ(s.value(x), l_Undef);
       EXPECT_TRUE(solve(s, {mkLit(x, true), mkLit(y, true)}) == l_True);
     }},
    {"an assumption that is a fact stays a fact",
     [](Solver& s, Var x, Var y, Var sel) {
       add(s, {mkLit(x)});
       add(s, {mkLit(y), mkLit(sel, true)});
       EXPECT_TRUE(solve(s, {mkLit(x), mkLit(sel)}) == l_True);
       EXPECT_TRUE(s.value(x) == l_True);
       EXPECT_EQ(s.level(x), 0);
       // Assuming -x against the fact x fails, yet x stays true at level 0 and the selector
       // assumption is undone.
       EXPECT_TRUE(solve(s, {mkLit(sel), mkLit(x, true)}) == l_False);
       EXPECT_TRUE(s.value(x) == l_True);
       EXPECT_EQ(s.value(sel), l_Undef);
     }},
    {"unit left over an assumed literal is kept as a fact",
     [](Solver& s, Var x, Var y, Var sel) {
       add(s, {mkLit(y, true)});
       // With -y a fact and sel fixed on, (x y -sel) reduces to x. x must end as a level-0 fact,
       // not a value tied to the assumption, so assuming -x later fails with a one-literal
       // conflict.
       add(s, {mkLit(x), mkLit(y), mkLit(sel, true)});
       add(s, {mkLit(sel)});
       EXPECT_TRUE(solve(s, {mkLit(x)}) == l_True);
       EXPECT_TRUE(s.value(x) == l_True);
       EXPECT_EQ(s.level(x), 0);
       EXPECT_TRUE(solve(s, {mkLit(x, true)}) == l_False);
       EXPECT_EQ(s.conflict.size(), 1);
     }},
    {"conflict without selectors ends the engine",
     [](Solver& s, Var x, Var y, Var) {
       // The four binary clauses rule out every assignment of x and y. The conflict is empty, ok
       // is cleared, and later calls stay unsatisfiable.
       add(s, {mkLit(x), mkLit(y)});
       add(s, {mkLit(x), mkLit(y, true)});
       add(s, {mkLit(x, true), mkLit(y)});
       add(s, {mkLit(x, true), mkLit(y, true)});
       EXPECT_TRUE(solve(s, {}) == l_False);
       EXPECT_EQ(s.conflict.size(), 0);
       EXPECT_FALSE(s.ok);
       EXPECT_TRUE(solve(s, {}) == l_False);
     }},
};

TEST(MinisatAbbrEngine, EdgeCases) {
  for (const EdgeCase& e : kEdgeCases) {
    SCOPED_TRACE(e.name);
    Solver s;
    // Each case gets a fresh engine where x, y and sel are variables 0, 1 and 2; unlike the
    // fixture, sel is made with newVar(true, true).
    const Var x = s.newVar(true, true), y = s.newVar(true, true), sel = s.newVar(true, true);
    s.setSelector(sel);
    e.run(s, x, y, sel);
    // Every case must also leave the engine at level 0 with only level-0 values.
    check_between_calls(s);
  }
}

}  // namespace

namespace {

// Strengthening by self-subsuming resolution keeps the selector position on
// the selector literal, or clears it when the selector literal itself goes.
struct Strengthening {
  const char* name;
  bool other_has_selector;  // the strengthening clause: (-a b) or (s a b)
  int size_after;
};

TEST(MinisatAbbrSimpSolver, StrengtheningKeepsSelectorPosition) {
  const Strengthening cases[] = {{"literal before the selector", false, 2}, {"the selector literal", true, 2}};
  for (const Strengthening& t : cases) {
    SCOPED_TRACE(t.name);
    SimpSolver s;
    // use_elim is off so that eliminate does not remove a, b or sel as variables; sel is frozen as
    // well.
    s.use_elim = false;
    const Var a = s.newVar(true, true), b = s.newVar(true, true), sel = s.newVar(true, true);
    s.setSelector(sel);
    s.setFrozen(sel, true);
    add(s, {mkLit(a), mkLit(b), mkLit(sel, true)});
    // Case one: (-a b) strengthens (a b -sel) to (b -sel), and the selector position must follow
    // -sel. Case two: (a b sel) and (a b -sel) strengthen on the selector itself, leaving (a b)
    // with no selector.
    if (t.other_has_selector)
      add(s, {mkLit(a), mkLit(b), mkLit(sel)});
    else
      add(s, {mkLit(a, true), mkLit(b)});
    ASSERT_TRUE(s.eliminate(false));
    bool found = false;
    for (int i = 0; i < s.clauses.size(); i++) {
      const Clause& c = s.arena[s.clauses[i]];
      // Clauses with a nonzero mark are skipped, and only clauses of the expected size count.
      if (c.mark() != 0 || c.size() != t.size_after) continue;
      bool has_a = false;
      for (int k = 0; k < c.size(); k++) has_a = has_a || var(c[k]) == a;
      // In case one, (-a b) itself has size 2 and contains a, so it is passed over.
      if (has_a && !t.other_has_selector) continue;  // the strengthening clause
      found = true;
      if (t.other_has_selector) {
        EXPECT_TRUE(c.no_selector());
      } else {
        ASSERT_FALSE(c.no_selector());
        ASSERT_LT(c.selector_pos(), c.size());
        EXPECT_EQ(c[c.selector_pos()], mkLit(sel, true));
      }
    }
    EXPECT_TRUE(found);
  }
}

}  // namespace

namespace {

TEST(MinisatAbbrSimpSolver, EliminationTraceAboveVerbosityFive) {
  SimpSolver s;
  // Verbosity 6 turns on the trace. With b and c frozen, only a can be eliminated, by resolving (a
  // b) with (-a c).
  s.verbosity = 6;
  const Var a = s.newVar(true, true), b = s.newVar(true, true), c = s.newVar(true, true);
  s.setFrozen(b, true);
  s.setFrozen(c, true);
  add(s, {mkLit(a), mkLit(b)});
  add(s, {mkLit(a, true), mkLit(c)});
  // Output is captured while captured lives. Variables print zero-based, each clause ending in 0,
  // so "0 1 0" is (a b) and "-0 2 0" is (-a c).
  StdoutCapture captured;
  ASSERT_TRUE(s.eliminate(false));
  // Among the other progress lines of that verbosity.
  EXPECT_NE(captured.text().find(
                "\rAttempting to eliminate: 0 ...  eliminated, dropped 2 clauses: 0 1 0\n-0 2 0\n|"),
            std::string::npos);
}

}  // namespace
