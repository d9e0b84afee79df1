// What the MinisatGH and Minisat adapters do beyond the other MiniSat-family
// adapters: the clause export and their place in the factory (typed tests over
// both), then the MinisatGH adapter's activities, polarities and verbosity
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "clset/basic_clause_set.hh"
#include "clset/cl_registry.hh"
#include "clset/vid_manager.hh"
#include "oracles/adapters/minisat_gh_ll_wrapper.hh"
#include "oracles/adapters/minisat_ll_wrapper.hh"
#include "oracles/solver_ll_factory.hh"

namespace {

using GH = MinisatGHLowLevelWrapperTmpl<MinisatGH::Solver>;
using GHS = MinisatGHLowLevelWrapperTmpl<MinisatGH::SimpSolver>;

struct GHKind {
  using Plain = GH;
  using Simp = GHS;
  static constexpr const char* plain = "minisat-gh";
  static constexpr const char* simp = "minisat-ghs";
  static constexpr bool lists_removed = true;  // removed clauses stay listed
};
struct Minisat22Kind {
  using Plain = Minisat22LowLevelWrapper;
  using Simp = Minisat22SLowLevelWrapper;
  static constexpr const char* plain = "minisat";
  static constexpr const char* simp = "minisats";
  static constexpr bool lists_removed = false;
};
struct KindNames {
  template <class T>
  static std::string GetName(int) {
    return T::plain;
  }
};
template <class K>
class ExportingAdapter : public ::testing::Test {};
using ExportingKinds = ::testing::Types<GHKind, Minisat22Kind>;
TYPED_TEST_SUITE(ExportingAdapter, ExportingKinds, KindNames);

IntVector lits_of(const BasicClause* cl) { return IntVector(cl->begin(), cl->end()); }

std::vector<IntVector> sorted_clauses(const BasicClauseSet& set) {
  std::vector<IntVector> out;
  for (const BasicClause* cl : set) out.push_back(lits_of(cl));
  std::sort(out.begin(), out.end());
  return out;
}

TEST(MinisatGHAdapter, ActivityAndPolarityComeFromTheEngine) {
  IDManager idm;
  GH w(idm);
  IntVector c = {1, 2};
  w.add_final_clause(c);
  ASSERT_EQ(w.nvars(), 3);
  EXPECT_DOUBLE_EQ(w.get_activity(w.nvars()), -1.0);
  EXPECT_EQ(w.get_polarity(w.nvars()), 0);
  EXPECT_EQ(w.get_polarity(1ULL << 40), 0);
  // Not yet assigned: the engine's saved phase is negative, whatever the
  // user polarity says.
  w.set_phase(2, 1);
  EXPECT_EQ(w.get_polarity(2), -1);
  w.solver->activity[1] = 2.5;
  EXPECT_DOUBLE_EQ(w.get_activity(1), 2.5);

  // After a call the saved phases follow the model (decided true first).
  IntVector none;
  w.init_run();
  w.set_assumptions(none);
  ASSERT_EQ(w.solve(), SAT_True);
  EXPECT_EQ(w.get_polarity(1), 1);
  EXPECT_EQ(w.get_polarity(2), 1);
}

TYPED_TEST(ExportingAdapter, ClauseExportMergesEqualClausesAndAddsLevelZeroUnits) {
  for (bool simp : {false, true}) {
    SCOPED_TRACE(simp ? TypeParam::simp : TypeParam::plain);
    IDManager idm;
    std::unique_ptr<SATSolverLowLevelWrapper> w;
    if (simp)
      w.reset(new typename TypeParam::Simp(idm));
    else
      w.reset(new typename TypeParam::Plain(idm));
    IntVector a = {3, -1, 2}, b = {2, 3, -1}, u = {5};
    w->add_final_clause(a);
    w->add_final_clause(b);
    w->add_final_clause(u);

    ClauseRegistry reg;
    BasicClauseSet set;
    set.registry = &reg;
    set.weight_mode = BasicClauseSet::kWeightUnit;
    w->get_solver_clauses(set);
    EXPECT_EQ(sorted_clauses(set), (std::vector<IntVector>{{-1, 2, 3}, {5}}));
    EXPECT_EQ(set.num_total, 2u);
    EXPECT_EQ(set.num_unit_weight, 2u);
    EXPECT_EQ(set.max_var, 5u);
    BasicClause* cl = reg.lookup(IntVector{-1, 2, 3});
    ASSERT_NE(cl, nullptr);
    EXPECT_EQ(reg.holders(cl), 1);
    EXPECT_EQ(cl->get_weight(), 1);
    EXPECT_EQ(cl->get_grp_id(), -1);

    // A second export into the same set adds and counts nothing.
    w->get_solver_clauses(set);
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(set.num_total, 2u);
    EXPECT_EQ(reg.holders(cl), 1);
  }
}

TYPED_TEST(ExportingAdapter, ExportWeighsByTheSetsWeightMode) {
  struct Case {
    int mode;
    LINT weight;
    ULINT hard, unit, other;
    LINT holders;
  };
  const Case cases[] = {
      {BasicClauseSet::kWeightTop, 100, 1, 0, 0, 1},
      {BasicClauseSet::kWeightUnit, 1, 0, 1, 0, 1},
      {BasicClauseSet::kWeightDefault, 7, 0, 0, 1, 1},
      {0, 0, 0, 0, 0, 0},  // taken in, neither weighed nor counted
      {64, 0, 0, 0, 0, 0},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.mode);
    IDManager idm;
    typename TypeParam::Plain w(idm);
    IntVector c = {-4, 2};
    w.add_final_clause(c);
    ClauseRegistry reg;
    BasicClauseSet set;
    set.registry = &reg;
    set.weight_mode = tc.mode;
    set.top_weight = 100;
    set.def_weight = 7;
    w.get_solver_clauses(set);
    ASSERT_EQ(set.size(), 1u);
    BasicClause* cl = *set.begin();
    EXPECT_EQ(lits_of(cl), (IntVector{2, -4}));
    EXPECT_EQ(cl->get_weight(), tc.weight);
    EXPECT_EQ(set.num_hard, tc.hard);
    EXPECT_EQ(set.num_unit_weight, tc.unit);
    EXPECT_EQ(set.num_other, tc.other);
    EXPECT_EQ(reg.holders(cl), tc.holders);
    EXPECT_EQ(set.max_var, 4u);
  }
}

