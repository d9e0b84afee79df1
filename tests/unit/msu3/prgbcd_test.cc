// Single steps of PRGBCD and PRGBCD2 on hand-made cores and covers: the
// progression values, merging, the constraints, the capped steps and merge
// modes of PRGBCD2, the stop test, the hand-over, and the inputs that must be
// rejected or must not crash.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../msu_cgr/mc_support.hh"
#include "algorithms/ms_prgbcd.hh"
#include "algorithms/ms_prgbcd2.hh"
#include "encodings/ms_pbenc.hh"
#include "support/fatal_exit.hh"

namespace {

using Clauses = std::vector<IntVector>;
using mctest::Scenario;

Clauses tail(const ClauseSet& cs, size_t from) { return Clauses(cs.begin() + static_cast<long>(from), cs.end()); }

template <class Algo>
Cover& only_cover(Algo& a) {
  EXPECT_EQ(a.state.covers.size(), 1u);
  return *a.state.covers.front();
}

// Cores inside one cover step its value: unit weights 1, 2, 3, ... and
// 1, 2, 4, 8, ...; smallest weight w: w, 2w, 3w, ... and w, w+1, w+3, w+7.
TEST(PrgbcdSteps, ProgressionValues) {
  FakeOracleScope scope;
  struct Row {
    IntVector weights;
    bool geom;
    IntVector cvs;
  };
  const Row rows[] = {
      {{1, 1}, false, {1, 2, 3, 4}},
      {{1, 1}, true, {1, 2, 4, 8}},
      {{5, 7}, false, {5, 10, 15, 20}},
      {{5, 7}, true, {5, 6, 8, 12}},
  };
  for (const Row& row : rows) {
    Scenario s(2, {{1}, {2}}, row.weights);
    s.opts.prog_geom = row.geom;
    s.opts.pb_enc = "seqc";
    auto a = s.make<PRGBCD>();
    a->core = {0, 1};
    a->relax_unsat_core_();
    a->update_covers(true);
    IntVector got{only_cover(*a).cv};
    while (got.size() < row.cvs.size()) {
      LINT before = only_cover(*a).cv;
      a->core = {0, 1};
      ASSERT_TRUE(a->relax_unsat_core_());
      a->update_cover(only_cover(*a), true);
      EXPECT_EQ(only_cover(*a).lb, before);
      got.push_back(only_cover(*a).cv);
    }
    EXPECT_EQ(got, row.cvs) << (row.geom ? "geometric" : "arithmetic");
    EXPECT_EQ(tail(a->hard_cls, a->nhard), only_cover(*a).clauses);
  }
}

// A core with one new clause and clauses of two covers merges them in list
// order: ncores + 1 and the value the sum of their lower bounds.
TEST(PrgbcdSteps, MergeOfTwoCovers) {
  FakeOracleScope scope;
  Scenario s(5, {{1}, {2}, {3}, {4}, {5}});
  auto a = s.make<PRGBCD>();
  a->core = {0, 1};
  a->relax_unsat_core_();
  a->update_covers(true);
  a->core = {2, 3};
  a->relax_unsat_core_();
  a->update_covers(true);
  ASSERT_EQ(a->state.covers.size(), 2u);
  a->state.covers[0]->lb = 2;
  a->state.covers[1]->lb = 3;
  const IntVector first = a->state.covers[0]->lits, second = a->state.covers[1]->lits;
  a->core = {4, 3, 0};
  a->relax_unsat_core_();
  ASSERT_EQ(a->state.touched.size(), 2u);
  std::unique_ptr<Cover> c(new Cover(a->state.core_lits, a->state.core_weights, a->state.lit_cover, false, 2, false));
  a->merge_covers(*c, true);
  EXPECT_TRUE(a->state.covers.empty());
  EXPECT_EQ(c->ncores, 3u);
  EXPECT_EQ(c->cv, 5);
  EXPECT_EQ(c->lb, 5);
  IntVector want{a->soft_cls[4].back()};
  want.insert(want.end(), first.begin(), first.end());
  want.insert(want.end(), second.begin(), second.end());
  EXPECT_EQ(c->lits, want);
  EXPECT_EQ(tail(a->hard_cls, a->nhard), c->clauses) << "the old constraints left";
}

// A common weight bounds the count; differing weights take the
// pseudo-Boolean encoding.
TEST(PrgbcdSteps, ConstraintEncodings) {
  FakeOracleScope scope;
  struct Row {
    IntVector weights;
    LINT cv, card_bound;  // -1: pseudo-Boolean
  };
  const Row rows[] = {{{4, 4, 4}, 8, 2}, {{3, 5}, 7, -1}};
  for (const Row& row : rows) {
    IntVector ws = row.weights;
    std::vector<IntVector> softs;
    for (size_t i = 0; i < ws.size(); ++i) softs.push_back({static_cast<LINT>(i + 1)});
    Scenario s(static_cast<LINT>(ws.size()), softs, ws);
    s.opts.pb_enc = "seqc";
    auto a = s.make<PRGBCD>();
    auto b = s.make<PRGBCD2>();
    std::unordered_map<ULINT, Cover*> lc;
    IntVector lits{100, 101, 102};
    lits.resize(ws.size());
    Cover c(lits, ws, lc, false, 2, false);
    c.cv = row.cv;
    for (int which = 0; which < 2; ++which) {
      c.clauses.clear();
      const LINT last_id = s.ids->last();
      if (which == 0) a->add_constraint(c);
      else b->add_constraint(c);
      IDManager replay(last_id);
      ClauseSet want;
      if (row.card_bound >= 0) a->encode_atmost(replay, want, lits, row.card_bound);
      else encode_atmost_pb(replay, want, lits, ws, row.cv, static_cast<PB_CNF_Encodings>(6));
      EXPECT_EQ(c.clauses, want.clauses) << which;
    }
  }
}

// Geometric, unit weights: three cores give cv 8 and lb 4; the model then
// hands the cover to a BinCD that starts from 4 and takes its cover back.
// Two covers that the supporting search merges come back as one, with the
// count of cores that search reached.
TEST(PrgbcdSteps, GeometricThenSupportingSolver) {
  // Ten soft units over five variables, each variable in two opposite
  // units: five of them are falsified at best. The bounds are counting
  // problems that a real engine solves at once.
  Scenario s(5, {{1}, {-1}, {2}, {-2}, {3}, {-3}, {4}, {-4}, {5}, {-5}});
  s.opts.solver = "glucose";
  s.opts.prog_geom = true;
  auto a = s.make<PRGBCD>();
  a->core = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
  a->relax_unsat_core_();
  a->update_covers(true);
  for (int k = 0; k < 3; ++k) {
    a->core = {0, 1};
    a->relax_unsat_core_();
    a->update_cover(only_cover(*a), true);
  }
  EXPECT_EQ(only_cover(*a).cv, 8);
  EXPECT_EQ(only_cover(*a).lb, 4);
  a->reinit_oracle();
  ASSERT_TRUE(a->oracle->call(a->assumps));
  a->solution = a->oracle->solver->get_model();
  a->refine_solution();
  ASSERT_NE(a->supp_solver, nullptr);
  // The supporting search started from lb 4 (cv reset to it) and settled
  // the cover at 5; its cover is taken back.
  EXPECT_EQ(only_cover(*a).lb, 4);
  EXPECT_EQ(only_cover(*a).cv, 5);
  EXPECT_EQ(a->cost, 5);

  // Two clauses of weight 4 that exclude each other, one cover each, both
  // handed over at 0: the supporting search's first core holds both covers
  // and merges them (a new cover plus the two, three cores).
  Scenario two(2, {{1}, {2}}, {4, 4}, {{-1, -2}});
  two.opts.solver = "glucose";
  auto b = two.make<PRGBCD>();
  for (ULINT i : {0u, 1u}) {
    b->core = {i};
    b->relax_unsat_core_();
    b->update_covers(true);
  }
  ASSERT_EQ(b->state.covers.size(), 2u);
  for (auto& c : b->state.covers) c->lb = c->cv = 1;
  b->reinit_oracle();
  ASSERT_TRUE(b->oracle->call(b->assumps));
  b->solution = b->oracle->solver->get_model();
  b->refine_solution();
  EXPECT_EQ(b->cost, 4);
  EXPECT_EQ(only_cover(*b).ncores, 3u);
}

// PRGBCD2: weights 3 and 5, cv 3, ub 9: lb 5, cv 6 (arithmetic start 3) or
// cv 6 with step 4 (geometric).
TEST(PrgbcdSteps, Prgbcd2SubsetSumStep) {
  FakeOracleScope scope;
  for (bool geom : {false, true}) {
    Scenario s(2, {{1}, {2}}, {3, 5});
    s.opts.prog_geom = geom;
    s.opts.pb_enc = "seqc";
    auto a = s.make<PRGBCD2>();
    a->core = {0, 1};
    a->relax_unsat_core_();
    a->update_covers(true);
    Cover& c = only_cover(*a);
    EXPECT_EQ(c.cv, 3);
    EXPECT_EQ(c.ub, 9);
    a->update_cover(c, true);
    EXPECT_EQ(c.lb, 5);
    EXPECT_EQ(c.cv, 6);
    EXPECT_EQ(c.step, geom ? 4 : 1);
  }
  Scenario s(2, {{1}, {2}});
  auto a = s.make<PRGBCD2>();
  a->core = {0, 1};
  a->relax_unsat_core_();
  a->update_covers(true);
  Cover& c = only_cover(*a);
  a->update_cover(c, true);
  EXPECT_EQ(c.lb, 2) << "unweighted: cv + 1";
  EXPECT_EQ(c.cv, 3) << "cv + 2, not above ub";
}

// The cap: ub - 1 before the first model, ub after it; a cover made after
// the first model starts with ub 0.
TEST(PrgbcdSteps, Prgbcd2Cap) {
  FakeOracleScope scope;
  for (bool model : {false, true}) {
    Scenario s(2, {{1}, {2}}, {2, 3});
    s.opts.pb_enc = "seqc";
    auto a = s.make<PRGBCD2>();
    if (model) a->ub = 4;
    a->core = {0, 1};
    a->relax_unsat_core_();
    a->update_covers(true);
    Cover& c = only_cover(*a);
    EXPECT_EQ(c.ub, model ? 0 : 6);
    c.ub = 4;
    c.cv = 3;
    a->update_cover(c, true);
    EXPECT_EQ(c.lb, 4);
    EXPECT_EQ(c.cv, model ? 4 : 3);
  }
}

// "max" places the merged value above L + 1 (L > t) or t, geometric.
TEST(PrgbcdSteps, Prgbcd2MergeModes) {
  FakeOracleScope scope;
  struct Row {
    const char* mode;
    LINT t, cv;
  };
  // Geometric from start 1: 1, 2, 4, 8, 16.
  const Row rows[] = {{"max", 2, 8}, {"max", 7, 8}, {"max", 8, 16}, {"min", 7, 8}, {"next", 9, 10}};
  for (const Row& row : rows) {
    Scenario s(2, {{1}, {2}}, {2, 3});
    s.opts.prog_geom = true;
    s.opts.prog_merge = row.mode;
    auto a = s.make<PRGBCD2>();
    std::unordered_map<ULINT, Cover*> lc;
    Cover c({100, 101, 102, 103}, {2, 3, 5, 7}, lc, false, 2, true, -1);
    c.lb = 4;
    c.ub = 100;
    a->update_cover_cv(c, row.t);
    EXPECT_EQ(c.cv, row.cv) << row.mode << " t " << row.t;
  }
}

// The loop stops once the covers' values reach the global upper bound.
TEST(PrgbcdSteps, Prgbcd2StopTest) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {2, 3});
  auto a = s.make<PRGBCD2>();
  a->core = {0, 1};
  a->relax_unsat_core_();
  a->update_covers(false);
  only_cover(*a).cv = 4;
  a->ub = 5;
  EXPECT_TRUE(a->keep_doing());
  a->ub = 4;
  EXPECT_FALSE(a->keep_doing());
}

