// Iterative sorting network: comparator clauses, padding with the shared
// constant-false literal, and counting semantics of built and extended sorters.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/sorteriter_dd.hh"
#include "semantics.hh"

namespace {

using V = std::vector<long long>;

// Clears the shared constant-false literal before and after each test, so a constant made in one
// test is never reused in the next; a value of 0 means no constant exists yet.
class SortIter : public ::testing::Test {
 protected:
  void SetUp() override { set_zeroLit(0); }
  void TearDown() override { set_zeroLit(0); }
};

TEST_F(SortIter, TwoLiteralsIsOneComparator) {
  IDManager ids(10);
  ClauseSet cls;
  V lits{4, -9};
  // With bound 1 the two inputs form one comparator, and its outputs 11 and 12 are the first fresh
  // ids after 10. Either true input implies output 11 (the literal -9 is true when 9 is false),
  // and both together imply output 12.
  HSortNode* s = HSortIter(ids, cls, lits, 1);
  EXPECT_EQ(s->merger->outputs, (V{11, 12}));
  std::vector<V> expect{{-4, 11}, {9, 11}, {-4, 9, 12}};
  EXPECT_EQ(cls.clauses, expect);
  EXPECT_EQ(get_zeroLit(), 0);  // no padding, no constant
  // Two inputs give only two outputs, so growing to bound 1 or 8 writes no clause and makes no
  // variable.
  HSortIterIncr(ids, cls, s, 1);
  HSortIterIncr(ids, cls, s, 8);
  EXPECT_EQ(cls.size(), 3u);
  EXPECT_EQ(ids.last(), 12);
  free_hsort_tree(s);
}

TEST_F(SortIter, PaddingConstantMadeOnce) {
  IDManager ids(5);
  ClauseSet cls;
  V three{1, 2, 3};
  HSortNode* s1 = HSortIter(ids, cls, three, 1);
  const long long z = get_zeroLit();
  // Three inputs are padded with the constant, which gets the first id after 5.
  ASSERT_EQ(z, 6);  // first fresh variable, before any output
  size_t units = 0;
  // The constant is fixed false by one unit clause, written only by the sorter that made it.
  for (const auto& cl : cls) units += (cl == V{-z});
  EXPECT_EQ(units, 1u);
  ClauseSet more;
  V other{4, 5, -1};
  // A later sorter that needs padding reuses the same constant and does not fix it again.
  HSortNode* s2 = HSortIter(ids, more, other, 2);
  EXPECT_EQ(get_zeroLit(), z);
  for (const auto& cl : more) EXPECT_NE(cl, V{-z});
  free_hsort_tree(s1);
  free_hsort_tree(s2);
}

TEST_F(SortIter, FiveLiteralsHighOutputsAreConstant) {
  IDManager ids(5);
  ClauseSet cls;
  V lits{1, 2, 3, 4, 5};
  HSortNode* s = HSortIter(ids, cls, lits, 1);
  // Five inputs are padded with three constants, so outputs 5 to 7 are the constant and can never
  // be true.
  HSortIterIncr(ids, cls, s, 7);
  const V& out = s->merger->outputs;
  ASSERT_EQ(out.size(), 8u);
  for (size_t i = 5; i < 8; ++i) EXPECT_EQ(out[i], get_zeroLit()) << i;
  for (size_t i = 0; i < 5; ++i) EXPECT_NE(out[i], get_zeroLit()) << i;
  const size_t n = cls.size();
  // Growing a sorter whose outputs all exist, to its size or past it, writes no clause.
  HSortIterIncr(ids, cls, s, 7);
  HSortIterIncr(ids, cls, s, 100);
  EXPECT_EQ(cls.size(), n);
  free_hsort_tree(s);
}

TEST_F(SortIter, CountingSemanticsBuiltAndGrown) {
  for (unsigned n = 2; n <= 9; ++n) {
    for (unsigned k = 0; k < n; ++k) {
      set_zeroLit(0);
      IDManager ids(20);
      ClauseSet cls;
      V lits;
      // Every third input is negated, so n=4 gives 1, 2, -3, 4, and the checks cover both signs.
      for (unsigned i = 0; i < n; ++i) lits.push_back(i % 3 == 2 ? -static_cast<long long>(i + 1) : i + 1);
      HSortNode* s = HSortIter(ids, cls, lits, k);
      auto outs = [&](unsigned b) {
        // Takes the first min(b+1, n) outputs; with n=3 and b=5 that is outputs 0 to 2.
        V o(s->merger->outputs.begin(), s->merger->outputs.begin() + std::min<size_t>(b + 1, n));
        return o;
      };
      ASSERT_GE(s->merger->outputs.size(), std::min<size_t>(k + 1, n));
      // Checks every one of the 2^n input assignments.
      enctest::check_counting(cls, ids.last(), lits, outs(k),
                              "new n=" + std::to_string(n) + " k=" + std::to_string(k));
      for (unsigned g = k + 1; g < n; ++g) {
        HSortIterIncr(ids, cls, s, g);
        ASSERT_GE(s->merger->outputs.size(), g + 1u);
        enctest::check_counting(cls, ids.last(), lits, outs(g),
                                "grown n=" + std::to_string(n) + " k=" + std::to_string(g));
      }
      // Every output is a fresh variable or the constant, never an input.
      for (long long o : s->merger->outputs) EXPECT_TRUE(o == get_zeroLit() || o > 20) << o;
      free_hsort_tree(s);
    }
  }
}

// Larger sorters (root of 16 or 32 inputs), grown output by output to the
// top, checked on sampled input values.
TEST_F(SortIter, LargerSortersOnSampledInputs) {
  // The fixed seed gives the same samples on every run.
  std::mt19937 rng(7);
  for (unsigned n = 10; n <= 17; ++n) {
    set_zeroLit(0);
    IDManager ids(40);
    ClauseSet cls;
    V lits;
    for (unsigned i = 0; i < n; ++i) lits.push_back(i % 3 == 2 ? -static_cast<long long>(i + 1) : i + 1);
    HSortNode* s = HSortIter(ids, cls, lits, 1);
    // Grows one output at a time up to n-1, as the sums do.
    for (unsigned g = 2; g < n; ++g) HSortIterIncr(ids, cls, s, g);
    const V outs(s->merger->outputs.begin(), s->merger->outputs.begin() + n);
    for (int r = 0; r < 200; ++r) {
      // The count of true inputs is drawn from 0 to n, and the shuffle picks which inputs are
      // true.
      const unsigned cnt = rng() % (n + 1);
      std::vector<unsigned> pos(n);
      for (unsigned i = 0; i < n; ++i) pos[i] = i;
      std::shuffle(pos.begin(), pos.end(), rng);
      std::vector<bool> on(n, false);
      for (unsigned i = 0; i < cnt; ++i) on[pos[i]] = true;
      V fixed;
      for (unsigned i = 0; i < n; ++i) fixed.push_back(on[i] ? lits[i] : -lits[i]);
      V low = fixed;
      // These are the same checks as check_counting, but only for the sampled assignment, because
      // 2^17 assignments are too many.
      for (unsigned i = 0; i < n; ++i) {
        if (cnt >= i + 1) {
          V f = fixed;
          f.push_back(-outs[i]);
          EXPECT_FALSE(enctest::satisfiable(cls, ids.last(), f)) << "n=" << n << " output " << i;
        } else {
          low.push_back(-outs[i]);
        }
      }
      EXPECT_TRUE(enctest::satisfiable(cls, ids.last(), low)) << "n=" << n << " count " << cnt;
    }
    free_hsort_tree(s);
  }
}

}  // namespace
