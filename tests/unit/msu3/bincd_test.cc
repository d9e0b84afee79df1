// Single steps of BinCD and BinCD2 on hand-made cores and covers: midpoints,
// new and merged covers, their constraints, the subset-sum step, hardening,
// the probe refinement, the stop test, the hand-over of progression covers,
// and the cases that must neither crash nor lose clauses.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../msu_cgr/mc_support.hh"
#include "algorithms/ms_bincd.hh"
#include "algorithms/ms_bincd2.hh"
#include "algorithms/ms_prgbcd.hh"
#include "algorithms/ms_prgbcd2.hh"
#include "encodings/ms_pbenc.hh"
#include "support/stdout_capture.hh"

namespace {

using Clauses = std::vector<IntVector>;
using mctest::Scenario;

Clauses tail(const ClauseSet& cs, size_t from) { return Clauses(cs.begin() + static_cast<long>(from), cs.end()); }

// Every cover's constraint clauses, cover by cover.
Clauses all_cover_clauses(const BinCD& a) {
  Clauses out;
  for (const auto& c : a.state.covers) out.insert(out.end(), c->clauses.begin(), c->clauses.end());
  return out;
}

template <class Algo>
Cover& only_cover(Algo& a) {
  EXPECT_EQ(a.state.covers.size(), 1u);
  return *a.state.covers.front();
}

// The midpoint rule of both classes.
TEST(BinCDSteps, Midpoints) {
  FakeOracleScope scope;
  struct Row {
    bool second;  // BinCD2
    LINT lb, ub;
    bool biased;
    uint32_t unsat_steps, sat_steps;
    LINT mv;
    bool done;
  };
  const Row rows[] = {
      {false, 4, 5, false, 1, 1, 5, true}, {true, 4, 5, false, 1, 1, 4, true},
      {false, 0, 10, true, 3, 1, 7, false}, {false, 0, 10, false, 3, 1, 5, false},
      {true, 0, 10, true, 3, 1, 7, false},  {false, 6, 6, false, 1, 1, 6, true},
  };
  for (const Row& row : rows) {
    Scenario s(2, {{1}, {2}});
    std::unique_ptr<BinCD> a = row.second ? std::unique_ptr<BinCD>(s.make<BinCD2>()) : s.make<BinCD>();
    a->unsat_steps = row.unsat_steps;
    a->sat_steps = row.sat_steps;
    Cover c;
    c.lb = row.lb;
    c.ub = row.ub;
    c.biased = row.biased;
    a->set_midpoint(c);
    EXPECT_EQ(c.mv, row.mv) << row.second << " [" << row.lb << ", " << row.ub << "]";
    EXPECT_EQ(c.done, row.done) << row.second << " [" << row.lb << ", " << row.ub << "]";
  }
}

// The first unweighted core of three clauses makes one cover bounded by 2.
TEST(BinCDSteps, FirstUnweightedCore) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {}, {{1, 2}});
  auto a = s.make<BinCD>();
  a->core = {0, 1, 2};
  const LINT last_id = a->id_mgr.last();
  ASSERT_TRUE(a->process_unsat_core(true));
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.lb, 0);
  EXPECT_EQ(c.ub, 4);
  EXPECT_EQ(c.mv, 2);
  EXPECT_EQ(c.ncores, 1u);
  EXPECT_EQ(c.lits, a->rvars);
  IDManager replay(last_id + 3);
  ClauseSet want;
  IntVector lits = c.lits;
  a->encode_atmost(replay, want, lits, 2);
  EXPECT_EQ(c.clauses, want.clauses);
  EXPECT_EQ(tail(a->hard_cls, a->nhard), want.clauses);
}

// A core inside one cover raises its lb to the refuted midpoint.
TEST(BinCDSteps, CoreInsideOneCover) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}});
  auto a = s.make<BinCD>();
  a->core = {0, 1, 2};
  a->process_unsat_core(true);
  a->core = {0, 2};
  ASSERT_TRUE(a->process_unsat_core(true));
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.lb, 2);
  EXPECT_EQ(c.mv, 3);
  EXPECT_EQ(c.ncores, 1u);
  EXPECT_EQ(a->rvars.size(), 3u);
  EXPECT_EQ(tail(a->hard_cls, a->nhard), c.clauses);
}