// A set without a registry of its own uses the process-wide one.
TYPED_TEST(ExportingAdapter, ExportIntoASetWithoutRegistry) {
  IDManager idm;
  typename TypeParam::Plain w(idm);
  IntVector c = {-7, 6, 9};
  w.add_final_clause(c);
  BasicClauseSet set;
  ASSERT_EQ(set.registry, nullptr);
  set.weight_mode = BasicClauseSet::kWeightUnit;
  w.get_solver_clauses(set);
  ASSERT_EQ(set.size(), 1u);
  EXPECT_EQ(ClauseRegistry::clreg_instance->lookup(IntVector{6, -7, 9}), *set.begin());
}

// lits ordered as an exported clause is (by variable, repeats dropped).
IntVector sorted_lits(IntVector lits) {
  std::sort(lits.begin(), lits.end(), [](LINT a, LINT b) { return (a < 0 ? -a : a) < (b < 0 ? -b : b); });
  lits.erase(std::unique(lits.begin(), lits.end()), lits.end());
  return lits;
}

// True when the assignment a (bit v-1 for variable v) satisfies every clause.
bool satisfies(const std::vector<IntVector>& f, uint32_t a) {
  for (const IntVector& c : f) {
    bool sat = false;
    for (LINT l : c) sat = sat || (((a >> ((l < 0 ? -l : l) - 1)) & 1u) != 0) == (l > 0);
    if (!sat) return false;
  }
  return true;
}

// Random formulas of 3 to 10 variables (units included, so some engines turn
// inconsistent while clauses are added), preprocessed with and without the
// switch-off, on both adapters of each engine: every exported clause is
// implied by the input and the export is satisfiable exactly when the input
// is. After preprocess(true) every exported clause is one the engine still
// holds.
TYPED_TEST(ExportingAdapter, ExportAfterPreprocessingIsImpliedAndEquisatisfiable) {
  std::mt19937 rng(5);
  int unsat = 0;
  for (int r = 0; r < 400; r++) {
    SCOPED_TRACE(r);
    const int n = 3 + (int)(rng() % 8);
    std::vector<IntVector> f(2 + rng() % (6 * n));
    for (IntVector& c : f) {
      c.resize(1 + rng() % 4);
      for (LINT& l : c) l = (LINT)(1 + rng() % n) * (rng() % 2 ? 1 : -1);
    }
    const bool simp = r % 3 != 0, turn_off = r % 2 == 0;
    IDManager idm;
    std::unique_ptr<typename TypeParam::Plain> plain;
    std::unique_ptr<typename TypeParam::Simp> with_simp;
    SATSolverLowLevelWrapper* w;
    if (simp) {
      with_simp.reset(new typename TypeParam::Simp(idm));
      w = with_simp.get();
    } else {
      plain.reset(new typename TypeParam::Plain(idm));
      w = plain.get();
    }
    for (IntVector c : f) w->add_final_clause(c);
    w->preprocess(turn_off);
    ClauseRegistry reg;
    BasicClauseSet set;
    set.registry = &reg;
    w->get_solver_clauses(set);
    std::vector<IntVector> out = sorted_clauses(set);

    bool input_sat = false, out_sat = false;
    for (uint32_t a = 0; a < (1u << n); a++) {
      const bool in = satisfies(f, a);
      input_sat = input_sat || in;
      out_sat = out_sat || satisfies(out, a);
      if (in) {
        ASSERT_TRUE(satisfies(out, a)) << "an exported clause is not implied";
      }
    }
    ASSERT_EQ(out_sat, input_sat);
    if (!input_sat) unsat++;
    if (simp) {
      // The clauses the engine still holds, its units and the empty clause.
      const auto& e = *with_simp->solver;
      std::set<IntVector> live = {IntVector{}};
      for (int i = 0; i < e.clauses.size(); i++) {
        const auto& c = e.arena[e.clauses[i]];
        if (c.mark() != 0) continue;
        IntVector lits;
        for (int k = 0; k < c.size(); k++) lits.push_back(var(c[k]) * (sign(c[k]) ? -1 : 1));
        live.insert(sorted_lits(lits));
      }
      for (int i = 0; i < e.trail.size(); i++) live.insert({var(e.trail[i]) * (sign(e.trail[i]) ? -1 : 1)});
      int removed = 0;
      for (const IntVector& c : out) removed += live.count(c) == 0;
      if (turn_off) {
        EXPECT_EQ(removed, 0);
      }
    }
  }
  EXPECT_GT(unsat, 20);
}

