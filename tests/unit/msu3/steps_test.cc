// Single steps of MSU3, BinC and PRGBC on hand-made cores: the cost and bound
// steps, the constraint they leave in the hard clauses, identifiers beyond
// 32 bits, the subset-sum step on large weights, the hand-over to a
// supporting solver and the progress lines.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "../msu_cgr/mc_support.hh"
#include "algorithms/ms_binc.hh"
#include "algorithms/ms_bincd.hh"
#include "algorithms/ms_bincd2.hh"
#include "algorithms/ms_prgbcd.hh"
#include "algorithms/ms_prgbcd2.hh"
#include "algorithms/ms_prgbc.hh"
#include "algorithms/ms_msu3.hh"
#include "algorithms/framework/ms_subset_sum.hh"
#include "support/fatal_exit.hh"

namespace {

using Clauses = std::vector<IntVector>;
using mctest::Scenario;

Clauses tail(const ClauseSet& cs, size_t from) { return Clauses(cs.begin() + static_cast<long>(from), cs.end()); }

// MSU3's next cost after a core of the two clauses of weights 3 and 5.
TEST(Msu3Steps, WeightedCostSteps) {
  FakeOracleScope scope;
  const std::pair<LINT, LINT> rows[] = {{0, 3}, {3, 5}, {5, 8}, {8, 9}};
  for (auto [from, to] : rows) {
    Scenario s(2, {{1}, {2}}, {3, 5});
    s.opts.pb_enc = "seqc";
    auto a = s.make<MSU3>();
    a->cost = from;
    a->core = {0, 1};
    ASSERT_TRUE(a->process_unsat_core(true));
    EXPECT_EQ(a->cost, to) << "from " << from;
    EXPECT_EQ(a->lb, to) << "from " << from;
    EXPECT_EQ(a->relax_weights, (IntVector{3, 5}));
  }
}

// Unweighted cores raise the cost by 1; a clause keeps its one relaxation
// variable; after each core exactly one constraint, AtMost(cost) over all
// relaxation variables, stands behind the hard clauses. One common weight
// w bounds the count by cost / w with the cardinality encoding.
TEST(Msu3Steps, ConstraintReplacedAfterEachCore) {
  FakeOracleScope scope;
  struct Row {
    IntVector weights;
    LINT cost, final_cost, card_bound;
  };
  const Row rows[] = {{{1, 1, 1}, 0, 2, 2}, {{4, 4, 4}, 0, 8, 2}, {{4, 4, 4}, 4, 12, 3}};
  for (const Row& row : rows) {
    Scenario s(3, {{1}, {2}, {3}}, row.weights, {{1, 2}});
    auto a = s.make<MSU3>();
    a->cost = row.cost;
    a->core = {0, 1};
    a->process_unsat_core(true);
    a->core = {1, 2};
    const LINT last_id = a->id_mgr.last();
    a->process_unsat_core(true);
    EXPECT_EQ(a->cost, row.final_cost);
    ASSERT_EQ(a->rvars.size(), 3u);
    EXPECT_EQ(a->soft_cls[1].size(), 3u) << "one relaxation variable per clause";
    // The same bound through the cardinality encoding, with the same fresh ids.
    IDManager replay(last_id + 1);
    ClauseSet want;
    a->encode_atmost(replay, want, a->rvars, row.card_bound);
    EXPECT_EQ(want.clauses, a->constraint_set.clauses) << "cardinality bound " << row.card_bound;
    EXPECT_EQ(tail(a->hard_cls, a->nhard), a->constraint_set.clauses);
    EXPECT_EQ(a->hard_cls.size(), 1 + a->constraint_set.size());
  }
}

// BinC: a core of relaxed clauses refutes the probe value; lb becomes the
// next reachable sum minus 1 (weights 3 and 5), or the probe itself.
TEST(Msu3Steps, BinCRefutedProbe) {
  FakeOracleScope scope;
  struct Row {
    IntVector weights;
    LINT probe, lb;
  };
  const Row rows[] = {{{3, 5}, 4, 4}, {{3, 5}, 5, 5}, {{3, 5}, 0, 2}, {{1, 1}, 1, 1}, {{1, 1}, 0, 0}};
  for (const Row& row : rows) {
    Scenario s(2, {{1}, {2}}, row.weights);
    auto a = s.make<BinC>();
    a->core = {0, 1};
    ASSERT_TRUE(a->process_unsat_core(false));
    EXPECT_EQ(a->lb, -1) << "new relaxations leave the bounds";
    EXPECT_FALSE(a->bound_moved);
    a->cost = row.probe;
    a->core = {0, 1};
    ASSERT_TRUE(a->process_unsat_core(false));
    EXPECT_EQ(a->lb, row.lb) << "probe " << row.probe;
    EXPECT_EQ(a->cost, row.probe);
    EXPECT_TRUE(a->bound_moved);
  }
}

// PRGBC's bounds: each refutation moves lb one step on.
TEST(Msu3Steps, PrgbcProgressions) {
  FakeOracleScope scope;
  struct Row {
    bool geom;
    LINT first;
    IntVector bounds;
  };
  const Row rows[] = {
      {false, 0, {0, 1, 2, 3, 4}},
      {true, 0, {0, 2, 4, 8, 16}},
      {false, 5, {5, 10, 15, 20}},
      {true, 5, {5, 6, 8, 12, 20}},
  };
  for (const Row& row : rows) {
    Scenario s(1, {{1}});
    s.opts.prog_geom = row.geom;
    auto a = s.make<PRGBC>();
    a->core = {0};
    a->process_unsat_core(true);  // relaxes the clause
    a->ub = 1000;
    a->lb = a->cost = row.first;
    a->start = row.first == 0 ? 1 : row.first;
    IntVector got{a->lb};
    while (got.size() < row.bounds.size()) {
      a->core = {0};
      a->process_unsat_core(true);
      got.push_back(a->lb);
      EXPECT_EQ(a->prev_lb, got[got.size() - 2]);
    }
    EXPECT_EQ(got, row.bounds) << (row.geom ? "geometric from " : "arithmetic from ") << row.first;
  }
}

// The geometric step never overflows and never passes ub.
TEST(Msu3Steps, PrgbcStepStopsAtUb) {
  FakeOracleScope scope;
  Scenario s(1, {{1}});
  s.opts.prog_geom = true;
  s.opts.prog_base = 1 << 30;
  auto a = s.make<PRGBC>();
  a->core = {0};
  a->process_unsat_core(true);
  a->ub = 50;
  a->start = 1;
  while (a->lb < a->ub) {
    a->core = {0};
    a->process_unsat_core(true);
    EXPECT_GT(a->lb, a->prev_lb);
  }
  EXPECT_EQ(a->lb, 50);
}

TEST(Msu3Steps, PrgbcRejectsProgBaseBelowTwo) {
  FakeOracleScope scope;
  for (int base : {1, 0, -3}) {
    Scenario s(1, {{1}});
    s.opts.prog_geom = true;
    s.opts.prog_base = base;
    EXPECT_TOOL_ABORT(s.make<PRGBC>(), "--prog-base must be at least 2 with --prog-geom");
  }
  Scenario s(1, {{1}});
  s.opts.prog_base = 1;  // arithmetic: the ratio is not used
  EXPECT_NE(s.make<PRGBC>(), nullptr);
}

// Identifiers from 2^31 on keep all 64 bits: a relaxed clause is recognised
// as relaxed and is not relaxed twice.
TEST(Msu3Steps, IdentifiersBeyond32Bits) {
  FakeOracleScope scope;
  const LINT base = (LINT{1} << 31) - 2;
  Scenario s(base, {{1}, {2}});  // blocking base+1, base+2
  auto a = s.make<MSU3>();
  a->core = {0, 1};
  a->relax_unsat_core();
  const LINT r = base + 3;
  EXPECT_EQ(a->rvars, (IntVector{r, r + 1}));
  EXPECT_EQ(a->soft_cls[1], (IntVector{2, base + 2, r + 1}));
  EXPECT_EQ(a->aux_map.at(static_cast<ULINT>(r + 1)), 1u);
  a->core = {0, 1};
  a->relax_unsat_core();
  EXPECT_EQ(a->rvars.size(), 2u);
  EXPECT_EQ(a->soft_cls[0].size(), 3u);
}

// The subset-sum step against enumeration, and on weights near 10^12.
TEST(Msu3Steps, NextSubsetSum) {
  std::mt19937 rng(5);
  for (int round = 0; round < 300; ++round) {
    IntVector w;
    const unsigned n = rng() % 7;
    for (unsigned i = 0; i < n; ++i) w.push_back(1 + static_cast<LINT>(rng() % (round % 2 ? 200 : 6)));
    LINT total = 0;
    for (LINT x : w) total += x;
    const LINT c = static_cast<LINT>(rng() % static_cast<unsigned>(total + 3));
    LINT want = total + 1;
    for (unsigned m = 0; m < (1u << n); ++m) {
      LINT sum = 0;
      for (unsigned i = 0; i < n; ++i) sum += ((m >> i) & 1u) ? w[i] : 0;
      if (sum > c && sum < want) want = sum;
    }
    ASSERT_EQ(next_subset_sum(w, c), want) << "round " << round;
  }
  EXPECT_EQ(next_subset_sum({}, 0), 1);
  EXPECT_EQ(next_subset_sum({0, 0}, 0), 1);
  const LINT t = 1000000000000LL;
  EXPECT_EQ(next_subset_sum({t, t, t}, t), 2 * t);
  EXPECT_EQ(next_subset_sum({t, t + 1}, 2 * t + 1), 2 * t + 2);  // total reached, nothing above
  EXPECT_TOOL_ABORT(next_subset_sum({t, t + 1}, 5),
                    "weights too large for the subset-sum step of this algorithm (more than 268435456 sums to build)");
}

// Bounds over no relaxation variable or over weights of 0 need no clauses.
TEST(Msu3Steps, ConstraintOverNothing) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {1, 1});
  auto a = s.make<MSU3>();
  a->cost = 3;
  a->add_relax_constraint();
  EXPECT_TRUE(a->constraint_set.empty());
  a->rvars = {10, 11};
  a->relax_weights = {0, 0};
  a->add_relax_constraint();
  EXPECT_TRUE(a->constraint_set.empty());
  EXPECT_TRUE(a->hard_cls.empty());
}

