// Behaviour of the OLL algorithms with whole sums on hand-made cores and
// formulas: what one core does to the clauses, sums and assumptions of each
// class, the progress lines, where the clauses go, and the cap on the
// outputs of MSUOLLIK's sums.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "oll_support.hh"

namespace {

using olltest::Formula;
using olltest::Kind;
using olltest::kKinds;
using olltest::Solver;

bool incremental(Kind k) { return k == olltest::OLLI || k == olltest::OLLIK; }

// Where a class keeps the clauses it makes: the hard set (MSUOLL, MSUOLL2)
// or its own list that the oracle gets (MSUOLLI, MSUOLLIK).
const ClauseSet& made(Solver& s, Kind k) {
  if (incremental(k)) return static_cast<MSUOLLI*>(s.alg.get())->own_clauses;
  return s.hard;
}

bool holds(const ClauseSet& set, const IntVector& cl) {
  return std::find(set.clauses.begin(), set.clauses.end(), cl) != set.clauses.end();
}

Formula units(unsigned n) {
  Formula f;
  f.nvars = n;
  for (unsigned v = 1; v <= n; ++v) {
    f.soft.push_back({static_cast<LINT>(v)});
    f.weights.push_back(1);
  }
  return f;
}

Options quiet() {
  Options o;
  o.no_rub = true;
  return o;
}

// Relaxes the soft clauses `idx` as one core of minimum weight `min`.
void take_core(Solver& s, CoreIndices idx, LINT min, IntVector sums = {}) {
  s.alg->core = std::move(idx);
  s.alg->core_sums = std::move(sums);
  s.alg->core_min = min;
  ASSERT_TRUE(s.alg->process_unsat_core(true));
}

TEST(OllCore, UnitCoreHardensTheClause) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 3;
  f.soft = {{1, 2}, {3}};
  f.weights = {4, 1};
  for (Kind k : kKinds) {
    SCOPED_TRACE(olltest::kind_name(k));
    Solver s(k, f, quiet());
    const LINT b = s.alg->bvars[0];
    take_core(s, {0}, 4);
    EXPECT_EQ(s.alg->cost, 4);
    EXPECT_EQ(s.alg->n_sums, 0u);
    EXPECT_TRUE(s.alg->sum_lits.empty());
    EXPECT_FALSE(s.alg->active[0]);
    // The clause's own literals become false; its blocking variable true in
    // the oracle of the incremental classes, false (and never assumed
    // otherwise) in the hard set of the others.
    const ClauseSet& c = made(s, k);
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0], IntVector{-1});
    EXPECT_EQ(c[1], IntVector{-2});
    EXPECT_EQ(c[2], IntVector{incremental(k) ? b : -b});
    if (incremental(k)) {
      EXPECT_TRUE(s.hard.empty());
    }
  }
}

TEST(OllCore, WeightedCoreSplitsTheHeavierClause) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 1;
  f.soft = {{1}, {-1}};
  f.weights = {3, 5};
  for (Kind k : kKinds) {
    SCOPED_TRACE(olltest::kind_name(k));
    Solver s(k, f, quiet());
    MSUOLLBase& a = *s.alg;
    const LINT b0 = a.bvars[0];
    take_core(s, {0, 1}, 3);
    EXPECT_EQ(a.cost, 3);
    EXPECT_EQ((IntVector{a.wghts[0], a.wghts[1]}), (IntVector{3, 2}));
    EXPECT_FALSE(a.active[0]);
    EXPECT_TRUE(a.active[1]);
    ASSERT_EQ(a.sum_lits.size(), 2u);
    const LINT r0 = a.sum_lits[0], r1 = a.sum_lits[1];
    // The heavier clause stays with its blocking variable; a copy with a
    // fresh variable joins the sum.
    EXPECT_EQ(a.soft_cls[1], (IntVector{-1, a.bvars[1]}));
    EXPECT_TRUE(holds(made(s, k), {-1, r1}));
    if (incremental(k)) {
      EXPECT_EQ(r0, b0);  // the lighter clause joins with its own variable
    } else {
      EXPECT_TRUE(holds(s.hard, {1, r0}));
      EXPECT_TRUE(holds(s.hard, {-b0}));
    }
    ASSERT_EQ(a.n_sums, 1u);
    ASSERT_EQ(a.sum_outputs[1].size(), 2u);
    const LINT o1 = a.sum_outputs[1][1];
    if (k == olltest::OLL2) {
      // The assumption on output 1 is a soft clause (-o1, b) of weight 3.
      ASSERT_EQ(a.soft_cls.size(), 3u);
      EXPECT_EQ(a.soft_cls[2], (IntVector{-o1, a.bvars[2]}));
      EXPECT_EQ(a.wghts[2], 3);
      EXPECT_EQ(a.assumps[2], -a.bvars[2]);
      EXPECT_TRUE(a.sum_assumps.empty());
    } else {
      EXPECT_EQ(a.sum_assumps, IntVector{-o1});
      EXPECT_EQ(a.sum_wghts[o1], 3);
    }
  }
}

