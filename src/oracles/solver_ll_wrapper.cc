#include "oracles/solver_ll_wrapper.hh"

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"

// Default bodies of the optional operations. The selector operations are
// expressed through unit clauses: del_clause(id) disables every clause guarded
// by id for good, make_clause_final(id) makes them permanent.

void SATSolverLowLevelWrapper::set_proof_trace_stream(FILE*) {
  tool_abort("set_proof_trace_stream() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::set_random_seed(ULINT) {
  tool_abort("set_random_seed() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::add_clauses(IntVector& ids, BasicClauseSet& set) {
  // The i-th identifier guards the i-th clause in the set's iteration order.
  if (set.size() < ids.size()) tool_abort("add_clauses(): fewer clauses than selector identifiers.");
  auto it = set.begin();
  for (LINT id : ids) {
    add_clause(static_cast<ULINT>(id), *it);
    ++it;
  }
}

void SATSolverLowLevelWrapper::del_clause(ULINT id, BasicClause*) {
  IntVector unit{-static_cast<LINT>(id)};
  add_final_clause(unit);
}

void SATSolverLowLevelWrapper::del_clauses(IntVector& ids, BasicClauseSet&) {
  for (LINT id : ids) del_clause(static_cast<ULINT>(id), static_cast<BasicClause*>(nullptr));
}

void SATSolverLowLevelWrapper::make_clause_final(ULINT id, BasicClause*) {
  IntVector unit{static_cast<LINT>(id)};
  add_final_clause(unit);
}

int SATSolverLowLevelWrapper::preprocess(bool) {
  tool_abort("preprocess() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::freeze_var(ULINT) {
  tool_abort("freeze_var() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::unfreeze_var(ULINT) {
  tool_abort("unfreeze_var() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::print_cnf(const char*) {
  tool_abort("print_cnf() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::simplify() {
  tool_abort("simplify() is not implemented for this solver.");
}

void SATSolverLowLevelWrapper::get_solver_clauses(BasicClauseSet&) {
  tool_abort("get_solver_clauses() is not implemented for this solver.");
}

double SATSolverLowLevelWrapper::get_activity(ULINT) {
  tool_abort("get_activity() is not implemented in this solver.");
}

int SATSolverLowLevelWrapper::get_polarity(ULINT) {
  tool_abort("get_polarity() in not implemented in this solver");
}

void SATSolverLowLevelWrapper::remove_learned(int) {
  tool_abort("remove_learned() is not implemented in this solver.");
}

void SATSolverLowLevelWrapper::cleanup_solver() {
  tool_abort("cleanup_solver() is not implemented in this solver.");
}

void* SATSolverLowLevelWrapper::get_raw_solver_ptr() {
  tool_abort("get_raw_solver_ptr() is not implemented for this solver.");
}