// A core with one new clause of weight 2 and clauses of two covers with
// (lb, ub) = (1, 3) and (2, 6) merges them: lb 3, ub 12.
TEST(BinCDSteps, MergeOfTwoCovers) {
  FakeOracleScope scope;
  Scenario s(5, {{1}, {2}, {3}, {4}, {5}}, {1, 1, 2, 3, 2});
  s.opts.pb_enc = "seqc";
  auto a = s.make<BinCD>();
  a->core = {0, 1};
  a->process_unsat_core(true);
  a->core = {2, 3};
  a->process_unsat_core(true);
  ASSERT_EQ(a->state.covers.size(), 2u);
  a->state.covers[0]->lb = 1;
  a->state.covers[1]->lb = 2;
  ASSERT_EQ(a->state.covers[0]->ub, 3);
  ASSERT_EQ(a->state.covers[1]->ub, 6);
  a->core = {1, 3, 4};
  ASSERT_TRUE(a->process_unsat_core(true));
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.lb, 3);
  EXPECT_EQ(c.ub, 12);
  EXPECT_EQ(c.ncores, 3u);
  EXPECT_EQ(c.lits.size(), 5u);
  EXPECT_EQ(c.weights, (IntVector{2, 1, 1, 2, 3}));
  EXPECT_EQ(c.weight, -1);
  for (LINT r : c.lits) EXPECT_EQ(a->state.lit_cover.at(static_cast<ULINT>(r)), &c);
  EXPECT_EQ(tail(a->hard_cls, a->nhard), c.clauses) << "the two old constraints left";
}

// A common weight bounds the count; differing weights take the
// pseudo-Boolean encoding.
TEST(BinCDSteps, ConstraintEncodings) {
  FakeOracleScope scope;
  struct Row {
    IntVector weights;
    LINT k;
    LINT card_bound;  // -1: pseudo-Boolean
  };
  const Row rows[] = {{{3, 3, 3}, 7, 2}, {{3, 5}, 7, -1}, {{1, 1}, 1, 1}};
  for (const Row& row : rows) {
    IntVector ws = row.weights;
    std::vector<IntVector> softs;
    for (size_t i = 0; i < ws.size(); ++i) softs.push_back({static_cast<LINT>(i + 1)});
    Scenario s(static_cast<LINT>(ws.size()), softs, ws);
    s.opts.pb_enc = "seqc";
    auto a = s.make<BinCD>();
    Cover c;
    c.lits = {100, 101, 102};
    c.lits.resize(ws.size());
    c.weights = ws;
    c.weight = common_weight(ws);
    const LINT last_id = a->id_mgr.last();
    a->add_constraint(c, row.k);
    IDManager replay(last_id);
    ClauseSet want;
    if (row.card_bound >= 0) a->encode_atmost(replay, want, c.lits, row.card_bound);
    else encode_atmost_pb(replay, want, c.lits, ws, row.k, static_cast<PB_CNF_Encodings>(6));
    EXPECT_EQ(c.clauses, want.clauses) << "k " << row.k;
    EXPECT_EQ(tail(a->hard_cls, 0), want.clauses);
  }
}

// The subset-sum step of BinCD2.
TEST(BinCDSteps, SubsetSumStep) {
  FakeOracleScope scope;
  struct Row {
    IntVector ws;
    LINT m, u, want;
  };
  const Row rows[] = {{{3, 5}, 3, 9, 5}, {{3, 5}, 5, 9, 8}, {{3, 5}, 8, 9, 9},
                      {{2, 2, 2}, 3, 7, 4}, {{4, 6}, 0, 11, 4}, {{4, 6}, 6, 8, 8}};
  Scenario s(2, {{1}, {2}}, {2, 3});
  auto a = s.make<BinCD2>();
  for (Row row : rows) EXPECT_EQ(a->sss(row.ws, row.m, row.u), row.want) << row.m;
  Scenario su(2, {{1}, {2}});
  auto b = su.make<BinCD2>();
  IntVector ws{3, 5};
  EXPECT_EQ(b->sss(ws, 3, 9), 4) << "unweighted: m + 1";
}

