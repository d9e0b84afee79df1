// Constraint store: the normal form of added constraints (gcd division,
// trimming, forced literals, cancelling x and not-x, equalities), the
// overflow exit, merging adjacent constraints into intervals, the almost-
// clause and split rewritings, the BDD conversion's shapes and budget, and
// transform's clauses against every relation by enumeration.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pbt_linear.hh"
#include "pbt_support.hh"
#include "pbtranslator/pb_solver.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;


Lit x(int v) { return mkLit(v); }
Lit nx(int v) { return mkLit(v, true); }

// A store with variables 0..n-1 named "v0", "v1", ...
struct Store {
  explicit Store(int n) {
    for (int v = 0; v < n; v++) pb.getVar(("v" + std::to_string(v)).c_str());
  }
  bool add(const Entries& terms, long long rhs, int ineq) {
    vec<Lit> ps;
    vec<Int> cs;
    for (auto& t : terms) {
      ps.push(t.second);
      cs.push(Int(t.first));
    }
    return pb.addConstr(ps, cs, Int(rhs), ineq);
  }
  // The live stored constraints as (entries, lo).
  std::vector<std::pair<Entries, long long>> stored() {
    std::vector<std::pair<Entries, long long>> r;
    for (int i = 0; i < pb.constraint_list.size(); i++) {
      Linear* c = pb.constraint_list[i];
      if (c == nullptr) continue;
      Entries e;
      for (int k = 0; k < c->size; k++) e.push_back({tolong(c->coef(k)), c->lit(k)});
      r.push_back({e, tolong(c->lo)});
    }
    return r;
  }
  std::vector<Lit> trail() { return std::vector<Lit>(pb.assignment_trail.data, pb.assignment_trail.data + pb.assignment_trail.size()); }
  PbSolver pb;
};

TEST(PbtStore, NormalForms) {
  struct Case {
    const char* name;
    Entries terms;
    long long rhs;
    int ineq;
    std::vector<std::pair<Entries, long long>> stored;
    std::vector<Lit> forced;
    bool ok;
  };
  const Case cases[] = {
      {"at most one", {{1, x(1)}, {1, x(2)}}, 1, -1, {{{{1, nx(1)}, {1, nx(2)}}, 1}}, {}, true},
      {"both forced, then out of reach", {{2, x(1)}, {3, x(2)}}, 6, 1, {}, {x(2), x(1)}, false},
      {"divided by the gcd", {{3, x(1)}, {3, x(2)}}, 3, 1, {{{{1, x(1)}, {1, x(2)}}, 1}}, {}, true},
      {"trimmed to the bound", {{5, x(1)}, {2, x(2)}, {2, x(3)}}, 3, 1, {{{{2, x(2)}, {2, x(3)}, {3, x(1)}}, 3}}, {}, true},
      {"forced, then satisfied", {{5, x(1)}, {1, x(2)}}, 3, 1, {}, {x(1)}, true},
      {"forced big literal", {{1, x(1)}, {1, x(2)}, {4, x(3)}}, 4, 1, {}, {x(3)}, true},
      {"x and not x cancel", {{2, x(1)}, {2, nx(1)}, {1, x(2)}, {1, x(3)}}, 3, 1,
       {{{{0, nx(1)}, {1, x(2)}, {1, x(3)}}, 1}}, {}, true},
      {"equality stored twice", {{1, x(1)}, {1, x(2)}, {1, x(3)}}, 2, 0,
       {{{{1, x(1)}, {1, x(2)}, {1, x(3)}}, 2}, {{{1, nx(1)}, {1, nx(2)}, {1, nx(3)}}, 1}}, {}, true},
      {"strict below", {{2, x(1)}, {2, x(2)}}, 3, -2, {{{{1, nx(1)}, {1, nx(2)}}, 1}}, {}, true},
      {"strict above", {{1, x(1)}, {1, x(2)}, {1, x(3)}}, 1, 2, {{{{1, x(1)}, {1, x(2)}, {1, x(3)}}, 2}}, {}, true},
      {"negative coefficient", {{-2, x(1)}, {3, x(2)}}, 0, 1, {{{{1, nx(1)}, {1, x(2)}}, 1}}, {}, true},
      {"negative coefficient forces", {{-2, x(1)}, {3, x(2)}}, 1, 1, {}, {x(2)}, true},
      {"satisfied without literals", {{1, x(1)}}, 0, 1, {}, {}, true},
  };
  for (const Case& k : cases) {
    Store s(4);
    EXPECT_EQ(s.add(k.terms, k.rhs, k.ineq), k.ok) << k.name;
    EXPECT_EQ(s.stored(), k.stored) << k.name;
    EXPECT_EQ(s.trail(), k.forced) << k.name;
  }
}