// A sum over three inputs: the sorter is padded to four inputs by a fresh
// variable forced false, the totalizer is not; the sum keeps three outputs.
TEST(OllCore, ThreeInputsPaddedToFour) {
  FakeOracleScope scope;
  struct Case {
    Kind kind;
    const char* enc;
    bool padded;
  };
  const Case cases[] = {
      {olltest::OLL, "kmtot", true},   {olltest::OLL, "tot", false},  {olltest::OLL2, "kmtot", true},
      {olltest::OLL2, "tot", true},    {olltest::OLLI, "kmtot", true}, {olltest::OLLI, "tot", false},
      {olltest::OLLIK, "kmtot", true}, {olltest::OLLIK, "tot", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(olltest::kind_name(c.kind)) + " " + c.enc);
    Options o = quiet();
    o.card_enc = c.enc;
    Solver s(c.kind, units(3), o);
    const LINT before = s.ids.last();
    take_core(s, {0, 1, 2}, 1);
    ASSERT_EQ(s.alg->sum_outputs[1].size(), 3u);
    // The padding variable is the first fresh variable after the inputs.
    LINT top_input = 0;
    for (LINT l : s.alg->sum_lits) top_input = std::max(top_input, l);
    const LINT z = std::max(top_input, before) + 1;
    EXPECT_EQ(holds(made(s, c.kind), {-z}), c.padded);
  }
}

// A core holding the assumed outputs k and k+1 of one sum, in either order:
// output k loses its assumption, k+1 keeps one of the core's weight, k+2
// gets one, and both outputs are the inputs of the next sum.
TEST(OllCore, AdjacentOutputsOfOneSum) {
  FakeOracleScope scope;
  for (Kind k : {olltest::OLL, olltest::OLLI, olltest::OLLIK}) {
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(olltest::kind_name(k)) + (reversed ? " k+1 first" : " k first"));
      Solver s(k, units(4), quiet());
      MSUOLLBase& a = *s.alg;
      take_core(s, {0, 1, 2, 3}, 1);
      const IntVector out = a.sum_outputs[1];
      ASSERT_EQ(out.size(), 4u);
      a.sum_assumps.push_back(-out[2]);
      a.sum_wghts[out[2]] = 1;
      a.bound_infos[out[2]] = MSUOLLBase::BoundInfo{1, 2, 0};
      const IntVector core = reversed ? IntVector{out[2], out[1]} : IntVector{out[1], out[2]};
      take_core(s, {}, 1, core);
      EXPECT_EQ(a.cost, 2);
      EXPECT_EQ(a.sum_lits, core);
      ASSERT_EQ(a.n_sums, 2u);
      EXPECT_EQ(a.sum_assumps, (IntVector{-out[2], -out[3], -a.sum_outputs[2][1]}));
      EXPECT_EQ(a.sum_wghts[out[2]], 1);
      EXPECT_EQ(a.sum_wghts[out[3]], 1);
      EXPECT_EQ(a.bound_infos.count(out[1]), 0u);
      EXPECT_EQ(a.sum_wghts.count(out[1]), 0u);
    }
  }
}