// Identifiers from 2^31 on keep all 64 bits.
TEST(PrgbcdSteps, IdentifiersBeyond32Bits) {
  FakeOracleScope scope;
  const LINT base = (LINT{1} << 31) - 2;
  for (int which = 0; which < 2; ++which) {
    Scenario s(base, {{1}, {2}});  // blocking base+1, base+2
    std::unique_ptr<PRGBCD> a;
    std::unique_ptr<PRGBCD2> b;
    if (which == 0) a = s.make<PRGBCD>();
    else b = s.make<PRGBCD2>();
    auto relax = [&]() { return a ? a->relax_unsat_core_() : b->relax_unsat_core_(); };
    MSU3& m = a ? static_cast<MSU3&>(*a) : static_cast<MSU3&>(*b);
    m.core = {0, 1};
    EXPECT_FALSE(relax());
    EXPECT_EQ(m.rvars, (IntVector{base + 3, base + 4}));
    EXPECT_EQ(m.soft_cls[1], (IntVector{2, base + 2, base + 4}));
    if (a) a->update_covers(false);
    else b->update_covers(false);
    m.core = {0, 1};
    EXPECT_TRUE(relax());
    EXPECT_EQ(a ? a->state.touched.size() : b->state.touched.size(), 1u);
    EXPECT_EQ(m.rvars.size(), 2u);
  }
}

