#pragma once
// SATSolverLowLevelNonIncrWrapper: the oracle interface of the
// non-incremental family. One engine per formula; clauses come as BasicClause
// objects and an unsatisfiable core goes back as those objects (borrowed,
// never freed by the adapter). Result codes as in the incremental interface.
//
// Protocol of one formula: init_solver, clause additions (each answers the
// engine's index of the clause, negative when not added), init_run, solve,
// get_model or get_unsat_core, reset_run, reset_solver. Additions while a run
// is open end the process with the adapter's own text.
#include <cstdio>
#include <functional>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_ll_wrapper.hh"

class BasicClauseSet;

class SATSolverLowLevelNonIncrWrapper {
 public:
  explicit SATSolverLowLevelNonIncrWrapper(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverLowLevelNonIncrWrapper() = default;

  SATSolverLowLevelNonIncrWrapper(const SATSolverLowLevelNonIncrWrapper&) = delete;
  SATSolverLowLevelNonIncrWrapper& operator=(const SATSolverLowLevelNonIncrWrapper&) = delete;

  virtual void init_solver() = 0;
  virtual void init_run() = 0;
  virtual int solve() = 0;
  virtual void reset_run() = 0;
  virtual void reset_solver() = 0;
  virtual LINT nvars() = 0;
  virtual LINT ncls() = 0;
  virtual void set_phase(ULINT var, LINT sign) = 0;
  virtual void set_max_conflicts(LINT limit) { max_conflicts = limit; }
  virtual void set_proof_trace_stream(FILE*) {
    tool_abort("set_proof_trace_stream() is not implemented for this solver.");
  }
  virtual void set_random_seed(ULINT) { tool_abort("set_random_seed() is not implemented for this solver."); }
  virtual const IntVector& get_model() { return model; }
  virtual void get_model(IntVector& out) {
    if (&out != &model) out = model;
  }
  virtual const std::vector<BasicClause*>& get_unsat_core() { return unsat_core; }
  virtual void get_unsat_core(std::vector<BasicClause*>& out) {
    if (&out != &unsat_core) out = unsat_core;
  }
  virtual int add_clause(BasicClause* clause) = 0;
  virtual int add_clause(BasicClause*, std::function<bool(LINT)>) {
    tool_abort("add_clause with literal test is not implemented in this solver");
  }
  virtual int add_clause(IntVector& lits) = 0;
  virtual void add_clauses(BasicClauseSet& set) = 0;
  virtual int add_untraceable_clause(BasicClause* clause) { return add_clause(clause); }
  virtual int add_untraceable_clause(IntVector& lits) { return add_clause(lits); }
  virtual bool is_preprocessing() { return false; }
  virtual int preprocess(bool) { tool_abort("preprocess() is not implemented for this solver."); }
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
  std::vector<BasicClause*> unsat_core;
  LINT phase_mode = 1;  // 3 leaves the engine's phase setting alone
  LINT verbosity = 0;
  bool solver_ready = false;
  bool run_active = false;
  LINT max_conflicts = -1;
  bool compute_model = true;
  bool compute_core = true;
};
