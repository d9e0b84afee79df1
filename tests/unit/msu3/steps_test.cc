// Single steps of MSU3, BinC and PRGBC on hand-made cores: the cost and bound
// steps, the constraint they leave in the hard clauses, identifiers beyond
// 32 bits, the subset-sum step on large weights, the hand-over to a
// supporting solver and the progress lines.
#include <gtest/gtest.h>

#include <algorithm>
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
  // Sums far beyond a bit table's reach: built as a list of the sums.
  EXPECT_EQ(next_subset_sum({t, t + 1}, 5), t);
  const LINT big = LINT{1} << 40;
  EXPECT_EQ(next_subset_sum({10, big}, 0), 10);
  EXPECT_EQ(next_subset_sum({10, big}, 10), big);
  EXPECT_EQ(next_subset_sum({10, big}, big), big + 10);
  EXPECT_EQ(next_subset_sum({10, big}, big + 10), big + 11);
}

// Both ways of building the sums give the same step, and the step agrees
// with enumeration on weights that mix small ones with ones near 2^40 and
// on weights that make many distinct sums.
TEST(Msu3Steps, NextSubsetSumMixedWeights) {
  const LINT big = LINT{1} << 40;
  struct Row {
    IntVector w;
    LINT c, want;
  };
  const Row rows[] = {
      {{3, 5}, 0, 3},         {{3, 5}, 3, 5},          {{3, 5}, 5, 8},           {{3, 5}, 8, 9},
      {{0, -4, 3, 5}, 4, 5},  {{7, 7, 7}, 13, 14},     {{1, big}, 1, big},       {{1, big}, big, big + 1},
      {{2, big, big + 1}, 2, big},                     {{2, big, big + 1}, big + 3, 2 * big + 1},
      {{20, 19, big - 3}, 39, big - 3},                {{20, 19, big - 3}, big + 36, big + 36 + 1},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(next_subset_sum(r.w, r.c), r.want) << "c " << r.c;
    LINT total = 0;
    for (LINT w : r.w) total += w > 0 ? w : 0;
    EXPECT_EQ(next_subset_sum_list(r.w, r.c, total), r.want) << "list, c " << r.c;
    if (total < (LINT{1} << 20)) {
      EXPECT_EQ(next_subset_sum_bits(r.w, r.c, total), r.want) << "bits, c " << r.c;
    }
  }
  std::mt19937_64 rng(40);
  for (int round = 0; round < 400; ++round) {
    IntVector w;
    const unsigned n = 1 + static_cast<unsigned>(rng() % 10);
    for (unsigned i = 0; i < n; ++i) {
      const bool large = round % 3 != 0 && rng() % 3 == 0;
      w.push_back(large ? big - 50 + static_cast<LINT>(rng() % 100) : 1 + static_cast<LINT>(rng() % 20));
    }
    std::vector<LINT> sums;
    for (unsigned m = 0; m < (1u << n); ++m) {
      LINT sum = 0;
      for (unsigned i = 0; i < n; ++i) sum += ((m >> i) & 1u) ? w[i] : 0;
      sums.push_back(sum);
    }
    std::sort(sums.begin(), sums.end());
    const LINT total = sums.back();
    // Costs just below, at and above reachable sums, and beyond the total.
    for (int pick = 0; pick < 6; ++pick) {
      const LINT c = pick == 5 ? total : sums[rng() % sums.size()] + static_cast<LINT>(rng() % 3) - 1;
      const auto above = std::upper_bound(sums.begin(), sums.end(), c);
      const LINT want = c < 0 ? 0 : above == sums.end() ? total + 1 : *above;
      ASSERT_EQ(next_subset_sum(w, c), want) << "round " << round << " c " << c;
      if (c >= 0) {
        ASSERT_EQ(next_subset_sum_list(w, c, total), want) << "list, round " << round;
        if (total < (LINT{1} << 20)) {
          ASSERT_EQ(next_subset_sum_bits(w, c, total), want) << "bits, round " << round;
        }
      }
    }
  }
}

// BinC's hardening between weight levels: the weight of the later levels is
// added to ub without --calc-bounds, and when it is below curr_wght every
// switched-on clause heavier than it goes to the hard clauses as it stands.
TEST(Msu3Steps, BinCHardenClauses) {
  FakeOracleScope scope;
  struct Row {
    bool calc_bounds;
    LINT curr_wght;
    LINT ub;
    std::vector<bool> active;
    const char* out;
  };
  // Weights 9, 2, 1: the levels after the first weigh 3.
  const Row rows[] = {
      {false, 9, 10 + 3, {false, true, true}, "c (bin-c) clauses hardened: 1\n"},
      {true, 9, 10, {false, true, true}, "c (bin-c) clauses hardened: 1\n"},
      {false, 3, 10 + 3, {true, true, true}, ""},
  };
  for (const Row& row : rows) {
    Scenario s(3, {{1}, {2}, {3}}, {9, 2, 1}, {{1, 2}});
    s.opts.verb = 1;
    s.opts.calc_bounds = row.calc_bounds;
    auto a = s.make<BinC>();
    a->mk_stratified_weights();
    a->curr_wght = row.curr_wght;
    a->ub = 10;
    const IntVector first = a->soft_cls[0];
    ULINT level = 0, next = 1;
    testing::internal::CaptureStdout();
    a->harden_clauses(level, next, a->assumps.size());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), row.out) << row.curr_wght;
    EXPECT_EQ(a->ub, row.ub);
    EXPECT_EQ(a->active, row.active);
    if (!row.active[0]) {
      // The clause as it stands, blocking variable included, and no unit.
      EXPECT_EQ(tail(a->hard_cls, 1), (Clauses{first}));
      EXPECT_EQ(first.size(), 2u);
    } else {
      EXPECT_EQ(a->hard_cls.size(), 1u);
    }
  }
}

// PRGBC ending at its first bound counts no SAT call (the probe of the hard
// clauses at construction counts its own).
TEST(Msu3Steps, PrgbcFirstBoundCountsNoCall) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {3}, {-2}}, {2, 1, 4}, {{1, 2}});
  auto a = s.make<PRGBC>();
  const ULINT sat = a->sat_calls, unsat = a->unsat_calls;
  testing::internal::CaptureStdout();
  const bool ok = a->solve();
  testing::internal::GetCapturedStdout();
  EXPECT_TRUE(ok);
  EXPECT_EQ(a->cost, 0);
  EXPECT_EQ(a->sat_calls, sat);
  EXPECT_EQ(a->unsat_calls, unsat);
}

// BinC's open progress line is ended before an error line.
TEST(Msu3StepsDeath, BinCProgressLineEndsBeforeAnError) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}}, {3, 5});
  s.opts.verb = 1;
  auto a = s.make<BinC>();
  a->core = {0, 1};
  ASSERT_TRUE(a->process_unsat_core(false));
  a->pb_code = 99;  // the weighted constraint of the step ends the run
  EXPECT_EXIT(
      {
        std::fflush(stdout);
        dup2(2, 1);
        a->solve_loop(true);
      },
      ::testing::ExitedWithCode(5),
      "c \\(bin-c\\) curr cost: [0-9]+; interval: \\[-1, [0-9]+\\];\nERROR: Unimplemented CNF PB encoding option\n");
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
