// What the MinisatGH and Minisat adapters do beyond the other MiniSat-family
// adapters: the clause export and their place in the factory (typed tests over
// both), then the MinisatGH adapter's activities, polarities and verbosity
// rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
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
};
struct Minisat22Kind {
  using Plain = Minisat22LowLevelWrapper;
  using Simp = Minisat22SLowLevelWrapper;
  static constexpr const char* plain = "minisat";
  static constexpr const char* simp = "minisats";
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
