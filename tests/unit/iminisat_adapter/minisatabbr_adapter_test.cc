// What only the "minisat-abbr" adapter does: its warnings, selector marking,
// its own numbering of program variables beside the engine's abbreviation
// variables, models of nvars() entries, and the operations it leaves out.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "clset/vid_manager.hh"
#include "oracles/adapters/minisat_abbr_ll_wrapper.hh"
#include "oracles/solver_config.hh"
#include "oracles/solver_ll_factory.hh"
#include "support/fatal_exit.hh"

namespace {

using Abbr = MinisatAbbrLowLevelWrapper;

int call(Abbr& w, IntVector assumps) {
  w.init_run();
  w.clear_assumptions();
  w.set_assumptions(assumps);
  return w.solve();
}

TEST(MinisatAbbrAdapter, WarningsAreWrittenBeforeTheEngineExists) {
  IDManager idm;
  testing::internal::CaptureStdout();
  Abbr w(idm);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARN: minisat-abbr needs to know about selectors and assumes <= 1 selector per clause\n");
  testing::internal::CaptureStdout();
  EXPECT_EQ(w.preprocess(false), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "WARN: preprocessing in minisat-abbr has not been tested\n");
  // The factory builds the same adapter, warning first.
  testing::internal::CaptureStdout();
  SATSolverLLFactory factory(idm);
  const std::string name = "minisat-abbr";
  OracleConfig config(0, name);
  auto* made = dynamic_cast<Abbr*>(factory.instance_ptr(config));
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "WARN: minisat-abbr needs to know about selectors and assumes <= 1 selector per clause\n");
  ASSERT_NE(made, nullptr);
  EXPECT_FALSE(made->is_preprocessing());
}

TEST(MinisatAbbrAdapter, SelectorsAndVariableCount) {
  IDManager idm;
  Abbr w(idm);
  IntVector c = {2, -3};
  w.add_clause(9, c);
  EXPECT_EQ(w.nvars(), 10);
  EXPECT_TRUE(w.solver->kind(9) == MinisatAbbr::Solver::kSelector);
  EXPECT_TRUE(w.solver->isOrdinary(2));
  IntVector u = {4};
  w.add_final_clause(u);
  EXPECT_EQ(w.nvars(), 10);
  EXPECT_EQ(call(w, {9, -2}), SAT_True);
  EXPECT_EQ(w.get_model()[3], -1);
  EXPECT_EQ(call(w, {9, -2, 3}), SAT_False);
  IntVector core = w.get_unsat_core();
  std::sort(core.begin(), core.end());
  EXPECT_EQ(core, (IntVector{2, 3, 9}));
}

// Abbreviation variables are made between program variables: the model has
// nvars() entries and later program variables keep their own values.
TEST(MinisatAbbrAdapter, ProgramVariablesAfterAbbreviations) {
  IDManager idm;
  Abbr w(idm);
  w.set_phase(1, -1);  // unknown yet: ignored
  // Deciding 1 false forces a conflict over selectors 3 and 4.
  IntVector c1 = {1, 2}, c2 = {1, -2};
  w.add_clause(3, c1);
  w.add_clause(4, c2);
  w.set_phase(1, -1);
  w.solver->varBumpActivity(1);  // decided first
  ASSERT_EQ(call(w, {3, 4}), SAT_True);
  ASSERT_GT(w.solver->nVars(), 5) << "no abbreviation variable made";
  // Program variables 5 and 6 come after the engine's own variable.
  IntVector c3 = {5, 6}, c4 = {-5}, c5 = {-1, -6};
  w.add_final_clause(c3);
  w.add_final_clause(c4);
  w.add_clause(7, c5);
  EXPECT_EQ(w.nvars(), 8);
  ASSERT_EQ(call(w, {3, 4, 7}), SAT_False);
  IntVector core = w.get_unsat_core();
  std::sort(core.begin(), core.end());
  EXPECT_EQ(core, (IntVector{3, 4, 7}));
  ASSERT_EQ(call(w, {3, 4}), SAT_True);
  const IntVector& m = w.get_model();
  ASSERT_EQ((LINT)m.size(), w.nvars());
  EXPECT_EQ(m[1], 1);
  EXPECT_EQ(m[5], -1);
  EXPECT_EQ(m[6], 1);
}

TEST(MinisatAbbrAdapter, ResetKeepsTheCountAndReadsOnlyTheEngine) {
  IDManager idm;
  Abbr w(idm);
  IntVector c = {5, 6};
  w.add_final_clause(c);
  w.reset_solver();
  EXPECT_EQ(w.nvars(), 7);
  IntVector d = {-2};
  w.add_final_clause(d);
  ASSERT_EQ(call(w, {}), SAT_True);
  const IntVector& m = w.get_model();
  ASSERT_EQ(m.size(), 7u);
  EXPECT_EQ(m[2], -1);
  EXPECT_EQ(m[5], 0);  // no engine variable since the reset
  EXPECT_EQ(m[6], 0);
}

TEST(MinisatAbbrAdapterDeathTest, LeftOutOperationsEndTheRun) {
  IDManager idm;
  Abbr w(idm);
  EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.get_activity(1), "get_activity() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.get_polarity(1), "get_polarity() in not implemented in this solver");
  EXPECT_TOOL_ABORT(w.print_cnf("/tmp/x.cnf"), "print_cnf() is not implemented for this solver.");
  BasicClauseSet set;
  EXPECT_TOOL_ABORT(w.get_solver_clauses(set), "get_solver_clauses() is not implemented for this solver.");
  EXPECT_TOOL_ABORT(w.set_assumption(1ULL << 40, 1),
                    "variable 1099511627776 is too large for the minisat-abbr SAT solver (largest: 1073741823).");
}

}  // namespace
