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

 protected:
  // The run protocol that every adapter follows, in one place.
  // A fresh engine is ready: no run is open.
  void mark_solver_ready() {
    solver_ready = true;
    run_active = false;
  }
  // init_run: a run opens with an empty model and core.
  void open_run() {
    run_active = true;
    model.clear();
    unsat_core.clear();
  }
  // reset_run: the run closes; model and core are dropped.
  void close_run() {
    run_active = false;
    model.clear();
    unsat_core.clear();
  }
  // Every clause addition first calls this with the adapter's own text:
  // while a run is open the process ends with it.
  void refuse_addition_if_running(const char* text) const {
    if (run_active) tool_abort(text);
  }
  // Records clause under its engine index in table (grown with nulls).
  static void record_clause(std::vector<BasicClause*>& table, int index, BasicClause* clause) {
    if (table.size() < static_cast<size_t>(index) + 1) table.resize(static_cast<size_t>(index) + 1, nullptr);
    table[static_cast<size_t>(index)] = clause;
  }
  // The timing line before (start) or after an engine call, from verbosity 10 on.
  void report_sat_call(bool start) const;
};
