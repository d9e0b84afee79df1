/*
 * Checks that ClauseSet appenders store clauses exactly as given, and that IDManager numbers ids
 * on from its start value.
 */
#include <gtest/gtest.h>

#include "clset/clause_set.hh"
#include "clset/vid_manager.hh"

TEST(ClauseSet, AppendersKeepOrderAndDuplicates) {
  ClauseSet cs;
  cs.create_binary_clause(3, 3);
  cs.create_clause({});
  cs.create_ternary_clause(1, -2, 5);
  cs.create_unit_clause(-4);
  ASSERT_EQ(cs.size(), 4u);
  EXPECT_EQ(cs[0], (IntVector{3, 3}));
  EXPECT_TRUE(cs[1].empty());
  EXPECT_EQ(cs[2], (IntVector{1, -2, 5}));
  EXPECT_EQ(cs[3], (IntVector{-4}));
}

TEST(IDManager, HandsOutConsecutiveIdentifiers) {
  IDManager idm(10);
  // Started at 10, the first id handed out is 11.
  for (LINT expect = 11; expect <= 15; ++expect) EXPECT_EQ(idm.new_id(), expect);
  EXPECT_EQ(idm.last(), 15);
}