// A constraint whose copies are not where they belong erases nothing.
TEST(Msu3Steps, RemoveConstraintNotFound) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {1, 1}, {{1, 2}, {-7, 8}});
  auto a = s.make<MSU3>();
  a->constraint_set.create_clause({-7, 8});  // stands only before nhard
  a->remove_previous_constraint();
  EXPECT_EQ(a->hard_cls.size(), 2u);
  EXPECT_TRUE(a->constraint_set.empty());
  a->hard_cls.create_clause({5, 6});
  a->hard_cls.create_clause({9});
  a->constraint_set.create_clause({5, 6});
  a->constraint_set.create_clause({9});
  a->remove_previous_constraint();
  EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{1, 2}, {-7, 8}}));
}

// Between weight levels the cost reached so far still bounds the relaxed
// clauses: a model of the next level's first call cannot falsify more of
// them, even when the engine prefers the relaxation variables true.
TEST(Msu3Steps, ConstraintKeptBetweenLevels) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}});
  auto a = s.make<MSU3>();
  a->core = {0, 1, 2};
  a->process_unsat_core(true);
  ASSERT_EQ(a->cost, 1);
  a->reset_stratified();
  EXPECT_EQ(a->nhard + a->constraint_set.size(), a->hard_cls.size());
  a->phase_lits = a->rvars;  // prefer every relaxation variable true
  a->reinit_oracle();
  ASSERT_TRUE(a->oracle->call(a->assumps));
  const IntVector m = a->oracle->solver->get_model();
  int falsified = 0;
  for (LINT r : a->rvars) falsified += cgutil::lit_value(m, r) > 0 ? 1 : 0;
  EXPECT_LE(falsified, 1);
}