// BinCD2: (lb, mv) = (2, 4) and (5, 6) and a new clause of weight 1 give
// g = 1, a = 1, x = 1, sum = 7: the merged lb is the smallest sum >= 8.
TEST(BinCDSteps, BinCD2Merge) {
  FakeOracleScope scope;
  Scenario s(5, {{1}, {2}, {3}, {4}, {5}}, {2, 3, 5, 4, 1});
  s.opts.pb_enc = "seqc";
  auto a = s.make<BinCD2>();
  a->core = {0, 1};
  a->process_unsat_core(true);
  a->core = {2, 3};
  a->process_unsat_core(true);
  ASSERT_EQ(a->state.covers.size(), 2u);
  Cover& c0 = *a->state.covers[0];
  Cover& c1 = *a->state.covers[1];
  c0.lb = 2, c0.mv = 4, c0.ub = 6;
  c1.lb = 5, c1.mv = 6, c1.ub = 10;
  a->core = {0, 2, 4};
  ASSERT_TRUE(a->process_unsat_core(true));
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.ub, 18);
  EXPECT_EQ(c.lb, 8);
  EXPECT_EQ(c.ncores, 3u);
  EXPECT_EQ(tail(a->hard_cls, a->nhard), c.clauses);
}

// A core after the first model that touches no cover makes a cover that is
// done at once, bounded by its smallest weight.
TEST(BinCDSteps, BinCD2CoreAfterIncumbent) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {4, 6, 5});
  s.opts.pb_enc = "seqc";
  auto a = s.make<BinCD2>();
  a->gub = 7;
  a->core = {1, 2};
  a->process_unsat_core(true);
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.ub, 0);
  EXPECT_EQ(c.lb, 5);
  EXPECT_EQ(c.mv, 5);
  EXPECT_TRUE(c.done);
}

// Hardening at lb 10, ub 12: residual 3 is hardened, residual 2 is not; a
// relaxed clause loses its blocking and relaxation variables, which leaves
// its cover and the phases but stays a relaxation variable.
TEST(BinCDSteps, DynamicHardening) {
  FakeOracleScope scope;
  Scenario s(3, {{1, 2}, {3}, {-1}}, {3, 2, 3});
  s.opts.dyn_hard = true;
  s.opts.pb_enc = "seqc";
  s.opts.verb = 1;
  auto a = s.make<BinCD2>();
  a->core = {0, 1};
  a->process_unsat_core(true);
  const LINT r0 = a->rvars[0];
  a->lb = 10;
  a->ub = 12;
  a->residual_weights = {3, 2, 3};
  a->assumps[2] = -a->assumps[2];  // switched off: stays soft
  testing::internal::CaptureStdout();
  a->do_dyn_hardening();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "c (bcd2) hardened: 1\n");
  EXPECT_EQ(a->soft_cls[0], (IntVector{1, 2}));
  EXPECT_EQ(a->hard_cls.clauses.back(), (IntVector{1, 2}));
  EXPECT_EQ(a->pending_hard, (Clauses{{1, 2}}));
  EXPECT_FALSE(a->active[0]);
  EXPECT_TRUE(a->active[1]);
  EXPECT_TRUE(a->active[2]);
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.lits, (IntVector{a->rvars[1]}));
  EXPECT_EQ(c.weights, (IntVector{2}));
  EXPECT_TRUE(c.hardened.empty());
  EXPECT_EQ(a->phase_lits, (IntVector{-a->rvars[1]}));
  EXPECT_EQ(a->rvars.front(), r0);
  testing::internal::CaptureStdout();
  a->do_dyn_hardening();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "nothing hardened, nothing printed";
}