// Sums and bounds beyond the 64-bit range end the process with status 1.
TEST(PbtStoreDeath, ConstantsBeyondSixtyFourBits) {
  testing::FLAGS_gtest_death_test_style = "threadsafe";
  const long long big = 1LL << 62;
  struct Case {
    const char* name;
    Entries terms;
    long long rhs;
    int ineq;
  };
  const Case cases[] = {
      {"coefficient sum", {{big, x(0)}, {big, x(1)}}, 1, 1},
      {"strict bound plus one", {{1, x(0)}}, INT64_MAX, 2},
      {"negated bound", {{1, x(0)}}, INT64_MIN, -1},
      {"negated coefficient", {{INT64_MIN, x(0)}, {1, x(1)}}, 0, 0},
      {"merged coefficients", {{big, x(0)}, {big, x(0)}}, 1, 1},
      {"bound minus cancelled sum", {{big, x(0)}, {big + 1, nx(0)}, {1, x(1)}}, -big - 1, 1},
  };
  for (const Case& k : cases) {
    EXPECT_EXIT(
        {
          Store s(2);
          s.add(k.terms, k.rhs, k.ineq);
          std::exit(0);
        },
        testing::ExitedWithCode(1), "^ERROR! Too large constants encountered in constraint.\n$")
        << k.name;
  }
  // Right at the edge of the range nothing overflows.
  Store all(2), one(2);
  EXPECT_TRUE(all.add({{big, x(0)}, {big - 1, x(1)}}, INT64_MAX, -1));
  EXPECT_TRUE(all.stored().empty());
  EXPECT_TRUE(one.add({{big, x(0)}, {big - 1, x(1)}}, big, -1));
  EXPECT_EQ(one.stored(), (std::vector<std::pair<Entries, long long>>{{{{1, nx(1)}, {1, nx(0)}}, 1}}));
  EXPECT_TRUE(one.add({{big, x(0)}, {big, x(1)}, {-big, x(1)}}, INT64_MIN + 1, 1));
}

