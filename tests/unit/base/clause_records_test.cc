/*
 * Tests of the clause-record layer: weight capping and counting in BasicClauseSet, content lookup
 * and numbering in ClauseRegistry, variable renaming in ClauseSetUtils, and the log names and log
 * file. The registry test reads the global clause id counter, and the logging test changes
 * process-wide names, verbosity and stream.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "clset/basic_clause_set.hh"
#include "clset/cl_id_manager.hh"
#include "clset/cl_registry.hh"
#include "clset/clset_utils.hh"
#include "clset/logger.hh"
#include "clset/runtime_msgs.hh"

namespace {

// One row: the weight passed in, the weight the clause then stores, and the counter values
// expected.
struct WeightCase {
  LINT w;
  LINT weight;  // stored weight
  ULINT hard, unit, other;
};

TEST(BasicClauseSet, SetClWeightCapsAtTopAndCountsByGivenWeight) {
  // With top weight 10, a weight of 15 is stored as 10 but counted as other, so the count follows
  // the given weight.
  const WeightCase cases[] = {
      {15, 10, 0, 0, 1},  // above top: capped, counted as other
      {10, 10, 1, 0, 0},  // the top weight: hard
      {1, 1, 0, 1, 0},
      {7, 7, 0, 0, 1},
      {-2, -2, 0, 0, 1},
  };
  for (const WeightCase& c : cases) {
    BasicClauseSet set;
    set.top_weight = 10;
    BasicClause cl({1, 2}, 1);
    set.set_cl_weight(&cl, c.w);
    EXPECT_EQ(cl.get_weight(), c.weight) << c.w;
    EXPECT_EQ(set.num_hard, c.hard) << c.w;
    EXPECT_EQ(set.num_unit_weight, c.unit) << c.w;
    EXPECT_EQ(set.num_other, c.other) << c.w;
    EXPECT_EQ(set.num_total, 1u) << c.w;
  }
}

TEST(ClauseRegistry, FindsClausesByContentAndNumbersNewOnes) {
  ASSERT_NE(ClauseRegistry::clreg_instance, nullptr);  // exists before main
  ClauseRegistry reg;
  LINT first = ClauseIdManager::instance()->next_id;
  BasicClause* a = reg.find_or_create({-3, 1});
  BasicClause* b = reg.find_or_create({1, 2});
  EXPECT_EQ(reg.find_or_create(IntVector{-3, 1}), a);
  EXPECT_EQ(reg.lookup({1, -3}), nullptr);  // order matters: creators sort first
  EXPECT_EQ(a->get_id(), first);
  EXPECT_EQ(b->get_id(), first + 1);
  EXPECT_EQ(a->get_weight(), 0);
  EXPECT_EQ(a->get_grp_id(), -1);
  EXPECT_EQ(reg.holders(a), 0);
  reg.incr_holders(a);
  EXPECT_EQ(reg.holders(a), 1);
  {
    // A set releases its indexes but not the clauses.
    BasicClauseSet set;
    set.registry = &reg;
    set.clauses.insert(a);
    // The vector is left to the set's destructor; a and b outlive the set and are deleted by the
    // test.
    set.grouped[5] = new BasicClauseVector{a, b};
  }
  EXPECT_EQ(a->cl_lits(), (IntVector{-3, 1}));
  delete a;
  delete b;
}

TEST(ClauseSetUtils, MapsFreshIdsSkippingExcludedAndUnmaps) {
  Clause32 c1{1, -2}, c2{-2, 3, 4};
  Clause32List cls{&c1, &c2};
  IDManager ids(100);
  VarMap vmap{{4, 7}};
  // With 3 in the second set and 4 already mapped to 7, only 1 and 2 get fresh ids from the
  // manager started at 100.
  ClauseSetUtils::map_var_ids(cls, ids, VarSet{}, VarSet{3}, vmap);
  EXPECT_EQ(vmap, (VarMap{{1, 101}, {2, 102}, {4, 7}}));
  // With 2 in the first set, false keeps only 2's entry; true then clears the map.
  ClauseSetUtils::unmap_var_ids(cls, ids, VarSet{2}, VarSet{}, vmap, false);
  EXPECT_EQ(vmap, (VarMap{{2, 102}}));
  ClauseSetUtils::unmap_var_ids(cls, ids, VarSet{2}, VarSet{}, vmap, true);
  EXPECT_TRUE(vmap.empty());
  // The four-argument call ends the process with status 2.
  EXPECT_EXIT(ClauseSetUtils::map_var_ids(cls, ids, VarSet{}, vmap), ::testing::ExitedWithCode(2), "");
}

TEST(Logging, NamesAndLogStream) {
  EXPECT_EQ(XRT::get_stname(), "");
  LogUtils::set_tool_log_names("tool", "sub");
  EXPECT_EQ(XRT::get_tname(), "tool");
  EXPECT_EQ(XRT::get_stname(), "sub");
  XRT::set_stname(std::string("other"));
  EXPECT_EQ(XRT::get_stname(), "other");

  EXPECT_EQ(LogUtils::get_log_verbosity(), 1);
  LogUtils::set_log_verbosity(4);
  EXPECT_EQ(LogUtils::get_log_verbosity(), 4);

  LogUtils::log_cleanup();  // no stream yet: nothing happens
  std::string path = ::testing::TempDir() + "tv_log_test.txt";
  LogUtils::set_log_fname(path.c_str());
  ASSERT_NE(Logger::logf, nullptr);
  *Logger::logf << "line\n";
  LogUtils::log_cleanup();
  EXPECT_EQ(Logger::logf, nullptr);
  // A repeated cleanup after the stream is gone must do nothing.
  LogUtils::log_cleanup();
  std::ifstream in(path);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(text, "line\n");
  std::remove(path.c_str());
}

}  // namespace