// reset_hard_clauses: the constraints leave, the pending clauses join the
// permanent prefix.
TEST(BinCDSteps, ResetHardClauses) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {}, {{1, 2}});
  auto a = s.make<BinCD2>();
  a->core = {0, 1, 2};
  a->process_unsat_core(true);
  ASSERT_GT(a->hard_cls.size(), a->nhard);
  a->hard_cls.create_clause({-3});
  a->pending_hard = {{-3}};
  const ULINT before = a->nhard;
  a->reset_hard_clauses();
  EXPECT_EQ(a->nhard, before + 1);
  EXPECT_TRUE(a->pending_hard.empty());
  EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{1, 2}, {-3}}));
}

// The probe's falsified unrelaxed clauses join the first cover only; every
// cover is re-bounded under the probe's model.
TEST(BinCDSteps, RefineGlobalUb) {
  FakeOracleScope scope;
  Scenario s(4, {{1}, {2}, {3}, {4}, {-1}, {-2}}, {2, 2, 3, 3, 1, 1});
  s.opts.pb_enc = "seqc";
  s.opts.verb = 1;
  auto a = s.make<BinCD2>();
  a->core = {2, 3};
  a->process_unsat_core(true);
  a->core = {0, 1};
  a->process_unsat_core(true);
  ASSERT_EQ(a->state.covers.size(), 2u);
  a->gub = 9;
  a->rub = 5;
  a->rub_model = {0, 1, -1, 1, -1};  // falsifies clauses 1, 3 and 4
  testing::internal::CaptureStdout();
  a->refine_gub();
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(a->gub, 5);
  EXPECT_NE(out.find("c (bcd2) refining global ub: 9 -> 5"), std::string::npos) << out;
  Cover& first = *a->state.covers[0];
  Cover& second = *a->state.covers[1];
  ASSERT_EQ(first.lits.size(), 3u) << "clause 4 joined the first cover";
  EXPECT_EQ(first.weights, (IntVector{3, 3, 1}));
  EXPECT_EQ(first.weight, -1);
  EXPECT_EQ(second.lits.size(), 2u);
  EXPECT_EQ(a->state.lit_cover.at(static_cast<ULINT>(first.lits[2])), &first);
  EXPECT_EQ(a->soft_cls[4].back(), first.lits[2]);
  EXPECT_EQ(first.ub, 4);  // clauses 3 and 4
  EXPECT_EQ(second.ub, 2); // clause 1
  EXPECT_EQ(tail(a->hard_cls, a->nhard), all_cover_clauses(*a));
}

// Without an unrelaxed falsified clause no variable is made; gub still moves.
TEST(BinCDSteps, RefineGlobalUbNoNewVariable) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {2, 3});
  s.opts.pb_enc = "seqc";
  auto a = s.make<BinCD2>();
  a->core = {0, 1};
  a->process_unsat_core(true);
  a->gub = 5;
  a->rub = 2;
  a->rub_model = {0, -1, 1};
  const IntVector rvars = a->rvars;
  a->refine_gub();
  EXPECT_EQ(a->rvars, rvars);
  EXPECT_EQ(a->gub, 2);
  EXPECT_EQ(only_cover(*a).ub, 2);
}

// BinCD2's stop test: the sums of lb and ub and gub agree, whatever done says.
TEST(BinCDSteps, BinCD2StopTest) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {2, 3});
  auto a = s.make<BinCD2>();
  a->core = {0, 1};
  a->process_unsat_core(false);
  Cover& c = only_cover(*a);
  c.lb = 3, c.ub = 3, c.done = false;
  a->gub = 3;
  EXPECT_FALSE(a->keep_doing());
  a->gub = 5;
  EXPECT_TRUE(a->keep_doing());
  c.done = true;
  EXPECT_TRUE(a->keep_doing());
}