// MSUOLL2: the same core as sum clauses. In the order k, k+1 the clause of
// k+1 keeps its weight; in the order k+1, k it is switched off and output
// k+1 gets a new clause.
TEST(OllCore, AdjacentSumClausesOfOll2) {
  FakeOracleScope scope;
  for (bool reversed : {false, true}) {
    SCOPED_TRACE(reversed ? "k+1 first" : "k first");
    Solver s(olltest::OLL2, units(4), quiet());
    auto& a = static_cast<MSUOLL2&>(*s.alg);
    take_core(s, {0, 1, 2, 3}, 1);
    const IntVector out = a.sum_outputs[1];
    // The clause of output 1 is soft clause 4; make the one of output 2 (5).
    const LINT b = s.ids.new_id();
    a.soft_cls.create_clause({-out[2], b});
    a.wghts.push_back(1);
    a.bvars.push_back(b);
    a.active.push_back(true);
    a.assumps.push_back(-b);
    a.ind2cl_map[static_cast<ULINT>(b)] = 5;
    a.bound_infos[out[2]] = MSUOLLBase::BoundInfo{1, 2, 5};
    a.sum_cls.insert(5);
    take_core(s, reversed ? CoreIndices{5, 4} : CoreIndices{4, 5}, 1);
    EXPECT_EQ(a.sum_lits, reversed ? (IntVector{out[2], out[1]}) : (IntVector{out[1], out[2]}));
    EXPECT_FALSE(a.active[4]);
    EXPECT_TRUE(s.has_hard({a.assumps[4]}));
    // Clause 6 holds output 3 with weight 1 in both orders.
    ASSERT_GE(a.soft_cls.size(), 7u);
    EXPECT_EQ(a.soft_cls[6][0], -out[3]);
    EXPECT_EQ(a.wghts[6], 1);
    if (!reversed) {
      EXPECT_TRUE(a.active[5]);
      EXPECT_EQ(a.wghts[5], 1);
      EXPECT_EQ(a.bound_infos[out[2]].cl_idx, 5u);
    } else {
      EXPECT_FALSE(a.active[5]);
      EXPECT_EQ(a.soft_cls[7][0], -out[2]);  // output 2 again, in a new clause
      EXPECT_EQ(a.wghts[7], 1);
      EXPECT_EQ(a.bound_infos[out[2]].cl_idx, 7u);
    }
    // The new sum's own clause comes last.
    EXPECT_EQ(a.soft_cls[a.soft_cls.size() - 1][0], -a.sum_outputs[2][1]);
  }
}

// A core of one assumed output: no new sum, the cost grows; at the last
// output of a sum no further assumption is made.
TEST(OllCore, SingleOutputCore) {
  FakeOracleScope scope;
  for (Kind k : kKinds) {
    SCOPED_TRACE(olltest::kind_name(k));
    {
      Solver s(k, units(3), quiet());
      MSUOLLBase& a = *s.alg;
      take_core(s, {0, 1, 2}, 1);
      const IntVector out = a.sum_outputs[1];
      if (k == olltest::OLL2) take_core(s, {3}, 1);
      else take_core(s, {}, 1, {out[1]});
      EXPECT_EQ(a.cost, 2);
      EXPECT_EQ(a.n_sums, 1u);
      EXPECT_EQ(a.sum_lits, IntVector{out[1]});
      if (k == olltest::OLL2) {
        EXPECT_FALSE(a.active[3]);
        ASSERT_EQ(a.soft_cls.size(), 5u);
        EXPECT_EQ(a.soft_cls[4][0], -out[2]);
      } else {
        EXPECT_EQ(a.sum_assumps, IntVector{-out[2]});
      }
    }
    {
      Solver s(k, units(2), quiet());
      MSUOLLBase& a = *s.alg;
      take_core(s, {0, 1}, 1);
      const LINT last = a.sum_outputs[1][1];
      if (k == olltest::OLL2) take_core(s, {2}, 1);
      else take_core(s, {}, 1, {last});
      EXPECT_EQ(a.cost, 2);
      EXPECT_TRUE(a.sum_assumps.empty());
      EXPECT_TRUE(a.bound_infos.empty());
      EXPECT_EQ(a.soft_cls.size(), k == olltest::OLL2 ? 3u : 2u);
    }
  }
}

Formula both_polarities() {
  Formula f;
  f.nvars = 2;
  f.soft = {{1}, {-1}, {2}, {-2}};
  f.weights = {1, 1, 1, 1};
  return f;
}

