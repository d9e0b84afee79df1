#pragma once
// SATSolverLowLevelWrapper: the one incremental SAT-oracle interface through
// which every algorithm drives a SAT engine. Literals are DIMACS-style signed
// 64-bit integers; solve() answers 8192 (SAT), 8193 (UNSAT) or another code
// (no answer within the budget).
#include <cstdio>
#include <vector>

#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"

class BasicClause;
class BasicClauseSet;

constexpr int SAT_True = 8192;
constexpr int SAT_False = 8193;
constexpr int SAT_Unknown = 8194;  // no answer (Lingeling and PicoSAT adapters)
constexpr int SAT_NoAnswer = 0;    // no answer (MiniSat-family and Glucose adapters)

class SATSolverLowLevelWrapper {
 public:
  explicit SATSolverLowLevelWrapper(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverLowLevelWrapper() = default;

  SATSolverLowLevelWrapper(const SATSolverLowLevelWrapper&) = delete;
  SATSolverLowLevelWrapper& operator=(const SATSolverLowLevelWrapper&) = delete;

  virtual void init_run() = 0;
  virtual int solve() = 0;
  virtual void reset_run() = 0;
  virtual void reset_solver() = 0;
  virtual LINT nvars() = 0;
  virtual LINT ncls() = 0;
  virtual void set_phase(ULINT var, LINT sign) = 0;
  virtual void set_phase_hard(ULINT var, LINT sign) = 0;
  virtual void unset_phase_hard(ULINT var) = 0;
  virtual void set_max_conflicts(LINT n) { max_conflicts = n; }
  virtual void set_proof_trace_stream(FILE* stream);
  virtual void set_random_seed(ULINT seed);
  virtual void set_max_problem_var(ULINT n) {}
  virtual void set_assumption(ULINT var, LINT flag) = 0;
  virtual void set_assumptions(IntVector& lits) = 0;
  virtual void clear_assumptions() = 0;
  virtual const IntVector& get_model() { return model; }
  virtual void get_model(IntVector& out) {
    if (&out != &model) out = model;
  }
  virtual const IntVector& get_unsat_core() { return unsat_core; }
  virtual void get_unsat_core(IntVector& out) {
    if (&out != &unsat_core) out = unsat_core;
  }
  virtual void add_clause(ULINT id, IntVector& lits) = 0;
  virtual void add_clause(ULINT id, BasicClause* cl) = 0;
  virtual void add_clauses(IntVector& ids, BasicClauseSet& set);
  virtual void add_final_clause(BasicClause* cl) { add_clause(0, cl); }
  virtual void add_final_clause(IntVector& lits) { add_clause(0, lits); }
  virtual void del_clause(ULINT id, IntVector& lits) { del_clause(id, static_cast<BasicClause*>(nullptr)); }
  virtual void del_clause(ULINT id, BasicClause* cl);
  virtual void del_clauses(IntVector& ids, BasicClauseSet& set);
  virtual void make_clause_final(ULINT id, BasicClause* cl);
  virtual bool is_preprocessing() { return false; }
  virtual int preprocess(bool turn_off = false);
  virtual void freeze_var(ULINT var);
  virtual void unfreeze_var(ULINT var);
  virtual void print_cnf(const char* path);
  virtual void simplify();
  virtual void get_solver_clauses(BasicClauseSet& out);
  virtual double get_activity(ULINT var);
  virtual int get_polarity(ULINT var);
  virtual void remove_learned(int n);
  virtual void cleanup_solver();
  virtual void* get_raw_solver_ptr();

  IDManager& idmgr;
  IntVector model;
  IntVector unsat_core;
  LINT phase_mode = 2;
  LINT max_conflicts = -1;
  LINT verbosity = 0;
  bool run_active = false;
  bool compute_model = true;
  bool compute_core = true;
};
