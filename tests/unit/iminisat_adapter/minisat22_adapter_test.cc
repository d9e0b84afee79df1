// What only the Minisat adapters ("minisat", "minisats") do: selector
// clauses, saved-phase hints, their timing lines and verbosity rules, the
// DIMACS dump, the selector operations over a clause set, and their errors.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "clset/basic_clause_set.hh"
#include "clset/vid_manager.hh"
#include "oracles/adapters/minisat_ll_wrapper.hh"
#include "support/fatal_exit.hh"

namespace {

using Plain = Minisat22LowLevelWrapper;
using Simp = Minisat22SLowLevelWrapper;

// The engine's problem clauses as DIMACS literals, in engine order.
template <class A>
std::vector<IntVector> engine_clauses(const A& w) {
  std::vector<IntVector> out;
  for (int i = 0; i < w.solver->clauses.size(); i++) {
    const auto& c = w.solver->arena[w.solver->clauses[i]];
    IntVector lits;
    for (int k = 0; k < c.size(); k++) lits.push_back(Minisat::sign(c[k]) ? -Minisat::var(c[k]) : Minisat::var(c[k]));
    out.push_back(lits);
  }
  return out;
}

template <class A>
std::string cnf_text(A& w) {
  char path[] = "/tmp/tv_minisat22_XXXXXX";
  int fd = mkstemp(path);
  close(fd);
  w.print_cnf(path);
  FILE* f = std::fopen(path, "r");
  std::string out;
  for (int ch; (ch = std::fgetc(f)) != EOF;) out.push_back((char)ch);
  std::fclose(f);
  std::remove(path);
  return out;
}

template <class A>
int call(A& w, IntVector assumps) {
  w.init_run();
  w.clear_assumptions();
  w.set_assumptions(assumps);
  return w.solve();
}

TEST(Minisat22Adapter, SelectorAndPlainClauses) {
  IDManager idm;
  Simp w(idm);
  IntVector c = {1, -2};
  w.add_clause(3, c);
  EXPECT_EQ(w.nvars(), 4);
  // Variable 0 exists but is never used; the selector comes as -3.
  EXPECT_EQ(engine_clauses(w), (std::vector<IntVector>{{1, -2, -3}}));
  EXPECT_EQ(w.solver->frozen[3], 1);  // selectors survive preprocessing
  EXPECT_EQ(w.solver->frozen[1], 0);

  // Identifier 0 adds the plain clause: a unit, assigned at once.
  Plain p(idm);
  IntVector u = {1};
  p.add_clause(0, u);
  EXPECT_EQ(p.solver->clauses.size(), 0);
  ASSERT_EQ(p.solver->trail.size(), 1);
  EXPECT_EQ(Minisat::toInt(p.solver->trail[0]), 2);
  EXPECT_EQ(call(p, {-1}), SAT_False);
}

TEST(Minisat22Adapter, PhaseHintsGoToTheSavedPhase) {
  IDManager idm;
  Plain w(idm);
  IntVector c = {1, 2};
  w.add_final_clause(c);
  EXPECT_EQ(w.get_polarity(2), 1);  // created true first
  w.set_phase(2, -1);
  EXPECT_EQ(w.get_polarity(2), -1);
  EXPECT_EQ(w.solver->saved_phase[2], 1);
  w.set_phase(9, -1);  // unknown variable: ignored
  EXPECT_EQ(w.nvars(), 3);
  EXPECT_DOUBLE_EQ(w.get_activity(3), -1.0);
  EXPECT_EQ(w.get_polarity(3), 0);

  IDManager idm2;
  Plain n(idm2);
  n.phase_mode = -1;
  n.add_final_clause(c);
  EXPECT_EQ(n.get_polarity(1), -1);
  ASSERT_EQ(call(n, {}), SAT_True);
  EXPECT_NE(n.get_model()[1], n.get_model()[2]);
}

TEST(Minisat22Adapter, TimingLinesAndEngineVerbosity) {
  struct Case {
    LINT verbosity;
    bool start, done, table;
  };
  const Case cases[] = {{9, false, false, false}, {10, false, true, false}, {19, false, true, false},
                        {20, true, true, false},  {21, true, true, true}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.verbosity);
    IDManager idm;
    Plain w(idm);
    IntVector c = {1, 2};
    w.add_final_clause(c);
    w.verbosity = tc.verbosity;
    w.init_run();
    EXPECT_EQ(w.solver->verbosity, tc.table ? 5 : 0);
    testing::internal::CaptureStdout();
    w.solve();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(out.rfind("c Running SAT solver ...CPU Time: ", 0) == 0, tc.start) << out;
    EXPECT_EQ(out.find("c Done running SAT solver... CPU Time: ") != std::string::npos, tc.done) << out;
    EXPECT_EQ(out.find("[ Search Statistics ]") != std::string::npos, tc.table) << out;
    EXPECT_EQ(out.find("restarts"), std::string::npos);  // no engine statistics
    w.reset_run();
    EXPECT_EQ(w.solver->verbosity, 0);
    w.reset_solver();
    EXPECT_EQ(w.solver->verbosity, tc.table ? 5 : 0);
  }
}

