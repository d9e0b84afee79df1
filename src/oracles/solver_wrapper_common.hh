/*
 * Adapters fill the public model and unsat_core after a solve, and the default getters either
 * return them by reference or copy them into the caller's container. Of the operations with a body
 * here, set_max_conflicts only stores its argument and is_preprocessing answers false; the rest
 * call tool_abort with their own name. Copying is deleted, and idmgr is held by reference, so the
 * IDManager must outlive the wrapper.
 */
#pragma once
// SATSolverWrapperCommon: what the incremental and the non-incremental oracle
// interfaces share to the letter: the engine-run operations, the model and
// core with their getters, the run switches and the optional operations
// whose default ends the run. Core is the type of an unsatisfiable core.
#include <cstdio>

#include "clset/basic_types.hh"
#include "clset/tool_abort.hh"
#include "clset/vid_manager.hh"

class BasicClauseSet;

template <class Core>
class SATSolverWrapperCommon {
 public:
  explicit SATSolverWrapperCommon(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverWrapperCommon() = default;

  SATSolverWrapperCommon(const SATSolverWrapperCommon&) = delete;
  SATSolverWrapperCommon& operator=(const SATSolverWrapperCommon&) = delete;

  virtual void init_run() = 0;
  virtual int solve() = 0;
  virtual void reset_run() = 0;
  virtual void reset_solver() = 0;
  virtual LINT nvars() = 0;
  virtual LINT ncls() = 0;
  virtual void set_phase(ULINT var, LINT sign) = 0;
  virtual void set_max_conflicts(LINT n) { max_conflicts = n; }
  virtual void set_proof_trace_stream(FILE*) {
    tool_abort("set_proof_trace_stream() is not implemented for this solver.");
  }
  virtual void set_random_seed(ULINT) { tool_abort("set_random_seed() is not implemented for this solver."); }
  virtual const IntVector& get_model() { return model; }
  virtual void get_model(IntVector& out) {
    // Calling get_model(model) with the member itself skips the self-copy; get_unsat_core below
    // does the same.
    if (&out != &model) out = model;
  }
  virtual const Core& get_unsat_core() { return unsat_core; }
  virtual void get_unsat_core(Core& out) {
    if (&out != &unsat_core) out = unsat_core;
  }
  virtual bool is_preprocessing() { return false; }
  virtual void freeze_var(ULINT) { tool_abort("freeze_var() is not implemented for this solver."); }
  virtual void unfreeze_var(ULINT) { tool_abort("unfreeze_var() is not implemented for this solver."); }
  virtual void print_cnf(const char*) { tool_abort("print_cnf() is not implemented for this solver."); }
  virtual void simplify() { tool_abort("simplify() is not implemented for this solver."); }
  virtual void get_solver_clauses(BasicClauseSet&) {
    tool_abort("get_solver_clauses() is not implemented for this solver.");
  }
  virtual double get_activity(ULINT) { tool_abort("get_activity() is not implemented in this solver."); }
  virtual void remove_learned(int) { tool_abort("remove_learned() is not implemented in this solver."); }
  virtual void cleanup_solver() { tool_abort("cleanup_solver() is not implemented in this solver."); }
  virtual void* get_raw_solver_ptr() { tool_abort("get_raw_solver_ptr() is not implemented for this solver."); }

  IDManager& idmgr;
  IntVector model;
  Core unsat_core;
  // Stays -1 until set_max_conflicts stores another value, which that setter accepts unchecked.
  LINT max_conflicts = -1;
  LINT verbosity = 0;
  // Set by SATSolverLowLevelNonIncrWrapper's open_run and cleared by its mark_solver_ready and
  // close_run; refuse_addition_if_running aborts while it is true.
  bool run_active = false;
  bool compute_model = true;
  bool compute_core = true;
};
