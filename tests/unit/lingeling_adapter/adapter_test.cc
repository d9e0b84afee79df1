// The "lingeling" oracle adapter: each operation's engine effect, the model
// and core, the clause export, the refused operations, and random call
// sequences of the algorithms against brute force.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/cl_registry.hh"
#include "clset/vid_manager.hh"
#include "engines/lingeling/lglib_internal.hh"
#include "oracles/adapters/lingeling_ll_wrapper.hh"
#include "support/fatal_exit.hh"
#include "support/ll_random_runs.hh"

namespace {

using namespace LingelingALA;
using Adapter = LingelingLowLevelWrapper;

int user_phase(Adapter& w, int var) {
  // Reads the usr field of the variable and flips it for a negative internal literal, so the
  // result is the phase of the positive external variable.
  int ilit = lglimport(w.solver, var);
  return lglavar(w.solver, ilit)->usr * (ilit < 0 ? -1 : 1);
}

TEST(LingelingAdapter, PhaseCodes) {
  struct Case {
    LINT code;
    int want;  // user phase afterwards, starting from -1 (or +1 for code 3)
  };
  const Case cases[] = {{1, 1}, {-1, -1}, {0, -1}, {2, -1}, {3, 0}, {-7, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    IDManager idm;
    Adapter w(idm);
    IntVector cl = {1, 2};
    w.add_clause(0, cl);
    // The first call sets 1 for code 0 and 0 for every other code; 1 is the only code that ends
    // positive, 3 ends at 0, and 0, 2, -1 and -7 all end at -1.
    w.set_phase(2, c.code == 0 ? 1 : 0);  // a different phase first
    w.set_phase(2, c.code);
    EXPECT_EQ(user_phase(w, 2), c.code == 0 ? -1 : c.want);
  }
}

TEST(LingelingAdapter, InitRunSetsPhaseAndVerbosity) {
  struct Case {
    LINT mode;
    int phase;
  };
  // phase_mode 0 gives phase -1, 1 and 3 give 1, and 2 and 5 give 0; verbosity 23 gives verbose 3,
  // and verbosity 5 gives 0.
  const Case cases[] = {{0, -1}, {1, 1}, {2, 0}, {5, 0}, {3, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    IDManager idm;
    Adapter w(idm);
    lglsetopt(w.solver, "phase", 1);
    w.phase_mode = c.mode;
    w.verbosity = 23;
    w.init_run();
    EXPECT_TRUE(w.run_active);
    EXPECT_EQ(lglgetopt(w.solver, "phase"), c.phase);
    EXPECT_EQ(lglgetopt(w.solver, "verbose"), 3);
    w.verbosity = 5;
    w.init_run();
    EXPECT_EQ(lglgetopt(w.solver, "verbose"), 0);
  }
  IDManager idm;
  Adapter w(idm);
  // A fresh adapter starts with simplify at 0.
  EXPECT_EQ(lglgetopt(w.solver, "simplify"), 0);
}

TEST(LingelingAdapter, ModelHasMaxVarPlusOneEntries) {
  IDManager idm;
  Adapter w(idm);
  IntVector a = {1, -6}, b = {-1};
  w.add_clause(0, a);
  w.add_clause(0, b);
  w.init_run();
  ASSERT_EQ(w.solve(), SAT_True);
  const IntVector& m = w.get_model();
  // Index 0 is unused and holds 0; the clauses force -1 and -6, and the untouched variables 2 to 5
  // still get a sign.
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(w.nvars(), 7);
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(m[1], -1);
  EXPECT_EQ(m[6], -1);
  for (size_t i = 1; i < m.size(); i++) EXPECT_TRUE(m[i] == 1 || m[i] == -1) << i;
}

TEST(LingelingAdapter, TwiceAssumedFailedVariableIsTwiceInTheCore) {
  IDManager idm;
  Adapter w(idm);
  IntVector a = {-3, -4};
  w.add_clause(0, a);
  w.init_run();
  w.set_assumption(3, 1);
  IntVector more = {4, 3, -5};
  w.set_assumptions(more);
  // Assumptions collect in call order and duplicates are kept.
  EXPECT_EQ(w.assump_buf, (std::vector<int>{3, 4, 3, -5}));
  ASSERT_EQ(w.solve(), SAT_False);
  IntVector core = w.get_unsat_core();
  std::sort(core.begin(), core.end());
  // (-3 -4) conflicts with assuming 3 and 4; 3 was assumed twice and appears twice, while -5 is
  // not in the core.
  EXPECT_EQ(core, (IntVector{3, 3, 4}));
  // After an unsatisfiable answer the model is empty.
  EXPECT_TRUE(w.get_model().empty());
}

TEST(LingelingAdapter, ClauseCountSelectorsAndPreprocessing) {
  IDManager idm;
  Adapter w(idm);
  IntVector c = {1, 2};
  w.add_clause(0, c);
  w.add_clause(0, c);  // a duplicate counts again
  // A nonzero first argument freezes that variable once for each clause it is given with.
  w.add_clause(9, c);
  BasicClause bc(IntVector{2, 3}, 1);
  w.add_clause(9, &bc);
  EXPECT_EQ(w.ncls(), 4);
  EXPECT_EQ(w.solver->ext[9].frozen, 2);  // once per clause
  w.unfreeze_var(9);
  EXPECT_EQ(w.solver->ext[9].frozen, 1);
  w.freeze_var(3);
  EXPECT_EQ(w.solver->ext[3].frozen, 1);
  EXPECT_TRUE(w.is_preprocessing());
  const int64_t simps = w.solver->stats->calls.simp;
  // Each preprocess(false) counts one simp call; preprocess(true) sets plain to 1 and turns
  // simp_enabled off, and every later call returns 0 without further simp calls.
  w.preprocess(false);
  w.preprocess(false);
  EXPECT_EQ(w.solver->stats->calls.simp, simps + 2);
  w.preprocess(true);
  EXPECT_EQ(lglgetopt(w.solver, "plain"), 1);
  EXPECT_FALSE(w.simp_enabled);
  EXPECT_EQ(w.preprocess(true), 0);
  EXPECT_EQ(w.preprocess(false), 0);
  EXPECT_EQ(w.solver->stats->calls.simp, simps + 3);
  // A replaced engine keeps the count and the switch, not the clauses.
  w.set_random_seed(77);
  EXPECT_EQ(lglgetopt(w.solver, "seed"), 77);
  // The new engine is empty, holding only variable slot 0, and its seed and simplify options are
  // back at 0.
  w.reset_solver();
  EXPECT_EQ(w.ncls(), 4);
  EXPECT_FALSE(w.simp_enabled);
  EXPECT_EQ(w.preprocess(false), 0);
  EXPECT_EQ(w.nvars(), 1);
  EXPECT_EQ(lglgetopt(w.solver, "simplify"), 0);
  EXPECT_EQ(lglgetopt(w.solver, "seed"), 0);
  EXPECT_EQ(w.get_raw_solver_ptr(), (void*)w.solver);
}

TEST(LingelingAdapter, PreprocessAnswers) {
  IDManager idm;
  Adapter w(idm);
  IntVector a = {1}, b = {-1};
  w.add_clause(0, a);
  w.add_clause(0, b);
  // The units 1 and -1 contradict each other, so preprocessing alone answers SAT_False.
  EXPECT_EQ(w.preprocess(false), SAT_False);
}

// The registry does not own its clauses: a test frees those it made.
void free_clauses(ClauseRegistry& reg) {
  // Each indexed clause is deleted, then both maps are cleared so that no pointer to a deleted
  // clause remains.
  for (auto& [lits, cl] : reg.lit_index) delete cl;
  reg.lit_index.clear();
  reg.ref_counts.clear();
}

std::vector<IntVector> contents(BasicClauseSet& set) {
  std::vector<IntVector> res;
  for (BasicClause* cl : set.clauses) res.push_back(cl->cl_lits());
  // Clauses are sorted so the result does not depend on set order; literal order within a clause
  // is as exported.
  std::sort(res.begin(), res.end());
  return res;
}

TEST(LingelingAdapter, ExportOfClausesAndUnits) {
  IDManager idm;
  Adapter w(idm);
  ClauseRegistry reg;
  BasicClauseSet set;
  set.registry = &reg;
  set.weight_mode = BasicClauseSet::kWeightUnit;
  w.get_solver_clauses(set);  // empty engine: nothing
  EXPECT_EQ(set.size(), 0u);
  EXPECT_EQ(set.max_var, 0u);
  IntVector a = {2, -1}, b = {-5}, c = {4, 2, 6};
  for (IntVector* x : {&a, &b, &c}) w.add_clause(0, *x);
  // A clause already registered keeps its identifier; one already in the set
  // keeps its weight.
  BasicClause* known = reg.find_or_create(IntVector{-1, 2});
  BasicClause* held = reg.find_or_create(IntVector{2, 4, 6});
  set.clauses.insert(held);
  held->set_weight(5);
  const LINT known_id = known->get_id();
  w.get_solver_clauses(set);
  // The exported clauses come out with sorted literals: (2 -1) becomes (-1 2) and (4 2 6) becomes
  // (2 4 6).
  EXPECT_EQ(contents(set), (std::vector<IntVector>{{-5}, {-1, 2}, {2, 4, 6}}));
  EXPECT_EQ(reg.lookup(IntVector{-1, 2}), known);
  EXPECT_EQ(known->get_id(), known_id);
  // known takes weight 1 under the unit weight mode, while held keeps 5 because it was already in
  // the set.
  EXPECT_EQ(known->get_weight(), 1);
  EXPECT_EQ(held->get_weight(), 5);
  EXPECT_EQ(set.max_var, 6u);
  // The set is emptied before the registry frees the clauses, so it holds no deleted pointers.
  set.clauses.clear();
  free_clauses(reg);
}

TEST(LingelingAdapter, ExportSortsByVariableKeepingBothSigns) {
  IDManager idm;
  Adapter w(idm);
  for (int v = 1; v <= 3; v++) lglimport(w.solver, v);
  // The engine never keeps a tautology itself; put (1 -3 3) into its lists.
  int i1 = lglimport(w.solver, 1), i3 = lglimport(w.solver, 3);
  lglwchtrn(w.solver, i1, -i3, i3, 0);
  ClauseRegistry reg;
  BasicClauseSet set;
  set.registry = &reg;
  w.get_solver_clauses(set);
  ASSERT_EQ(set.size(), 1u);
  IntVector got = (*set.clauses.begin())->cl_lits();
  ASSERT_EQ(got.size(), 3u);
  EXPECT_EQ(got[0], 1);
  EXPECT_EQ(std::abs(got[1]), 3);
  // Literals are sorted by variable: 1 first, then 3 and -3 in either order, both kept.
  EXPECT_EQ(got[1] + got[2], 0);
  set.clauses.clear();
  free_clauses(reg);
}

TEST(LingelingAdapter, RandomCallsAgreeWithBruteForce) {
  ll_random::random_runs<Adapter>(false, false);
  ll_random::random_runs<Adapter>(true, false);
}

TEST(LingelingAdapterDeath, RefusedOperationsEndTheRun) {
  auto protocol = [] {
    IDManager idm;
    Adapter w(idm);
    IntVector c = {1, 2};
    w.add_clause(3, c);
    IntVector a = {3};
    w.init_run();
    w.clear_assumptions();
    w.set_assumptions(a);
    // The death test runs the lambda in a child; every step before set_max_conflicts works
    // normally.
    w.set_max_conflicts(-1);
  };
  EXPECT_TOOL_ABORT(protocol(), "set_max_conflicts() is not implemented in this solver.");
  IDManager idm;
  Adapter w(idm);
  EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
  // unset_phase_hard reports the set_phase_hard message.
  EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
}

// Variables beyond the engine limit would wrap to other literals in 32 bits.
TEST(LingelingAdapterDeath, VariableBeyondTheLimitEndsTheRun) {
  const ULINT big = engine_adapter::kMaxEngineVar + 1;
  const std::string msg = "variable " + std::to_string(big) +
                          " is too large for the lingeling SAT solver (largest: " +
                          std::to_string(engine_adapter::kMaxEngineVar) + ").";
  IDManager idm;
  Adapter w(idm);
  // Narrowed to 32 bits, 2^32+1 becomes 1, so the literal would clash with 1; the adapter must
  // reject it on the full value and report 2^32+1.
  IntVector c = {1, -(LINT)((1ULL << 32) + 1)};  // would narrow to -1
  const std::string wrap = "variable " + std::to_string((1ULL << 32) + 1) +
                           " is too large for the lingeling SAT solver (largest: " +
                           std::to_string(engine_adapter::kMaxEngineVar) + ").";
  EXPECT_TOOL_ABORT(w.add_clause(0, c), wrap);
  IntVector ok = {1};
  // Each entry point checks the limit: add_clause's first argument, single and listed assumptions,
  // freezing and phases.
  EXPECT_TOOL_ABORT(w.add_clause(big, ok), msg);
  EXPECT_TOOL_ABORT(w.set_assumption(big, 1), msg);
  IntVector a = {(LINT)big};
  EXPECT_TOOL_ABORT(w.set_assumptions(a), msg);
  EXPECT_TOOL_ABORT(w.freeze_var(big), msg);
  EXPECT_TOOL_ABORT(w.set_phase(big, 1), msg);
}

}  // namespace
