// The stratified variant's level bookkeeping: filing items under the level of
// their weight, sorting the levels still to come, setting aside what a core
// makes lighter than the current level and bringing it back, and hardening
// only what is switched on.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "duzedu_support.hh"

namespace {

using duztest::Formula;
using duztest::Solver;

Formula units(IntVector weights) {
  Formula f;
  f.nvars = static_cast<unsigned>(weights.size());
  for (unsigned v = 1; v <= f.nvars; ++v) f.soft.push_back({static_cast<LINT>(v)});
  f.weights = std::move(weights);
  return f;
}

MSUDUZEDUS& strat(Solver& run) { return static_cast<MSUDUZEDUS&>(*run.alg); }

bool contains(const IntVector& v, LINT x) { return std::find(v.begin(), v.end(), x) != v.end(); }

TEST(DuzeduStrat, LevelsFromTheCurrentOneAreSearchedFiledAndSorted) {
  FakeOracleScope scope;
  Solver run(units({1, 1, 1, 1, 1}), Options(), true);
  MSUDUZEDUS& a = strat(run);
  // Level 0 lies behind the current level and is lighter than the rest.
  a.levels = {{1, {0}}, {12, {1}}, {10, {2}}, {5, {3}}, {2, {4}}};
  a.curr_level = 1;
  const ULINT none = 4294967295ULL;
  const std::pair<LINT, ULINT> finds[] = {{12, 1}, {10, 2}, {5, 3}, {2, 4}, {1, none}, {7, none}, {20, none}};
  for (auto [w, at] : finds) EXPECT_EQ(a.find_inactive_weight(w), at) << "weight " << w;

  a.insert_inactive(100, 5);   // joins its level
  a.insert_inactive(-101, 7);  // a new level, last
  a.insert_inactive(102, 1);   // the level of weight 1 is behind: a new one
  EXPECT_EQ(a.levels[3], (WeightLevel{5, {3, 100}}));
  ASSERT_EQ(a.levels.size(), 7u);
  EXPECT_EQ(a.levels[5], (WeightLevel{7, {-101}}));
  EXPECT_EQ(a.levels[6], (WeightLevel{1, {102}}));

  a.update_stratified_weights();
  IntVector order;
  for (const WeightLevel& l : a.levels) order.push_back(l.first);
  EXPECT_EQ(order, (IntVector{1, 12, 10, 7, 5, 2, 1}));
  EXPECT_EQ(a.levels[0], (WeightLevel{1, {0}}));  // not moved
  EXPECT_EQ(a.levels[3], (WeightLevel{7, {-101}}));
  EXPECT_EQ(a.find_inactive_weight(7), 3u);

  a.curr_level = a.levels.size();  // every level on: nothing to search or sort
  EXPECT_EQ(a.find_inactive_weight(12), none);
  a.update_stratified_weights();
  EXPECT_EQ(a.levels[1].first, 12);
}

// A core at level weight 10 with clauses of weights 10 and 12: the rest of
// the heavier clause weighs 2, leaves the calls, is filed under weight 2 and
// comes back when that level is switched on. Only switched-on clauses and
// sum assumptions are hardened.
TEST(DuzeduStrat, LighterRestOfASplitClauseIsSetAsideUntilItsLevel) {
  for (bool level_exists : {true, false}) {
    SCOPED_TRACE(level_exists ? "level of weight 2 exists" : "no level of weight 2");
    FakeOracleScope scope;
    Options o;
    o.verb = 1;
    Solver run(units({10, 12, level_exists ? 2 : 3}), o, true);
    MSUDUZEDUS& a = strat(run);
    const LINT third = level_exists ? 2 : 3;
    a.levels = {{12, {1}}, {10, {0}}, {third, {2}}};
    a.curr_level = 1;
    a.curr_wght = 10;
    a.assumps[2] = a.bvars[2];  // the lightest level is not on yet
    a.core = {0, 1};
    a.core_min = 10;
    a.core_sums.clear();
    ASSERT_TRUE(a.process_unsat_core(true));
    EXPECT_EQ(a.cost, 10);
    EXPECT_EQ(a.wghts[1], 2);
    EXPECT_EQ(a.assumps[1], a.bvars[1]);  // off
    EXPECT_TRUE(a.active[1]);
    EXPECT_FALSE(a.active[0]);
    ASSERT_EQ(a.sum_assumps.size(), 1u);
    ULINT two = 2;
    if (level_exists) {
      ASSERT_EQ(a.levels.size(), 3u);
      EXPECT_EQ(a.levels[2], (WeightLevel{2, {2, 1}}));
    } else {
      ASSERT_EQ(a.levels.size(), 4u);
      EXPECT_EQ(a.levels[3], (WeightLevel{2, {1}}));
      a.curr_level = 2;
      a.update_stratified_weights();
      EXPECT_EQ(a.levels[2], (WeightLevel{3, {2}}));
      two = 3;
    }

    // Hardening at this level leaves the set-aside rest alone.
    const LINT out_assump = a.sum_assumps[0];
    testing::internal::CaptureStdout();
    a.harden_simple();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (msu-olliti) hardened: 1\n");
    EXPECT_TRUE(a.active[1]);
    EXPECT_TRUE(run.has_hard({out_assump}));
    EXPECT_FALSE(run.has_hard({1}));

    ULINT next = 2;
    a.turn_on_clauses(two, next);
    EXPECT_EQ(next, two + 1);
    EXPECT_EQ(a.assumps[1], -a.bvars[1]);
    EXPECT_EQ(a.assumps[2], -a.bvars[2]);
    testing::internal::CaptureStdout();
    a.harden_simple();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "c (msu-olliti) hardened: 3\n");
    EXPECT_FALSE(a.active[1]);
    EXPECT_FALSE(a.active[2]);
  }
}