// After a multilevel reset the covers are gone but the relaxation variables
// stay in the clauses: such a variable gets a cover of its own.
TEST(PrgbcdSteps, VariableWithoutCover) {
  FakeOracleScope scope;
  for (int which = 0; which < 2; ++which) {
    Scenario s(3, {{1}, {2}, {3}}, {2, 3, 4});
    s.opts.pb_enc = "seqc";
    if (which == 0) {
      auto a = s.make<PRGBCD>();
      a->core = {0, 1};
      a->relax_unsat_core_();
      a->update_covers(true);
      a->reset();
      a->core = {0, 2};
      a->relax_unsat_core_();
      a->update_covers(true);
      Cover& c = only_cover(*a);
      EXPECT_EQ(c.lits.size(), 2u);
      EXPECT_EQ(a->state.lit_cover.at(static_cast<ULINT>(a->soft_cls[0].back())), &c);
    } else {
      auto a = s.make<PRGBCD2>();
      a->core = {0, 1};
      a->relax_unsat_core_();
      a->update_covers(true);
      a->reset();
      a->core = {0, 2};
      a->relax_unsat_core_();
      a->update_covers(true);
      Cover& c = only_cover(*a);
      EXPECT_EQ(c.lits.size(), 2u);
      EXPECT_EQ(a->state.lit_cover.at(static_cast<ULINT>(a->soft_cls[0].back())), &c);
    }
  }
}

