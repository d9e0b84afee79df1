// Adder and sorter conversions: the shapes of the column adder, the ripple
// adder and the sorting network, the mixed-radix base search, both
// conversions against the constraint under evaluation, and their refusals
// (outside the adder's bounds, past the sorter's budget, beyond the int range).
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "pbt_linear.hh"
#include "pbt_support.hh"
#include "pbtranslator/hardware.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// Atoms of variables no other test uses, so the nodes built here are new.
int freshVar() {
  static int next = 7000;
  return next++;
}

std::vector<Formula> asVector(const vec<Formula>& v) { return std::vector<Formula>(v.data, v.data + v.size()); }

bool all(const vec<Formula>& fs, FEnv::AtomMap<char>& atoms) {
  for (int i = 0; i < fs.size(); i++)
    if (!eval(fs[i], atoms)) return false;
  return true;
}

TEST(PbtAdder, CostAndColumnShapes) {
  {
    OwnedLinear none({}, 1, kNoHi), neg({{0, mkLit(0)}, {-3, mkLit(1)}}, 1, kNoHi), l({{5, mkLit(0)}, {3, mkLit(1)}}, 1, kNoHi);
    EXPECT_EQ(estimatedAdderCost(*none.c), 0);
    EXPECT_EQ(estimatedAdderCost(*neg.c), 0);
    EXPECT_EQ(estimatedAdderCost(*l.c), 4);
  }
  const Formula a = mkAtom(mkLit(freshVar())), b = mkAtom(mkLit(freshVar())), c = mkAtom(mkLit(freshVar()));
  vec<Formula> ins, out;
  vec<Int> ws;
  // Three of weight 1 into two bits: the sum, then the carry alone.
  fill(ins, {a, b, c});
  fill(ws, {Int(1), Int(1), Int(1)});
  addPb(ins, ws, out, 2);
  EXPECT_EQ(asVector(out), (std::vector<Formula>{FAs(a, b, c), FAc(a, b, c)}));
  // One of weight 4 into five bits: two empty columns, then the literal;
  // appended behind what out held.
  fill(ins, {a});
  fill(ws, {Int(4)});
  fill(out, {_1_});
  addPb(ins, ws, out, 5);
  EXPECT_EQ(asVector(out), (std::vector<Formula>{_1_, _0_, _0_, a}));
  // Two of weight 1 into no bits: one disjunction.
  fill(ins, {a, b});
  fill(ws, {Int(1), Int(1)});
  out.clear();
  addPb(ins, ws, out, 0);
  EXPECT_EQ(asVector(out), (std::vector<Formula>{a | b}));
  // Ripple adder: an empty and a one-element vector.
  vec<Formula> none, one;
  fill(one, {a});
  rippleAdder(none, one, out);
  EXPECT_EQ(asVector(out), (std::vector<Formula>{a, _0_}));
}

TEST(PbtAdder, FullAdderAgainstEvaluation) {
  const Formula a = mkAtom(mkLit(freshVar())), b = mkAtom(mkLit(freshVar())), c = mkAtom(mkLit(freshVar()));
  const Formula ops[] = {a, ~a, b, ~b, c, ~c, _0_, _1_};
  for (Formula x : ops)
    for (Formula y : ops)
      for (Formula z : ops)
        for (int m = 0; m < 8; m++) {
          FEnv::AtomMap<char> atoms(0);
          atoms.set(a, m & 1);
          atoms.set(b, (m >> 1) & 1);
          atoms.set(c, (m >> 2) & 1);
          int n = (int)eval(x, atoms) + (int)eval(y, atoms) + (int)eval(z, atoms);
          ASSERT_EQ(eval(FAs(x, y, z), atoms), (n & 1) != 0);
          ASSERT_EQ(eval(FAc(x, y, z), atoms), n >= 2);
        }
}

TEST(PbtAdder, LinearAdditionBoundsAndRefusals) {
  const Lit p = mkLit(freshVar()), q = mkLit(freshVar()), r = mkLit(freshVar());
  const Formula a = mkAtom(p), b = mkAtom(q), c = mkAtom(r);
  vec<Formula> out;
  {
    OwnedLinear l({{1, p}, {1, q}, {1, r}}, kNoLo, 0);
    linearAddition(*l.c, out);
    EXPECT_EQ(asVector(out), (std::vector<Formula>{~((a | b) | c)}));
  }
  {
    // lo = 0 adds nothing beside the upper bound.
    vec<Formula> with_lo, without;
    OwnedLinear l0({{2, p}, {3, q}}, 0, 4), l1({{2, p}, {3, q}}, kNoLo, 4);
    linearAddition(*l0.c, with_lo);
    linearAddition(*l1.c, without);
    EXPECT_EQ(asVector(with_lo), asVector(without));
  }
  const long long bounds[][2] = {{kNoLo, -1}, {-1, 3}, {0, kNoHi}, {kNoLo, kNoHi}};
  for (auto& bd : bounds) {
    OwnedLinear l({{1, p}, {2, q}}, bd[0], bd[1]);
    out.clear();
    linearAddition(*l.c, out);
    EXPECT_EQ(asVector(out), (std::vector<Formula>{_undef_})) << bd[0] << " " << bd[1];
  }
}