// A sum output whose assumption weight drops from 15 to 5 at level weight 10
// leaves the sum assumptions and returns when the level of weight 5 is
// switched on, with its weight and bound information intact.
TEST(DuzeduStrat, LighterSumOutputIsSetAsideUntilItsLevel) {
  FakeOracleScope scope;
  Solver run(units({15, 15, 10}), Options(), true);
  MSUDUZEDUS& a = strat(run);
  a.levels = {{15, {0, 1}}, {10, {2}}};
  a.curr_level = 0;
  a.curr_wght = 15;
  a.core = {0, 1};
  a.core_min = 15;
  a.core_sums.clear();
  ASSERT_TRUE(a.process_unsat_core(true));
  ASSERT_EQ(a.sum_assumps.size(), 1u);
  const LINT out = -a.sum_assumps[0];
  ASSERT_EQ(a.sum_wghts[out], 15);
  const MSUDUZEDU::BoundInfo before = a.bound_infos.at(out);

  a.curr_level = 1;
  a.curr_wght = 10;
  a.core = {2};
  a.core_sums = {out};
  a.core_min = 10;
  ASSERT_TRUE(a.process_unsat_core(true));
  EXPECT_EQ(a.cost, 25);
  EXPECT_FALSE(contains(a.sum_assumps, -out));
  EXPECT_EQ(a.sum_wghts.at(out), 5);
  ASSERT_EQ(a.bound_infos.count(out), 1u);
  EXPECT_EQ(a.bound_infos.at(out).sum_id, before.sum_id);
  EXPECT_EQ(a.bound_infos.at(out).out_idx, before.out_idx);
  ASSERT_EQ(a.levels.size(), 3u);
  EXPECT_EQ(a.levels[2], (WeightLevel{5, {-out}}));

  ULINT next = 2;
  a.turn_on_clauses(2, next);
  EXPECT_TRUE(contains(a.sum_assumps, -out));
  EXPECT_EQ(a.sum_wghts.at(out), 5);
}

}  // namespace