// Without dynamic hardening global_ub starts at top and is handed on so.
TEST(Msu3Steps, GlobalUbStartsAtTop) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {3, 4});
  auto a = s.make<BinC>();
  LINT u = 0, l = 0, g = 0;
  EXPECT_EQ(a->get_bounds(u, l, g), 8);
  EXPECT_EQ(g, 8);
  EXPECT_EQ(u, 9);
  EXPECT_EQ(l, -1);
}

// The factory builds each name's class, with its kind code and tag.
TEST(Msu3Steps, FactoryNames) {
  struct Row {
    const char* name;
    std::function<bool(MSAlgo*)> is_class;
    int kind;
    const char* tag;
  };
  const Row rows[] = {
      {"msu3", [](MSAlgo* a) { return dynamic_cast<MSU3*>(a) && !dynamic_cast<BinC*>(a); }, 9, " (msu3) "},
      {"binc", [](MSAlgo* a) { return dynamic_cast<BinC*>(a) && !dynamic_cast<PRGBC*>(a); }, 5, " (bin-c) "},
      {"bc", [](MSAlgo* a) { return dynamic_cast<BinC*>(a) && !dynamic_cast<PRGBC*>(a); }, 5, " (bin-c) "},
      {"prgbc", [](MSAlgo* a) { return dynamic_cast<PRGBC*>(a) != nullptr; }, 13, " (prg-bc) "},
      {"binc-d", [](MSAlgo* a) { return dynamic_cast<BinCD*>(a) && !dynamic_cast<BinCD2*>(a); }, 6, " (bin-c-d) "},
      {"bcd", [](MSAlgo* a) { return dynamic_cast<BinCD*>(a) && !dynamic_cast<BinCD2*>(a); }, 6, " (bin-c-d) "},
      {"binc-d-2", [](MSAlgo* a) { return dynamic_cast<BinCD2*>(a) && !dynamic_cast<PRGBCD2*>(a); }, 7, " (bcd2) "},
      {"bcd2", [](MSAlgo* a) { return dynamic_cast<BinCD2*>(a) && !dynamic_cast<PRGBCD2*>(a); }, 7, " (bcd2) "},
      {"prgbcd", [](MSAlgo* a) { return dynamic_cast<PRGBCD*>(a) != nullptr; }, 14, " (prg-bcd) "},
      {"prgbcd2", [](MSAlgo* a) { return dynamic_cast<PRGBCD2*>(a) != nullptr; }, 15, " (prg-bcd2) "},
  };
  FakeOracleScope scope;
  for (const Row& row : rows) {
    Scenario s(1, {{1}});
    s.opts.algorithm = row.name;
    std::unique_ptr<MSAlgo> a(init_oracle(s.hard, s.soft, s.weights, *s.ids, s.opts));
    ASSERT_NE(a, nullptr) << row.name;
    EXPECT_TRUE(row.is_class(a.get())) << row.name;
    EXPECT_EQ(a->alg_kind, row.kind) << row.name;
    EXPECT_EQ(a->tag, row.tag) << row.name;
  }
}

}  // namespace