TEST(PbtStore, IntervalsAndAlmostClauses) {
  {
    Store s(6);
    Entries five;
    for (int v = 1; v <= 5; v++) five.push_back({1, x(v)});
    s.add(five, 2, 1);
    s.add(five, 3, 1);
    s.pb.findIntervals();
    auto st = s.stored();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0].second, 3);
  }
  {
    // Negated literals: the second constraint says sum <= 2 of the first's.
    Store s(4);
    s.add({{1, x(1)}, {1, x(2)}, {1, x(3)}}, 1, 1);
    s.add({{1, nx(1)}, {1, nx(2)}, {1, nx(3)}}, 1, 1);
    s.pb.findIntervals();
    ASSERT_EQ(s.stored().size(), 1u);
    Linear* c = s.pb.constraint_list[1];
    EXPECT_EQ(tolong(c->lo), 1);
    EXPECT_EQ(tolong(c->hi), 2);
  }
  {
    // An equality (two constraints, merged into [1, 1] over the negations),
    // then the sum >= 1 merged with that interval: [2, 2].
    Store s(4);
    s.add({{1, x(1)}, {1, x(2)}, {1, x(3)}}, 2, 0);
    s.add({{1, x(1)}, {1, x(2)}, {1, x(3)}}, 1, 1);
    s.pb.findIntervals();
    ASSERT_EQ(s.stored().size(), 1u);
    Linear* c = s.pb.constraint_list[2];
    EXPECT_EQ(tolong(c->lo), 2);
    EXPECT_EQ(tolong(c->hi), 2);
  }
  {
    // n = 1: the tail of coefficients equal to the bound is a clause.
    Store s(6);
    s.add({{2, x(1)}, {5, x(2)}, {5, x(3)}, {5, x(4)}, {5, x(5)}}, 5, 1);
    EXPECT_TRUE(s.pb.rewriteAlmostClauses());
    EXPECT_TRUE(s.stored().empty());
    EXPECT_EQ(problemClauses(*s.pb.sat_solver.minisat), (Cnf{{x(2), x(3), x(4), x(5)}}));
  }
  {
    // n = 2 with three tail literals: split on "@split0".
    Store s(6);
    s.add({{2, x(1)}, {3, x(2)}, {5, x(3)}, {5, x(4)}, {5, x(5)}}, 5, 1);
    EXPECT_TRUE(s.pb.rewriteAlmostClauses());
    const int split = s.pb.existsVar("@split0");
    ASSERT_EQ(split, 6);
    EXPECT_EQ(problemClauses(*s.pb.sat_solver.minisat), (Cnf{{x(3), x(4), x(5), x(split)}}));
    auto st = s.stored();
    ASSERT_EQ(st.size(), 1u);
    EXPECT_EQ(st[0], (std::pair<Entries, long long>{{{2, x(1)}, {3, x(2)}, {5, nx(split)}}, 5}));
  }
  {
    // Two tail literals stay a constraint.
    Store s(5);
    s.add({{2, x(1)}, {3, x(2)}, {5, x(3)}, {5, x(4)}}, 5, 1);
    EXPECT_TRUE(s.pb.rewriteAlmostClauses());
    EXPECT_EQ(s.stored().size(), 1u);
  }
}

// propagate(Linear&) on upper bounds (coefficients ascending): a literal
// whose coefficient exceeds what the bound leaves is fixed false, one whose
// coefficient equals it stays open.
TEST(PbtStore, PropagateUpperBound) {
  struct Row {
    const char* name;
    Entries terms;
    long long hi;
    std::vector<Lit> forced;
    int size_left;
  };
  const Row rows[] = {
      {"largest equals the bound", {{1, x(1)}, {2, x(2)}}, 2, {}, 2},
      {"two equal to the bound", {{2, x(1)}, {3, x(2)}, {3, x(3)}}, 3, {}, 3},
      {"largest above the bound", {{1, x(1)}, {2, x(2)}}, 1, {nx(2)}, 1},
      {"every one above", {{2, x(1)}, {3, x(2)}}, 1, {nx(2), nx(1)}, 0},
  };
  for (const Row& r : rows) {
    Store s(4);
    OwnedLinear l(r.terms, kNoLo, r.hi);
    s.pb.propagate(*l.c);
    EXPECT_EQ(s.trail(), r.forced) << r.name;
    EXPECT_EQ(l.c->size, r.size_left) << r.name;
    EXPECT_TRUE(s.pb.ok_flag) << r.name;
  }
}