// A clause removed by subsumption in preprocess(false): the MinisatGH engine
// still lists it (and the export holds it), the Minisat engine does not.
TYPED_TEST(ExportingAdapter, RemovedClauseAfterPreprocessFalse) {
  IDManager idm;
  typename TypeParam::Simp w(idm);
  std::vector<IntVector> f = {{1, 2}, {1, 2, 3}};
  for (int v = 4; v + 2 <= 12; v++) f.push_back({v, -(v + 1), v + 2});
  for (IntVector c : f) w.add_final_clause(c);
  for (ULINT v = 1; v <= 12; v++) w.freeze_var(v);
  w.preprocess(false);
  ClauseRegistry reg;
  BasicClauseSet set;
  set.registry = &reg;
  w.get_solver_clauses(set);
  std::vector<IntVector> out = sorted_clauses(set);
  EXPECT_EQ(std::count(out.begin(), out.end(), IntVector{1, 2, 3}), TypeParam::lists_removed ? 1 : 0);
  EXPECT_EQ(out.size(), f.size() - (TypeParam::lists_removed ? 0 : 1));
}

// An engine made inconsistent while clauses were added exports the empty
// clause with what it holds.
TYPED_TEST(ExportingAdapter, InconsistentEngineExportsTheEmptyClause) {
  IDManager idm;
  typename TypeParam::Simp w(idm);
  IntVector a = {1, 2}, u = {-3}, v = {3};
  w.add_final_clause(a);
  w.add_final_clause(u);
  w.add_final_clause(v);
  w.preprocess(false);
  ClauseRegistry reg;
  BasicClauseSet set;
  set.registry = &reg;
  w.get_solver_clauses(set);
  std::vector<IntVector> out = sorted_clauses(set);
  ASSERT_FALSE(out.empty());
  EXPECT_EQ(out.front(), IntVector{});
}

TEST(MinisatGHAdapter, EngineVerbosityRules) {
  IDManager idm;
  GH w(idm);
  IntVector c = {1, 2}, none;
  w.add_final_clause(c);
  for (LINT v : {20, 21}) {
    w.verbosity = v;
    w.init_run();
    w.set_assumptions(none);
    testing::internal::CaptureStdout();
    w.solve();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.find("[ Search Statistics ]") != std::string::npos, v == 21) << "verbosity " << v;
    EXPECT_EQ(w.solver->verbosity, v == 21 ? 5 : 0);
    w.reset_run();
  }
  // A replaced engine talks from verbosity 6 on, until the next run.
  for (LINT v : {5, 6}) {
    w.verbosity = v;
    w.reset_solver();
    EXPECT_EQ(w.solver->verbosity, v == 6 ? 5 : 0) << "verbosity " << v;
    w.init_run();
    EXPECT_EQ(w.solver->verbosity, 0);
  }
}

TYPED_TEST(ExportingAdapter, FactoryBuildsBothAdapters) {
  IDManager idm;
  std::string plain = TypeParam::plain, simp = TypeParam::simp;
  SATSolverLLFactory f1(idm), f2(idm);
  OracleConfig c1(3, plain), c2(0, simp);
  auto* a = dynamic_cast<typename TypeParam::Plain*>(f1.instance_ptr(c1));
  ASSERT_NE(a, nullptr);
  EXPECT_FALSE(a->is_simp);
  EXPECT_EQ(a->verbosity, 3);
  auto* b = dynamic_cast<typename TypeParam::Simp*>(f2.instance_ptr(c2));
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->is_preprocessing());
}

}  // namespace