TEST(OllLines, ProgressAndRealCostLines) {
  FakeOracleScope scope;
  const std::string max = "9223372036854775807";
  struct Case {
    Kind kind;
    int verb;
    std::string out;
  };
  const Case cases[] = {
      {olltest::OLL, 1,
       "c (msu-oll) n cores:1; n sums:1; curr cost:1; core sz: 2 core min:1\n"
       "c (msu-oll) n cores:2; n sums:2; curr cost:2; core sz: 2 core min:1\n"
       "c o 2 (real one)\n"},
      {olltest::OLL2, 1,
       "c (msu-oll2) n cores:1; n sums:1; curr cost:1; core sz:2 core min:1\n"
       "c (msu-oll2) n cores:2; n sums:2; curr cost:2; core sz:2 core min:1\n"
       "c o 2 (real one)\n"},
      {olltest::OLLI, 1,
       "\n"
       "c (msu-olli) n cores: 1; n sums: 1; curr cost: 1; core sz: 2; core min: 1\n"
       "c (msu-olli) n cores: 2; n sums: 2; curr cost: 2; core sz: 2; core min: 1\n"},
      {olltest::OLLIK, 1,
       "\n"
       "c hTop:2(u:" + max + ",l:1,m:1) maxRHS:2\n"
       "c (msu-ollik) n cores: 1; n sums: 1; curr cost: 1; core sz: 2; core min: 1\n"
       "c hTop:2(u:" + max + ",l:2,m:1) maxRHS:2\n"
       "c (msu-ollik) n cores: 2; n sums: 2; curr cost: 2; core sz: 2; core min: 1\n"},
      {olltest::OLL, 0, ""},
      {olltest::OLL2, 0, ""},
      {olltest::OLLI, 0, "\n"},  // the empty line comes whatever the verbosity
      {olltest::OLLIK, 0, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(olltest::kind_name(c.kind)) + " verb " + std::to_string(c.verb));
    Options o;
    o.verb = c.verb;
    olltest::RunResult r = olltest::run(c.kind, both_polarities(), o);
    ASSERT_TRUE(r.optimum);
    EXPECT_EQ(r.cost, 2);
    EXPECT_EQ(r.out, c.out);
  }
}

// Complete multilevel solving hardens every level before the next one.
TEST(OllLines, HardenedLineBetweenLevels) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 1;
  f.soft = {{1}, {-1}};
  f.weights = {10, 1};
  for (Kind k : kKinds) {
    SCOPED_TRACE(olltest::kind_name(k));
    Options o;
    o.verb = 1;
    o.complete_bmo = true;
    olltest::RunResult r = olltest::run(k, f, o);
    ASSERT_TRUE(r.optimum);
    EXPECT_EQ(r.cost, 1);
    Solver probe(k, f, quiet());
    EXPECT_NE(r.out.find("c" + probe.alg->tag + "hardened: 1\n"), std::string::npos) << r.out;
  }
}

// Counts the oracles built while alive.
class CountingScope {
 public:
  CountingScope() { SATSolverLLFactory::builder_override = &CountingScope::build; }
  ~CountingScope() { SATSolverLLFactory::builder_override = nullptr; }
  static SATSolverLowLevelWrapper* build(IDManager& idm, SATSolverConfig&) {
    ++built;
    return new FakeOracle(idm);
  }
  static inline int built = 0;
};

// MSUOLL and MSUOLL2 rebuild the oracle after every core and keep their
// clauses in the hard set; MSUOLLI and MSUOLLIK keep one oracle and leave
// the hard set alone.
TEST(OllOracle, WhereTheClausesGo) {
  CountingScope scope;
  Formula f = both_polarities();
  f.hard = {{1, 2}};
  for (Kind k : kKinds) {
    SCOPED_TRACE(olltest::kind_name(k));
    Solver s(k, f, quiet());
    CountingScope::built = 0;
    ASSERT_TRUE(s.solve());
    EXPECT_EQ(s.alg->cost, 2);
    EXPECT_EQ(s.alg->unsat_calls, 2u);
    EXPECT_EQ(CountingScope::built, incremental(k) ? 0 : 2);
    if (incremental(k)) EXPECT_EQ(s.hard.size(), 1u);
    else EXPECT_GT(s.hard.size(), 10u);
  }
}

// Stratified solving hardens clauses between the levels; the incremental
// classes, which never load the hard set, must get them in their oracle.
TEST(OllOracle, ClausesHardenedBetweenLevelsBind) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 5;
  f.soft = {{-5, 1}, {-3, -1, 4}, {-2, 5, 1}, {-1, 5, 4}, {1}, {-1, 2}, {3, 4}, {-3, 2}, {1, 3}};
  f.weights = {5, 1, 7, 8, 8, 4, 2, 5, 9};
  for (Kind k : kKinds) {
    Options o;
    o.stratified = true;
    o.verb = 1;
    olltest::RunResult r = olltest::run(k, f, o);
    duztest::check_run(f, 0, r, olltest::kind_name(k));
    if (k != olltest::OLL2) {
      EXPECT_NE(r.out.find("hardened: "), std::string::npos) << olltest::kind_name(k);
    }
  }
}