TEST(Minisat22Adapter, DimacsDump) {
  IDManager idm;
  Plain w(idm);
  IntVector a = {1, 2, 3}, b = {-1};
  w.add_final_clause(a);
  w.add_final_clause(b);
  // Variable 1 is false at level 0: dropped; 2 and 3 become 1 and 2.
  EXPECT_EQ(cnf_text(w), "p cnf 2 1\n1 2 0\n");

  // The current assumptions are written first and counted in the header,
  // also a variable that no clause has.
  IntVector d = {5, -6};
  w.add_final_clause(d);
  ASSERT_EQ(call(w, {-4, 6}), SAT_True);
  EXPECT_EQ(cnf_text(w), "p cnf 5 4\n-5 0\n4 0\n1 2 0\n3 -4 0\n");
  w.reset_run();
  EXPECT_EQ(w.solver->assumptions.size(), 0);
  EXPECT_EQ(w.solver->decisionLevel(), 0);
  EXPECT_EQ(cnf_text(w), "p cnf 4 2\n1 2 0\n3 -4 0\n");

  IntVector e = {1};
  w.add_final_clause(e);
  EXPECT_EQ(cnf_text(w), "p cnf 1 2\n1 0\n-1 0\n");

  // At engine verbosity above 0 the engine reports what it wrote.
  IDManager idm2;
  Plain v(idm2);
  v.add_final_clause(a);
  v.solver->verbosity = 1;
  testing::internal::CaptureStdout();
  cnf_text(v);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Wrote 1 clauses with 3 variables.\n");
}

// After preprocessing, the dump and the export hold what is left of the
// problem, without the clauses of eliminated variables.
TEST(Minisat22Adapter, DumpAndExportAfterPreprocessing) {
  IDManager idm;
  Simp w(idm);
  IntVector a = {1, 3}, b = {-3, 2}, c = {-3, -1};
  for (IntVector* cl : {&a, &b, &c}) w.add_final_clause(*cl);
  w.freeze_var(1);
  w.freeze_var(2);
  ASSERT_EQ(w.preprocess(false), 0);
  EXPECT_EQ(w.solver->eliminated[3], 1);
  EXPECT_EQ(cnf_text(w), "p cnf 2 1\n1 2 0\n");

  // With more clauses left the waste stays below the compaction threshold.
  IDManager idm2;
  Simp v(idm2);
  for (IntVector* cl : {&a, &b, &c}) v.add_final_clause(*cl);
  for (LINT x = 4; x < 30; x++) {
    IntVector chain = {x, x + 1};
    v.add_final_clause(chain);
  }
  for (ULINT x = 1; x <= 30; x++)
    if (x != 3) v.freeze_var(x);
  ASSERT_EQ(v.preprocess(false), 0);
  EXPECT_EQ(v.solver->eliminated[3], 1);
  BasicClauseSet set;
  v.get_solver_clauses(set);
  EXPECT_EQ(set.size(), 27u);
  for (const BasicClause* cl : set)
    for (LINT l : *cl) EXPECT_NE(l < 0 ? -l : l, 3);
  ASSERT_EQ(call(v, {-1}), SAT_True);
  EXPECT_EQ(v.get_model()[3], 1);  // extended: (x1 | x3) needs x3
}