// Identifiers from 2^31 on keep all 64 bits.
TEST(BinCDSteps, IdentifiersBeyond32Bits) {
  FakeOracleScope scope;
  const LINT base = (LINT{1} << 31) - 2;
  Scenario s(base, {{1}, {2}});
  auto a = s.make<BinCD>();
  a->core = {0, 1};
  EXPECT_FALSE(a->relax_unsat_core_());
  const LINT r = base + 3;
  EXPECT_EQ(a->rvars, (IntVector{r, r + 1}));
  EXPECT_EQ(a->soft_cls[1], (IntVector{2, base + 2, r + 1}));
  EXPECT_EQ(a->state.relax_index.at(static_cast<ULINT>(r + 1)), 1u);
  a->update_covers(false);
  a->core = {0, 1};
  EXPECT_TRUE(a->relax_unsat_core_());
  EXPECT_EQ(a->rvars.size(), 2u);
  EXPECT_EQ(a->state.touched.size(), 1u);
}

// A cover whose weights are all 0 needs no clauses; one that absorbs heavier
// clauses takes their bound.
TEST(BinCDSteps, ZeroWeightCover) {
  FakeOracleScope scope;
  Scenario s(3, {{1}, {2}, {3}}, {0, 0, 5});
  auto a = s.make<BinCD>();
  a->core = {0, 1};
  a->process_unsat_core(true);
  Cover& c = only_cover(*a);
  EXPECT_EQ(c.weight, 0);
  EXPECT_TRUE(c.clauses.empty());
  a->add_constraint(c, 3);
  EXPECT_TRUE(c.clauses.empty());
  EXPECT_EQ(a->hard_cls.size(), 0u);
  a->core = {0, 2};
  a->process_unsat_core(true);
  Cover& m = only_cover(*a);
  EXPECT_EQ(m.weight, -1);
  EXPECT_FALSE(m.clauses.empty());
}

// A relaxed clause whose variable belongs to no cover (covers gone after a
// reset) gets a cover of its own, merged with the core's new cover.
TEST(BinCDSteps, VariableWithoutCover) {
  FakeOracleScope scope;
  for (bool second : {false, true}) {
    Scenario s(3, {{1}, {2}, {3}}, {2, 3, 4});
    s.opts.pb_enc = "seqc";
    std::unique_ptr<BinCD> a = second ? std::unique_ptr<BinCD>(s.make<BinCD2>()) : s.make<BinCD>();
    a->core = {0, 1};
    a->process_unsat_core(true);
    const LINT r0 = a->soft_cls[0].back();
    a->state.covers.clear();
    a->state.lit_cover.clear();
    a->hard_cls.clauses.resize(a->nhard);
    a->core = {0, 2};
    ASSERT_TRUE(a->process_unsat_core(true));
    Cover& c = only_cover(*a);
    EXPECT_EQ(c.lits.size(), 2u);
    EXPECT_EQ(a->state.lit_cover.at(static_cast<ULINT>(r0)), &c);
    EXPECT_EQ(tail(a->hard_cls, a->nhard), c.clauses);
    // Alone in a core: the own cover is updated like any cover.
    a->state.covers.clear();
    a->state.lit_cover.clear();
    a->hard_cls.clauses.resize(a->nhard);
    a->core = {1};
    ASSERT_TRUE(a->process_unsat_core(true));
    EXPECT_EQ(only_cover(*a).lits, (IntVector{a->soft_cls[1].back()}));
  }
}

// A constraint whose first clause is not found from nhard on erases nothing.
TEST(BinCDSteps, DelConstraintNotFound) {
  FakeOracleScope scope;
  Scenario s(2, {{1}, {2}}, {1, 1}, {{1, 2}, {-7, 8}});
  auto a = s.make<BinCD>();
  a->hard_cls.create_clause({5, 6});
  std::vector<IntVector> gone{{-7, 8}, {5, 6}};
  a->del_constraint(gone);
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{1, 2}, {-7, 8}, {5, 6}}));
  std::vector<IntVector> here{{5, 6}};
  a->del_constraint(here);
  EXPECT_EQ(tail(a->hard_cls, 0), (Clauses{{1, 2}, {-7, 8}}));
}