// Bounds at every stratification level: the upper bound must count what
// earlier levels relaxed, and the bound search's model, found without the
// sums' assumptions, ends a level only when it costs no more than the lower
// bound.
TEST(OllOracle, BoundsBetweenLevels) {
  FakeOracleScope scope;
  Formula a;
  a.nvars = 5;
  a.soft = {{-2}, {5}, {4}, {-5, -4, -3}, {2}, {-5}, {4, -3, 2}, {-3, -2}, {-3, -1}};
  a.weights = {1, 2, 6, 4, 3, 8, 8, 4, 1};
  Formula b;
  b.nvars = 6;
  b.hard = {{-3}, {-6, 3, 5}, {2, -4}, {-2, -6, 1}};
  b.soft = {{-2}, {5}, {-4, -6, 5}, {-5, 4, -2}, {6}, {-6, 1}, {-1}, {-3}, {2}, {6, 2, -1}};
  b.weights = {3, 3, 5, 10, 8, 6, 12, 11, 7, 10};
  for (Kind k : kKinds) {
    Options o;
    o.stratified = true;
    o.strat_divty = 1000.0f;
    o.calc_bounds = true;
    o.trim = 1;
    duztest::check_run(a, 3, olltest::run(k, a, o), std::string(olltest::kind_name(k)) + " a");
    duztest::check_run(b, 11, olltest::run(k, b, o), std::string(olltest::kind_name(k)) + " b");
  }
}

// With --non-incr the base rebuilds the oracle from the hard set and the
// active soft clauses; the incremental classes' sums and relaxed clauses
// must come back with it.
TEST(OllOracle, RebuiltOracleKeepsTheSums) {
  FakeOracleScope scope;
  Formula f;
  f.nvars = 3;
  f.hard = {{-1, -2}, {-1, -3}, {-2, -3}};
  f.soft = {{1}, {2}, {3}};
  f.weights = {1, 1, 1};
  for (Kind k : kKinds) {
    for (bool minimise : {false, true}) {
      Options o;
      o.non_incr = true;
      o.trim = 1;
      if (minimise) o.minz_mncl = 3;
      duztest::check_run(f, 2, olltest::run(k, f, o), std::string(olltest::kind_name(k)) + (minimise ? " minz" : ""));
    }
  }
}

// MSUOLLI's upper bound counts the active soft clauses that the model
// falsifies with their blocking variable true; a relaxed clause (whose
// blocking variable is an input of a sum) does not count.
TEST(OllOracle, UpperBoundOfTheIncrementalClasses) {
  FakeOracleScope scope;
  Formula f = units(3);
  f.weights = {1, 2, 4};
  for (Kind k : {olltest::OLLI, olltest::OLLIK}) {
    Solver s(k, f, quiet());
    MSUOLLBase& a = *s.alg;
    auto* fake = static_cast<FakeOracle*>(a.oracle->solver);
    fake->model.assign(static_cast<size_t>(a.bvars[2]) + 1, -1);
    fake->model[static_cast<size_t>(a.bvars[0])] = 1;
    fake->model[static_cast<size_t>(a.bvars[1])] = 1;
    EXPECT_EQ(a.compute_ub(), 3);
    a.active[1] = false;
    EXPECT_EQ(a.compute_ub(), 1);
    EXPECT_EQ(a.solution, fake->model);
  }
  Formula none;
  none.nvars = 1;
  none.hard = {{1}};
  Solver s(olltest::OLLI, none, quiet());
  EXPECT_EQ(s.alg->compute_ub(), 0);
}

TEST(OllikCap, HTopAndOutputsKept) {
  struct Case {
    LINT core_min, cost, ub;
    ULINT n, htop;
    unsigned rhs;
  };
  const Case cases[] = {
      {1, 8, 10, 5, 3, 3},                 // within the bound
      {1, 8, 10, 2, 3, 2},                 // two inputs: two outputs
      {1, 0, 100, 5, 101, 5},              // quotient above n: every output
      {1, 10, 10, 5, 1, 2},                // bound reached: output 1 still kept
      {3, 20, 10, 5, 5, 5},                // upper bound below the cost: unusable
      {1, 0, kMaxLINT, 6, 6, 6},           // no upper bound
      {1, 0, kMaxLINT - 1, 6, static_cast<ULINT>(kMaxLINT), 6},  // no overflow
      {4, 4, 13, 8, 3, 3},                 // (4 - 4 + 13) / 4
  };
  for (const Case& c : cases) {
    const ULINT h = MSUOLLIK::h_top(c.core_min, c.cost, c.ub, c.n);
    EXPECT_EQ(h, c.htop) << c.core_min << " " << c.cost << " " << c.ub;
    EXPECT_EQ(MSUOLLIK::max_rhs(h, c.n), c.rhs) << c.core_min << " " << c.cost << " " << c.ub;
  }
}

