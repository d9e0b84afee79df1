#pragma once
// SATSolverLowLevelNonIncrWrapper: the oracle interface of the
// non-incremental family. One engine per formula; clauses come as BasicClause
// objects and an unsatisfiable core goes back as those objects (borrowed,
// never freed by the adapter). Result codes as in the incremental interface.
//
// Protocol of one formula: init_solver, clause additions (each answers the
// engine's index of the clause, negative when not added), init_run, solve,
// get_model or get_unsat_core, reset_run, reset_solver. Additions while a run
// is open end the process with the adapter's own text. The operations it
// shares with the incremental interface live in SATSolverWrapperCommon.
#include <functional>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_ll_wrapper.hh"
#include "oracles/solver_wrapper_common.hh"

class BasicClauseSet;

class SATSolverLowLevelNonIncrWrapper : public SATSolverWrapperCommon<std::vector<BasicClause*>> {
 public:
  explicit SATSolverLowLevelNonIncrWrapper(IDManager& imgr) : SATSolverWrapperCommon(imgr) {}

  virtual void init_solver() = 0;
  virtual int add_clause(BasicClause* clause) = 0;
  virtual int add_clause(BasicClause*, std::function<bool(LINT)>) {
    tool_abort("add_clause with literal test is not implemented in this solver");
  }
  virtual int add_clause(IntVector& lits) = 0;
  virtual void add_clauses(BasicClauseSet& set) = 0;
  virtual int add_untraceable_clause(BasicClause* clause) { return add_clause(clause); }
  virtual int add_untraceable_clause(IntVector& lits) { return add_clause(lits); }
  virtual int preprocess(bool) { tool_abort("preprocess() is not implemented for this solver."); }

  LINT phase_mode = 1;  // 3 leaves the engine's phase setting alone
  bool solver_ready = false;
};
