// Iterative totalizer: clause shapes of small trees and counting semantics of
// built and extended trees.
#include <gtest/gtest.h>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"
#include "encodings/totiter.hh"
#include "semantics.hh"

namespace {

using V = std::vector<long long>;

TEST(TotIter, TwoLiteralsBoundOne) {
  IDManager ids(10);
  ClauseSet cls;
  V lits{3, -7};
  TotTree* t = totiter_TONew(ids, cls, lits, 1);
  ASSERT_EQ(t->vars, (V{11, 12}));
  EXPECT_EQ(t->nof_input, 2u);
  std::vector<V> expect{{7, 11}, {-3, 11}, {-3, 7, 12}};
  EXPECT_EQ(cls.clauses, expect);
  // Already large enough: nothing written, no variable made.
  totiter_TOIncr(ids, cls, t, 1);
  totiter_TOIncr(ids, cls, t, 5);
  EXPECT_EQ(cls.size(), 3u);
  EXPECT_EQ(ids.last(), 12);
  free_tottree(t);
}

TEST(TotIter, ThreeLiteralsShapeAndExtension) {
  IDManager ids(3);
  ClauseSet cls;
  V lits{1, 2, 3};
  TotTree* t = totiter_TONew(ids, cls, lits, 1);
  // The odd third leaf waits and is joined with the node over the first two.
  ASSERT_NE(t->left, nullptr);
  EXPECT_EQ(t->left->left, nullptr);
  EXPECT_EQ(t->left->vars, (V{3}));
  EXPECT_EQ(t->right->nof_input, 2u);
  EXPECT_EQ(t->vars.size(), 2u);
  TotTree* inner = t->right;
  const V inner_vars = inner->vars;
  const size_t before = cls.size();
  totiter_TOIncr(ids, cls, t, 2);
  EXPECT_EQ(inner->vars, inner_vars);  // inner node already complete
  ASSERT_EQ(t->vars.size(), 3u);
  EXPECT_EQ(t->vars[2], ids.last());
  // Neither child alone reaches output 2: only the ternary clauses, the one
  // for output 1 written again.
  std::vector<V> added(cls.clauses.begin() + static_cast<long>(before), cls.clauses.end());
  std::vector<V> expect{{-3, -inner_vars[0], t->vars[1]},
                        {-3, -inner_vars[1], t->vars[2]}};
  EXPECT_EQ(added, expect);
  free_tottree(t);
}

TEST(TotIter, CountingSemanticsBuiltAndGrown) {
  for (unsigned n = 1; n <= 7; ++n) {
    for (unsigned k = 0; k <= n; ++k) {
      IDManager ids(20);
      ClauseSet cls;
      V lits;
      for (unsigned i = 0; i < n; ++i) lits.push_back(i % 3 == 1 ? -static_cast<long long>(i + 1) : i + 1);
      TotTree* t = totiter_TONew(ids, cls, lits, k);
      EXPECT_EQ(t->vars.size(), std::min(n, k + 1));
      enctest::check_counting(cls, ids.last(), lits, t->vars,
                              "new n=" + std::to_string(n) + " k=" + std::to_string(k));
      // Grow one output at a time, as the sums do.
      for (unsigned g = k + 1; g < n; ++g) {
        totiter_TOIncr(ids, cls, t, g);
        ASSERT_EQ(t->vars.size(), std::min(n, g + 1));
        enctest::check_counting(cls, ids.last(), lits, t->vars,
                                "grown n=" + std::to_string(n) + " k=" + std::to_string(g));
      }
      free_tottree(t);
    }
  }
}

}  // namespace