// cost 8 after the core, upper bound 10, weight 1: hTop 3; five inputs give
// a network over eight (three copies of one fresh variable forced false)
// and a sum of three outputs.
TEST(OllikCap, CappedSum) {
  FakeOracleScope scope;
  Options o = quiet();
  o.verb = 1;
  Solver s(olltest::OLLIK, units(5), o);
  MSUOLLBase& a = *s.alg;
  a.cost = 7;
  a.ub = 10;
  const LINT before = s.ids.last();
  testing::internal::CaptureStdout();
  take_core(s, {0, 1, 2, 3, 4}, 1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "c hTop:3(u:10,l:8,m:1) maxRHS:3\n");
  EXPECT_EQ(a.sum_outputs[1].size(), 3u);
  EXPECT_TRUE(holds(made(s, olltest::OLLIK), {-(before + 1)}));
  EXPECT_EQ(a.sum_assumps, IntVector{-a.sum_outputs[1][1]});
}

// Disjoint cores of the bound search print a progress line in MSUOLLIK only.
TEST(OllikCap, DisjointCoreLines) {
  FakeOracleScope scope;
  for (Kind k : {olltest::OLLI, olltest::OLLIK}) {
    Options o = quiet();
    o.verb = 1;
    o.card_enc = "tot";
    Solver s(k, units(3), o);
    s.alg->disj_cores = {{0, 1}};
    testing::internal::CaptureStdout();
    s.alg->process_disj_cores();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(s.alg->n_sums, 1u);
    if (k == olltest::OLLI) EXPECT_EQ(out, "");
    else
      EXPECT_EQ(out,
                "c hTop:2(u:9223372036854775807,l:0,m:1) maxRHS:2\n"
                "c (msu-ollik) n cores: 0; n sums: 1; curr cost: 0; core sz: 2; core min: 1\n");
  }
}

}  // namespace

namespace {

// No soft clauses: nothing to assume; satisfiable hard clauses end the run
// at cost 0 (the real-cost line says 0), unsatisfiable ones give an empty
// core.
TEST(OllLines, NoSoftClauses) {
  FakeOracleScope scope;
  struct Case {
    Kind kind;
    bool sat;
    std::string out;
  };
  const Case cases[] = {
      {olltest::OLL, true, "c o 0 (real one)\n"}, {olltest::OLL2, true, "c o 0 (real one)\n"},
      {olltest::OLLI, true, "\n"},                {olltest::OLLIK, true, "\n"},
      {olltest::OLL, false, ""},                  {olltest::OLL2, false, ""},
      {olltest::OLLI, false, "\n"},               {olltest::OLLIK, false, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(olltest::kind_name(c.kind)) + (c.sat ? " sat" : " unsat"));
    Formula f;
    f.nvars = 2;
    f.hard = {{1, 2}, {-1}};
    if (!c.sat) f.hard.push_back({-2});
    Options o = quiet();
    o.verb = 1;
    olltest::RunResult r = olltest::run(c.kind, f, o);
    EXPECT_EQ(r.optimum, c.sat);
    EXPECT_EQ(r.cost, 0);
    EXPECT_EQ(r.out, c.out);
  }
}

// A core variable that is neither a blocking variable nor an assumed sum
// output (an input variable, a variable past every one made) breaks the
// bookkeeping: the run ends with an internal error instead of going on.
TEST(OllCoreDeathTest, StrayCoreVariable) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  FakeOracleScope scope;
  for (Kind k : kKinds) {
    for (LINT stray : {LINT{1}, LINT{4242}}) {
      SCOPED_TRACE(std::string(olltest::kind_name(k)) + " " + std::to_string(stray));
      Solver s(k, units(2), quiet());
      auto* fake = static_cast<FakeOracle*>(s.alg->oracle->solver);
      fake->unsat_core = {s.alg->bvars[0], stray};
      EXPECT_EXIT(
          {
            std::fflush(stdout);
            dup2(STDERR_FILENO, STDOUT_FILENO);
            s.alg->calc_unsat_core();
          },
          testing::ExitedWithCode(5),
          "ERROR: internal error: core variable " + std::to_string(stray) +
              " is neither a sum output nor a blocking variable\n");
    }
  }
}

}  // namespace