TEST(PbtSorter, NetworksDigitsAndBase) {
  const Formula a = mkAtom(mkLit(freshVar())), b = mkAtom(mkLit(freshVar())), c = mkAtom(mkLit(freshVar()));
  vec<Formula> fs;
  oddEvenSort(fill(fs, {}));
  EXPECT_EQ(fs.size(), 0);
  oddEvenSort(fill(fs, {a}));
  EXPECT_EQ(asVector(fs), std::vector<Formula>{a});
  oddEvenSort(fill(fs, {a, b, c}));
  ASSERT_EQ(fs.size(), 3);
  for (int m = 0; m < 8; m++) {
    FEnv::AtomMap<char> atoms(0);
    atoms.set(a, m & 1);
    atoms.set(b, (m >> 1) & 1);
    atoms.set(c, (m >> 2) & 1);
    int n = (m & 1) + ((m >> 1) & 1) + ((m >> 2) & 1);
    for (int t = 0; t < 3; t++) EXPECT_EQ(eval(fs[t], atoms), n >= t + 1) << m << " " << t;
  }
  vec<Formula> ins, out;
  vec<int> ws;
  buildSorter(fill(ins, {a, b}), fill(ws, {0, 2}), out);
  EXPECT_EQ(asVector(out), (std::vector<Formula>{b, b}));

  vec<int> base, digits;
  convert(10, fill(base, {2, 5}), digits);
  EXPECT_EQ(std::vector<int>(digits.data, digits.data + digits.size()), (std::vector<int>{0, 0, 1}));
  digits.clear();
  convert(0, fill(base, {}), digits);
  EXPECT_EQ(std::vector<int>(digits.data, digits.data + digits.size()), std::vector<int>{0});

  struct Case {
    std::vector<long long> coefs;
    std::vector<int> base;
    int cost;
  };
  const Case cases[] = {{{1, 1, 1}, {}, 3}, {{2, 2, 2}, {2}, 3}, {{6, 6, 6}, {2, 3}, 3}, {{5, 3}, {3}, 4}};
  for (const Case& k : cases) {
    vec<Int> rem;
    for (long long x : k.coefs) rem.push(Int(x));
    vec<int> cur, best;
    int best_cost = 2147483647;
    optimizeBase(rem, 0, 0, cur, best_cost, best);
    EXPECT_EQ(std::vector<int>(best.data, best.data + best.size()), k.base);
    EXPECT_EQ(best_cost, k.cost);
  }
}

TEST(PbtSorter, ConstraintShapesAndRefusals) {
  const Lit p = mkLit(freshVar()), q = mkLit(freshVar()), r = mkLit(freshVar());
  {
    // x + y + z <= 1: not (at least two).
    OwnedLinear l({{1, p}, {1, q}, {1, r}}, kNoLo, 1);
    Formula f = buildConstraint(*l.c, 2147483647);
    vec<Formula> count;
    oddEvenSort(fill(count, {mkAtom(p), mkAtom(q), mkAtom(r)}));
    EXPECT_EQ(f, ~count[1]);
    OwnedLinear free({{1, p}, {1, q}}, kNoLo, kNoHi);
    EXPECT_EQ(buildConstraint(*free.c, 2147483647), _1_);
  }
  const Lit s = mkLit(freshVar()), t = mkLit(freshVar());
  {
    // Past the budget: one line, and the graph as it was.
    OwnedLinear l({{1, s}, {1, t}, {1, p}, {1, q}}, kNoLo, 2);
    const int nodes = FEnv::nodes.size();
    testing::internal::CaptureStdout();
    EXPECT_EQ(buildConstraint(*l.c, 0), _undef_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c c Too Big exception\n");
    EXPECT_EQ(FEnv::nodes.size(), nodes);
  }
  {
    // A bound digit beyond the int range: given up the same way, silently.
    OwnedLinear l({{1, s}, {1, t}}, kNoLo, 1LL << 40);
    const int nodes = FEnv::nodes.size();
    testing::internal::CaptureStdout();
    EXPECT_EQ(buildConstraint(*l.c, 2147483647), _undef_);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(FEnv::nodes.size(), nodes);
  }
}

// Random small constraints: every formula of linearAddition, and the formula
// of buildConstraint, hold exactly where lo <= sum <= hi.
TEST(PbtConversions, AgreeWithTheConstraint) {
  std::mt19937 rng(17);
  const int n = 5;
  int first = freshVar();
  for (int v = 1; v < n; v++) freshVar();
  for (int round = 0; round < rounds(60); round++) {
    Entries terms;
    long long total = 0;
    const int len = 1 + (int)(rng() % n);
    for (int i = 0; i < len; i++) {
      long long w = (long long)(rng() % 12);
      terms.push_back({w, mkLit(first + (int)(rng() % n), rng() % 3 == 0)});
      total += w;
    }
    long long lo = rng() % 3 == 0 ? kNoLo : (long long)(rng() % (unsigned)(total + 2));
    long long hi = rng() % 3 == 0 ? kNoHi : (long long)(rng() % (unsigned)(total + 2));
    if (hi == kNoHi && (lo == kNoLo || lo < 1)) lo = 1;
    OwnedLinear l(terms, lo, hi);
    vec<Formula> adder;
    linearAddition(*l.c, adder);
    Formula sorter = buildConstraint(*l.c, 2147483647);
    ASSERT_NE(sorter, _undef_);
    for (int a = 0; a < (1 << n); a++) {
      FEnv::AtomMap<char> atoms(0);
      long long sum = 0;
      for (int v = 0; v < n; v++) atoms.set(mkAtom(mkLit(first + v)), (a >> v) & 1);
      for (auto& t : terms)
        if (((a >> (var(t.second) - first)) & 1) != sign(t.second)) sum += t.first;
      const bool want = (lo == kNoLo || lo <= sum) && (hi == kNoHi || sum <= hi);
      ASSERT_EQ(all(adder, atoms), want) << "adder, round " << round << " assignment " << a;
      ASSERT_EQ(eval(sorter, atoms), want) << "sorter, round " << round << " assignment " << a;
    }
  }
}

}  // namespace