// Progression covers handed over to a supporting object built with the
// relaxation variables: it skips the bounds phase and finds the optimum.
// BinCD2 on a weighted formula with dynamic hardening has no residual weights
// then, and must not read any.
TEST(BinCDSteps, HandOverGoesStraightToTheLoop) {
  FakeOracleScope scope;
  for (int variant = 0; variant < 2; ++variant) {
    Scenario s(3, {{1}, {2}, {-1, -2}, {3}, {-3}}, {2, 3, 4, 1, 5});
    s.opts.pb_enc = "seqc";
    s.opts.calc_bounds = true;
    s.opts.dyn_hard = true;
    s.opts.no_rub = true;
    s.opts.verb = 1;
    // The owner relaxes two cores as the progression would have.
    auto owner = s.make<BinCD>();
    owner->core = {0, 1, 2};
    owner->relax_unsat_core_();
    owner->core = {3, 4};
    owner->relax_unsat_core_();
    CoverList covers;
    std::unordered_map<ULINT, Cover*> lit_cover;
    const IntVector& rv = owner->rvars;
    covers.emplace_back(new Cover({rv[0], rv[1], rv[2]}, {2, 3, 4}, lit_cover, false, 2, false, -1));
    covers.emplace_back(new Cover({rv[3], rv[4]}, {1, 5}, lit_cover, false, 2, false, -1));
    IntVector given = owner->rvars;
    std::unique_ptr<BinCD> supp;
    if (variant == 0) {
      supp.reset(new BinCD(s.hard, s.soft, s.weights, *s.ids, s.opts, given));
      supp->set_data_(owner->bvars, owner->assumps, owner->ind2cl_map, owner->state.relax_index, covers);
    } else {
      auto* b2 = new BinCD2(s.hard, s.soft, s.weights, *s.ids, s.opts, given);
      supp.reset(b2);
      IntVector none;
      b2->set_data_(owner->bvars, owner->assumps, owner->ind2cl_map, owner->state.relax_index, covers, b2->topw, none);
      EXPECT_EQ(b2->gub, -1);
      EXPECT_TRUE(b2->residual_weights.empty());
    }
    ASSERT_EQ(supp->state.covers.size(), 2u);
    EXPECT_EQ(tail(s.hard, supp->nhard), all_cover_clauses(*supp));
    StdoutCapture captured;
    ASSERT_TRUE(supp->solve());
    const std::string out = captured.text();
    EXPECT_EQ(out.find("disj cores"), std::string::npos) << out;
    // Optimum: clause 2 or one of 0/1 (cost 2), and clause 3 (cost 1).
    EXPECT_EQ(supp->cost, 3) << "variant " << variant;
  }
}

// The bounds phase's call after the disjoint cores, made unsatisfiable by
// hard units against every relaxation variable: the binary searches count
// an unsatisfiable call and leave the covers without constraints; the
// progressions count a satisfiable one, have no model and encode the covers'
// constraints.
template <class Base>
struct ContradictedBounds : Base {
  using Base::Base;
  void process_disj_cores() override {
    Base::process_disj_cores();
    for (LINT r : this->rvars) this->hard_cls.create_clause({-r});
  }
};

template <class Algo>
void check_unsat_bounds_call(bool progression) {
  Scenario s(2, {{1}, {-1}});
  s.opts.calc_bounds = true;
  s.opts.no_rub = true;
  auto a = s.make<ContradictedBounds<Algo>>();
  ASSERT_TRUE(a->find_disjoint());
  ASSERT_EQ(a->state.covers.size(), 1u);
  EXPECT_FALSE(a->state.bounds_model);
  // compute_disj_cores: one core, then one satisfiable call.
  EXPECT_EQ(a->sat_calls, progression ? 2u : 1u);
  EXPECT_EQ(a->unsat_calls, progression ? 1u : 2u);
  const Cover& c = *a->state.covers.front();
  EXPECT_EQ(c.clauses.empty(), !progression);
  EXPECT_EQ(tail(a->hard_cls, a->nhard).size(), progression ? c.clauses.size() : 2u);
}

TEST(BinCDSteps, BoundsCallUnsatisfiable) {
  FakeOracleScope scope;
  check_unsat_bounds_call<BinCD>(false);
  check_unsat_bounds_call<BinCD2>(false);
  check_unsat_bounds_call<PRGBCD>(true);
  check_unsat_bounds_call<PRGBCD2>(true);
}

}  // namespace
