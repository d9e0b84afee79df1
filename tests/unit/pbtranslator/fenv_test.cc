// Formula graph: hash-consed conjunctions, the folding rules of make_ite,
// withdrawing to a mark, and evaluation against truth tables.
#include <gtest/gtest.h>

#include "pbt_support.hh"

namespace {

using namespace pbtrans;
using namespace pbt_test;

// Atoms of variables no other test uses, so the nodes built here are new.
Formula freshAtom() {
  // Counts up from 5000 across calls, so two calls never return the same atom.
  static int next = 5000;
  return mkAtom(mkLit(next++));
}

TEST(PbtGraph, ConjunctionsAreSharedInEitherOrder) {
  Formula a = freshAtom(), b = freshAtom();
  // Node count before the conjunction; building both a & b and b & a must add exactly one node,
  // which shows the operands are put in a fixed order before the lookup.
  int before = FEnv::nodes.size();
  Formula ab = a & b;
  EXPECT_EQ(ab, b & a);
  EXPECT_EQ(FEnv::nodes.size(), before + 1);
  EXPECT_TRUE(comp(ab));
  EXPECT_FALSE(sign(ab));
  // A conjunction node has x = 0 and its two operands in y and z, so the swapped order lands on
  // the same entry.
  const FEnv::NodeData& n = FEnv::nodes[index(ab)];
  EXPECT_EQ(n.x, 0);
  EXPECT_EQ(n.y, std::min(a.raw(), b.raw()));  // the unsigned-smaller handle first
  EXPECT_EQ(n.z, std::max(a.raw(), b.raw()));
  // Folds: no node made.
  EXPECT_EQ(a & a, a);
  // These folds return an existing handle, which is why the node count below is still before + 1.
  EXPECT_EQ(a & ~a, _0_);
  EXPECT_EQ(a & _1_, a);
  EXPECT_EQ(_0_ & ab, _0_);
  EXPECT_EQ(FEnv::nodes.size(), before + 1);
}

TEST(PbtGraph, MakeIteFoldingRules) {
  Formula c = freshAtom(), t = freshAtom(), f = freshAtom();
  struct Case {
    const char* rule;
    Formula c, t, f;
    Formula (*expect)(Formula, Formula, Formula);
  };
  const Case cases[] = {
      {"condition false", _0_, t, f, [](Formula, Formula, Formula e) { return e; }},
      {"condition true", _1_, t, f, [](Formula, Formula t, Formula) { return t; }},
      {"equal branches", c, t, t, [](Formula, Formula t, Formula) { return t; }},
      {"xor with false", c, _1_, _0_, [](Formula c, Formula, Formula) { return c; }},
      {"xor with true", c, _0_, _1_, [](Formula c, Formula, Formula) { return ~c; }},
      {"xor with the condition", c, ~c, c, [](Formula, Formula, Formula) { return _0_; }},
      {"xor with the negated condition", c, c, ~c, [](Formula, Formula, Formula) { return _1_; }},
      {"then false", c, _0_, f, [](Formula c, Formula, Formula e) { return ~c & e; }},
      {"then not c", c, ~c, f, [](Formula c, Formula, Formula e) { return ~c & e; }},
      {"then true", c, _1_, f, [](Formula c, Formula, Formula e) { return ~(~c & ~e); }},
      {"then c", c, c, f, [](Formula c, Formula, Formula e) { return ~(~c & ~e); }},
      {"else false", c, t, _0_, [](Formula c, Formula t, Formula) { return c & t; }},
      {"else c", c, t, c, [](Formula c, Formula t, Formula) { return c & t; }},
      {"else true", c, t, _1_, [](Formula c, Formula t, Formula) { return ~(c & ~t); }},
      {"else not c", c, t, ~c, [](Formula c, Formula t, Formula) { return ~(c & ~t); }},
  };
  // Each expected result is built with the plain operators, so a rule that made a fresh node
  // instead of folding would fail the equality.
  for (const Case& k : cases) EXPECT_EQ(make_ite(k.c, k.t, k.f), k.expect(k.c, k.t, k.f)) << k.rule;

  // Exclusive or of two positive atoms: the equivalence node, negated.
  Formula x = make_ite(c, ~f, f);
  ASSERT_TRUE(comp(x));
  EXPECT_TRUE(sign(x));
  FEnv::NodeData n = FEnv::nodes[index(x)];
  EXPECT_EQ(n.x, 0);
  // y is the smaller raw handle plus one, which tells this node apart from the conjunction of the
  // same two atoms, whose y is the handle itself.
  EXPECT_EQ(n.y, std::min(c.raw(), f.raw()) + 1);
  EXPECT_EQ(n.z, std::max(c.raw(), f.raw()));
  // Moving the negation to the other branch gives the complement, and negating the condition as
  // well gives x back, so neither makes a second node.
  EXPECT_EQ(make_ite(c, f, ~f), ~x);
  EXPECT_EQ(make_ite(~c, f, ~f), x);

  // If-then-else on two positive composites, then-branch the smaller: the
  // node for (not c, f, t).
  Formula small = freshAtom() & freshAtom(), large = freshAtom() & freshAtom();
  // The order matters: with the smaller composite as then-branch, the stored node holds the
  // negated condition with the branches exchanged.
  ASSERT_TRUE(lessUnsigned(small, large));
  Formula ite = make_ite(c, small, large);
  EXPECT_FALSE(sign(ite));
  n = FEnv::nodes[index(ite)];
  // x carries the negated condition's raw handle plus one, unlike the zero x of the conjunction
  // and equivalence nodes.
  EXPECT_EQ(n.x, (~c).raw() + 1);
  EXPECT_EQ(n.y, large.raw());
  EXPECT_EQ(n.z, small.raw());
  // A negated else-branch is moved to the result.
  Formula ite2 = make_ite(c, large, ~small);
  // The else-branch ~small is stored positive and its negation moves to the result's sign; to keep
  // the value the then-branch is stored negated, as ~large.
  EXPECT_TRUE(sign(ite2));
  n = FEnv::nodes[index(ite2)];
  EXPECT_EQ(n.x, c.raw() + 1);
  EXPECT_EQ(n.y, (~large).raw());
  EXPECT_EQ(n.z, small.raw());
}

TEST(PbtGraph, WithdrawRemovesExactlyTheNewerNodes) {
  Formula a = freshAtom(), b = freshAtom(), c = freshAtom();
  Formula old = a & b;
  // Sizes of the node table and the mark stack before push; withdraw must bring the first back
  // exactly while leaving the second one higher.
  int mark = FEnv::nodes.size();
  int marks = FEnv::stack.size();
  FEnv::push();
  Formula n1 = old & c;
  Formula n2 = make_ite(a, n1, c);
  // topSize counts nodes made since the last push: n1 and n2, but not old, which was made before
  // it.
  EXPECT_EQ(FEnv::topSize(), 2);
  // Copies of the node data, kept so they can still be looked up in the uniqueness table once the
  // nodes are gone.
  FEnv::NodeData r1 = FEnv::nodes[index(n1)], r2 = FEnv::nodes[index(n2)];
  FEnv::withdraw();
  EXPECT_EQ(FEnv::nodes.size(), mark);
  EXPECT_EQ(FEnv::stack.size(), marks + 1);  // the mark stays
  int i;
  // peek fails for both withdrawn nodes, so rebuilding them cannot hand back an index past the
  // table's end.
  EXPECT_FALSE(FEnv::uniqueness_table.peek(r1, i));
  EXPECT_FALSE(FEnv::uniqueness_table.peek(r2, i));
  EXPECT_TRUE(FEnv::uniqueness_table.peek(FEnv::nodes[index(old)], i));
  EXPECT_EQ(a & b, old);
  // Made again on demand.
  Formula again = old & c;
  // Rebuilding old & c takes the freed slot at index mark and registers it again under the same
  // node data.
  EXPECT_EQ(FEnv::nodes.size(), mark + 1);
  EXPECT_TRUE(FEnv::uniqueness_table.peek(r1, i));
  EXPECT_EQ(i, index(again));
  // keep pops the mark without removing nodes, so again survives.
  FEnv::keep();
  EXPECT_EQ(FEnv::stack.size(), marks);
  EXPECT_EQ(FEnv::nodes.size(), mark + 1);
}

TEST(PbtGraph, EvalAgreesWithTruthTables) {
  FormulaGen gen(6, 7);
  for (int round = 0; round < rounds(60); round++) {
    Built b = gen.make(1 + gen.pick(4));
    for (int a = 0; a < 64; a++) {
      // Bit v of a gives variable v, the same numbering of assignments as the truth table b.t.
      FEnv::AtomMap<char> atoms(0);
      for (int v = 0; v < 6; v++) atoms.set(mkAtom(mkLit(v)), (char)((a >> v) & 1));
      ASSERT_EQ(eval(b.f, atoms), (bool)b.t[a]) << "round " << round << " assignment " << a;
    }
  }
  // Atoms beyond the map take its default.
  FEnv::AtomMap<char> ones(1);
  // Variables 6000 and 6001 are set in neither map, so their values come from the map's default
  // alone.
  EXPECT_TRUE(eval(mkAtom(mkLit(6000)) & mkAtom(mkLit(6001)), ones));
  FEnv::AtomMap<char> mixed(0);
  mixed.set(mkAtom(mkLit(6000)), 1);
  EXPECT_FALSE(eval(mkAtom(mkLit(6000)) & mkAtom(mkLit(6001)), mixed));
}

}  // namespace
