// Clausifier: the asserting clausify keeps exactly the formulas' models (over
// the atoms, some assignment of the auxiliaries), basicClausify gives an
// equivalent literal, and the clause shapes of sharing, polarity, flattening
// and constants.
#include <gtest/gtest.h>

#include <algorithm>

#include "pbt_support.hh"
#include "pbtranslator/hardware_clausify.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// A core with n atom variables, reached through the wrapper.
struct Core {
  explicit Core(int n) : s(&core) {
    for (int v = 0; v < n; v++) s.newVar();
  }
  MiniSat::Solver core;
  Solver s;
};

Formula atom(int v) { return mkAtom(mkLit(v)); }

// Clauses as sorted literal lists, in a canonical order.
Cnf sorted(Cnf c) {
  for (auto& cl : c) std::sort(cl.begin(), cl.end());
  std::sort(c.begin(), c.end());
  return c;
}

TEST(PbtClausify, AssertedFormulasKeepTheirModels) {
  const int n = 5;
  FormulaGen gen(n, 11);
  for (int round = 0; round < rounds(40); round++) {
    int count = 1 + gen.pick(3);
    vec<Formula> fs;
    Table want = Table().set();
    for (int i = 0; i < count; i++) {
      Built b = gen.make(gen.pick(4));
      fs.push(b.f);
      want &= b.t;
    }
    Core c(n);
    clausify(c.s, fs);
    c.core.simplifyDB();
    Cnf cnf = exported(c.core);
    SmallSat sat(cnf, c.core.nVars());
    for (int a = 0; a < (1 << n); a++) {
      bool got = c.core.ok && sat.solve(atomsAt(n, a));
      ASSERT_EQ(got, (bool)want[a]) << "round " << round << " assignment " << a;
    }
  }
}

TEST(PbtClausify, BasicClausifyGivesAnEquivalentLiteral) {
  const int n = 5;
  FormulaGen gen(n, 23, false);
  int checked = 0;
  for (int round = 0; round < rounds(30); round++) {
    Built b = gen.make(1 + gen.pick(3));
    if (!comp(b.f)) continue;
    Core c(n);
    Clausifier cl(c.s);
    Lit x = cl.basicClausify(b.f);
    Cnf cnf = exported(c.core);
    SmallSat sat(cnf, c.core.nVars());
    for (int a = 0; a < (1 << n); a++) {
      std::vector<Lit> fixed = atomsAt(n, a);
      fixed.push_back(b.t[a] ? x : neg(x));
      ASSERT_TRUE(sat.solve(fixed)) << "round " << round << " assignment " << a;
      fixed.back() = neg(fixed.back());
      ASSERT_FALSE(sat.solve(fixed)) << "round " << round << " assignment " << a;
    }
    checked++;
  }
  EXPECT_GT(checked, 0);
}

TEST(PbtClausify, ClauseShapes) {
  // Atoms p q r s t are variables 0..4; the first auxiliary is 5.
  const Formula p = atom(0), q = atom(1), r = atom(2), s = atom(3), t = atom(4);
  const Lit P = mkLit(0), Q = mkLit(1), R = mkLit(2), S = mkLit(3), T = mkLit(4);
  const Lit X = mkLit(5), Y = mkLit(6), Z = mkLit(7);
  const Formula pq = p & q;
  const Formula g = pq & r;
  struct Case {
    const char* name;
    std::vector<Formula> fs;
    int new_vars;
    Cnf clauses;
    std::vector<Lit> lits;
  };
  const Case cases[] = {
      {"atom", {~p}, 0, {}, {neg(P)}},
      {"unshared inner conjunctions dissolve", {pq & (p & r)}, 1, {{neg(X), P}, {neg(X), Q}, {neg(X), R}}, {X}},
      // g = (p & q) & r is used twice and keeps its variable; below it p & q,
      // counted once however often g is reached, dissolves into g.
      {"inner conjunction used twice keeps its variable",
       {g & s, g & t},
       3,
       {{neg(X), Y}, {neg(Y), P}, {neg(Y), Q}, {neg(Y), R}, {neg(X), S}, {neg(Z), Y}, {neg(Z), T}},
       {X, Z}},
      // The leaf p met in both polarities keeps both conjuncts: X stays false.
      {"complementary leaves", {p & (q & ~p)}, 1, {{neg(X), P}, {neg(X), Q}, {neg(X), neg(P)}}, {X}},
      {"negated inner conjunction keeps its variable", {~pq & r}, 2, {{neg(X), neg(Y)}, {Y, neg(P), neg(Q)}, {neg(X), R}}, {X}},
      {"both polarities: one variable, both halves", {pq, ~pq}, 1, {{neg(X), P}, {neg(X), Q}, {X, neg(P), neg(Q)}}, {X, neg(X)}},
      {"same formula twice", {pq, pq}, 1, {{neg(X), P}, {neg(X), Q}}, {X, X}},
      {"constant true", {_1_}, 1, {}, {X}},
  };
  for (const Case& k : cases) {
    Core c(5);
    vec<Formula> fs;
    for (Formula f : k.fs) fs.push(f);
    vec<Lit> out;
    clausify(c.s, fs, out);
    EXPECT_EQ(c.core.nVars(), 5 + k.new_vars) << k.name;
    EXPECT_EQ(sorted(problemClauses(c.core)), sorted(k.clauses)) << k.name;
    EXPECT_EQ(std::vector<Lit>(out.data, out.data + out.size()), k.lits) << k.name;
  }
}

TEST(PbtClausify, AssertingUnitsAndTheOkFlag) {
  Core c(3);
  vec<Formula> fs;
  // An atom adds no clause and is enqueued.
  clausify(c.s, fill(fs, {~atom(1)}));
  EXPECT_EQ(c.core.clauses.size(), 0);
  EXPECT_EQ(c.core.value(mkLit(1)), l_False);
  // False: a fresh variable with the unit of its negation, then asserted.
  clausify(c.s, fill(fs, {_0_}));
  EXPECT_EQ(c.core.nVars(), 4);
  EXPECT_EQ(c.core.value(mkLit(3)), l_False);
  EXPECT_FALSE(c.core.ok);
  // Once the flag is cleared: literals still come, clauses do not.
  vec<Lit> out;
  clausify(c.s, fill(fs, {atom(0) & atom(2), ~(atom(0) & atom(2))}), out);
  EXPECT_EQ(out.size(), 2);
  EXPECT_EQ(out[0], neg(out[1]));
  EXPECT_EQ(c.core.clauses.size(), 0);
}

TEST(PbtClausify, CacheDoesNotOutliveACall) {
  Core c(2);
  vec<Formula> fs;
  vec<Lit> first, second;
  clausify(c.s, fill(fs, {atom(0) & atom(1)}), first);
  clausify(c.s, fs, second);
  EXPECT_NE(var(first[0]), var(second[0]));
  EXPECT_EQ(c.core.clauses.size(), 4);
}

TEST(PbtClausifyDeath, HandlesWithoutAVariableAreRejected) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  Core c(2);
  vec<Formula> fs;
  EXPECT_EXIT(clausify(c.s, fill(fs, {atom(0), _undef_})), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(clausify(c.s, fill(fs, {_error_})), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(clausify(c.s, fill(fs, {atom(0) & atom(9)})), testing::ExitedWithCode(5), "");  // no variable 9
  Clausifier cl(c.s);
  EXPECT_EXIT(cl.basicClausify(_1_), testing::ExitedWithCode(5), "");
  EXPECT_EXIT(cl.basicClausify(atom(0) & _undef_), testing::ExitedWithCode(5), "");
}

}  // namespace