TEST(PbtBdd, ShapesSharingAndBudget) {
  const Formula a1 = mkAtom(x(1)), a2 = mkAtom(x(2));
  {
    OwnedLinear l({{1, x(1)}, {1, x(2)}}, 1, kNoHi);
    EXPECT_EQ(convertToBdd(*l.c, 2147483647), ~(~a1 & ~a2));
  }
  {
    OwnedLinear l({{1, x(1)}, {1, x(2)}}, 2, kNoHi);
    EXPECT_EQ(convertToBdd(*l.c, 2147483647), a1 & a2);
  }
  {
    OwnedLinear l({{1, x(1)}, {2, x(2)}}, 0, kNoHi);
    EXPECT_EQ(convertToBdd(*l.c, 0), _1_);
  }
  {
    // Negative literals: the false branch of the variable carries the weight.
    OwnedLinear l({{1, nx(1)}, {1, nx(2)}}, 2, kNoHi);
    EXPECT_EQ(convertToBdd(*l.c, 2147483647), ~a1 & ~a2);
  }
  {
    OwnedLinear l({{3, x(6001)}, {5, x(6002)}, {7, x(6003)}}, 8, kNoHi);
    Formula f = convertToBdd(*l.c, 2147483647);
    const int nodes = FEnv::nodes.size();
    EXPECT_EQ(convertToBdd(*l.c, 2147483647), f);
    EXPECT_EQ(FEnv::nodes.size(), nodes);
  }
  {
    // Budget 0 (atoms no other test uses, so every node is new): the only
    // node of a + b >= 2 comes after the last test; a + b + c >= 2 gives up
    // after its first node, which is withdrawn.
    OwnedLinear two({{1, x(6004)}, {1, x(6005)}}, 2, kNoHi);
    OwnedLinear three({{1, x(6004)}, {1, x(6005)}, {1, x(6006)}}, 2, kNoHi);
    EXPECT_NE(convertToBdd(*two.c, 0), _undef_);
    const int nodes = FEnv::nodes.size();
    EXPECT_EQ(convertToBdd(*three.c, 0), _undef_);
    EXPECT_EQ(FEnv::nodes.size(), nodes);
    EXPECT_NE(convertToBdd(*three.c, 2147483647), _undef_);
  }
}

// Random constraints of every relation, one to three per store (so that
// propagation, intervals and rewriting meet each other), through transform:
// the exported clauses restricted to the variables admit exactly the models.
TEST(PbtStore, TransformKeepsExactlyTheModels) {
  struct Constraint {
    Entries terms;
    long long rhs;
    int ineq;
    bool holds(int a) const {
      long long sum = 0;
      for (auto& t : terms)
        if (((a >> var(t.second)) & 1) != sign(t.second)) sum += t.first;
      switch (ineq) {
        case -2: return sum < rhs;
        case -1: return sum <= rhs;
        case 0: return sum == rhs;
        case 1: return sum >= rhs;
        default: return sum > rhs;
      }
    }
  };
  std::mt19937 rng(5);
  const int n = 5;
  for (int round = 0; round < rounds(80); round++) {
    Store s(n);
    std::vector<Constraint> cons;
    const int count = 1 + (int)(rng() % 3);
    for (int j = 0; j < count; j++) {
      Constraint c;
      const int len = 1 + (int)(rng() % 6);
      long long lo_sum = 0, hi_sum = 0;
      for (int i = 0; i < len; i++) {
        long long w = (long long)(rng() % 13) - 4;
        c.terms.push_back({w, mkLit((int)(rng() % n), rng() % 3 == 0)});
        (w < 0 ? lo_sum : hi_sum) += w;
      }
      // A second constraint sometimes repeats the first with another bound.
      if (j > 0 && rng() % 2 == 0) c.terms = cons[0].terms;
      c.rhs = lo_sum - 1 + (long long)(rng() % (unsigned)(hi_sum - lo_sum + 3));
      c.ineq = (int)(rng() % 5) - 2;
      s.add(c.terms, c.rhs, c.ineq);
      cons.push_back(c);
    }
    s.pb.transform(2);
    MiniSat::Solver& core = *s.pb.sat_solver.minisat;
    core.simplifyDB();
    Cnf cnf = exported(core);
    SmallSat sat(cnf, core.nVars());
    for (int a = 0; a < (1 << n); a++) {
      bool want = true;
      for (auto& c : cons) want = want && c.holds(a);
      const bool got = core.ok && sat.solve(atomsAt(n, a));
      ASSERT_EQ(got, want) << "round " << round << " assignment " << a;
    }
  }
}

}  // namespace
