// Default bodies of the optional operations of the incremental oracle
// interface that it does not share with the non-incremental one.
#include "oracles/solver_ll_wrapper.hh"

#include "clset/basic_clause.hh"
#include "clset/basic_clause_set.hh"
#include "clset/tool_abort.hh"

// The selector operations are expressed through unit clauses: del_clause(id)
// disables every clause guarded by id for good, make_clause_final(id) makes
// them permanent.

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

int SATSolverLowLevelWrapper::get_polarity(ULINT) {
  tool_abort("get_polarity() in not implemented in this solver");
}