// A cover whose weights are all 0 needs no clauses.
TEST(PrgbcdSteps, ZeroWeightCover) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {0, 0, 5});
  auto a = s.make<PRGBCD>();
  auto b = s.make<PRGBCD2>();
  std::unordered_map<ULINT, Cover*> lc;
  Cover c({100, 101}, {0, 0}, lc, true, 2, false);
  EXPECT_EQ(c.weight, 0);
  c.cv = 3;
  a->add_constraint(c);
  b->add_constraint(c);
  EXPECT_TRUE(c.clauses.empty());
  EXPECT_TRUE(a->hard_cls.empty());
  // Its progression still moves.
  a->update_cover(c, false);
  EXPECT_GT(c.cv, 3);
}

// Inputs to reject: a shorter weight list, an unknown merge mode, a
// geometric ratio below 2.
TEST(PrgbcdSteps, Rejected) {
  FakeOracleScope scope;
  std::unordered_map<ULINT, Cover*> lc;
  EXPECT_TOOL_ABORT((Cover({1, 2}, {3}, lc, true, 2, false)), "internal error: cover with fewer weights than literals");
  EXPECT_TOOL_ABORT((Cover({1, 2}, {3}, lc, true, 2, false, -1)),
                    "internal error: cover with fewer weights than literals");
  {
    Scenario s(1, {{1}});
    s.opts.prog_merge = "maximum";
    EXPECT_TOOL_ABORT(s.make<PRGBCD2>(), "--prog-merge must be min, max or next");
  }
  for (int base : {1, 0, -2}) {
    Scenario s(1, {{1}});
    s.opts.prog_geom = true;
    s.opts.prog_base = base;
    EXPECT_TOOL_ABORT(s.make<PRGBCD>(), "--prog-base must be at least 2 with --prog-geom");
    EXPECT_TOOL_ABORT(s.make<PRGBCD2>(), "--prog-base must be at least 2 with --prog-geom");
  }
  // A huge ratio saturates instead of overflowing.
  Scenario s(2, {{1}, {2}}, {2, 3});
  s.opts.prog_geom = true;
  s.opts.prog_base = 1 << 30;
  auto a = s.make<PRGBCD2>();
  a->core = {0, 1};
  a->relax_unsat_core_();
  a->update_covers(false);
  Cover& c = only_cover(*a);
  c.ub = kMaxLINT;
  for (int k = 0; k < 6; ++k) {
    const LINT before = c.cv;
    a->update_cover(c, false);
    EXPECT_GE(c.cv, before);
  }
  EXPECT_GT(c.cv, 0);
}

}  // namespace