TEST(Minisat22Adapter, SelectorOperationsOverASet) {
  IDManager idm;
  Plain w(idm);
  // Any two of the three clauses are satisfiable together, all three not.
  BasicClause c1(IntVector{1, 2}, 1), c2(IntVector{-1, 2}, 1), c3(IntVector{-2}, 1);
  BasicClauseSet set;
  for (BasicClause* c : {&c1, &c2, &c3}) set.clauses.insert(c);
  IntVector ids = {10, 11, 12, 13};  // one more than needed: ignored
  w.add_clauses(ids, set);
  EXPECT_EQ(w.nvars(), 13);
  EXPECT_EQ(call(w, {10, 11, 12}), SAT_False);
  EXPECT_EQ(call(w, {10, 11}), SAT_True);
  // Deleting a clause switches its selector off for good.
  w.reset_run();
  w.del_clauses(ids, set);
  EXPECT_EQ(call(w, {}), SAT_True);
  EXPECT_EQ(call(w, {10}), SAT_False);
  w.reset_run();

  // Operations on identifiers the engine does not have yet create them.
  w.make_clause_final(20, nullptr);
  w.del_clause(21, nullptr);
  EXPECT_EQ(w.nvars(), 22);
  EXPECT_EQ(call(w, {-20}), SAT_False);
  EXPECT_EQ(call(w, {21}), SAT_False);
  w.set_assumption(30, 1);
  EXPECT_EQ(w.nvars(), 31);
  w.freeze_var(40);
  w.unfreeze_var(40);
  EXPECT_EQ(w.nvars(), 31);

  IDManager idm2;
  Simp s(idm2);
  IntVector c = {1, 2};
  s.add_final_clause(c);
  s.freeze_var(2);
  EXPECT_EQ(s.solver->frozen[2], 1);
  s.unfreeze_var(2);
  EXPECT_EQ(s.solver->frozen[2], 0);
  s.freeze_var(50);  // unknown variable: ignored
  s.unfreeze_var(50);
  EXPECT_EQ(s.nvars(), 3);
}

TEST(Minisat22AdapterDeathTest, ErrorsEndTheRun) {
  IDManager idm;
  Plain w(idm);
  IntVector c = {1};
  w.add_final_clause(c);
  EXPECT_TOOL_ABORT(w.set_phase_hard(1, 1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.unset_phase_hard(1), "set_phase_hard() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.simplify(), "simplify() is not implemented for this solver.");
  EXPECT_TOOL_ABORT(w.remove_learned(1), "remove_learned() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.cleanup_solver(), "cleanup_solver() is not implemented in this solver.");
  EXPECT_TOOL_ABORT(w.set_proof_trace_stream(stdout), "set_proof_trace_stream() is not implemented for this solver.");
  EXPECT_TOOL_ABORT(w.print_cnf("/nonexistent-dir/x.cnf"),
                    "cannot open file '/nonexistent-dir/x.cnf' for writing the CNF.");
  const std::string too_large = " is too large for the minisat SAT solver (largest: 1073741823).";
  IntVector huge = {1LL << 31};
  EXPECT_TOOL_ABORT(w.add_final_clause(huge), "variable 2147483648" + too_large);
  EXPECT_TOOL_ABORT(w.del_clause(1ULL << 40, nullptr), "variable 1099511627776" + too_large);
  EXPECT_TOOL_ABORT(w.set_assumption(1ULL << 40, 1), "variable 1099511627776" + too_large);

  BasicClause c1(IntVector{1, 2}, 1), c2(IntVector{-1}, 1);
  BasicClauseSet set;
  set.clauses.insert(&c1);
  set.clauses.insert(&c2);
  IntVector one = {7};
  EXPECT_TOOL_ABORT(w.add_clauses(one, set), "add_clauses(): fewer selector identifiers (1) than clauses (2).");
  EXPECT_TOOL_ABORT(w.del_clauses(one, set), "del_clauses(): fewer selector identifiers (1) than clauses (2).");
}

}  // namespace
