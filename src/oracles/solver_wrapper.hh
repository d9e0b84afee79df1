#pragma once
// SATSolverWrapper: the clause-pointer oracle interface. A clause is named by
// its BasicClause object: the caller adds, removes, activates, deactivates and
// finalises clauses by pointer, and an unsatisfiable answer comes back as the
// clauses that took part in it. solve() answers 8192 (SAT) or 8193 (UNSAT).
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/basic_types.hh"
#include "clset/vid_manager.hh"

class BasicClauseSet;

class SATSolverWrapper {
 public:
  explicit SATSolverWrapper(IDManager& imgr) : idmgr(imgr) {}
  virtual ~SATSolverWrapper() = default;

  SATSolverWrapper(const SATSolverWrapper&) = delete;
  SATSolverWrapper& operator=(const SATSolverWrapper&) = delete;

  virtual void init_all() = 0;
  virtual void init_run() = 0;
  virtual int solve() = 0;
  virtual void reset_all() = 0;
  virtual void reset_run() = 0;
  virtual const IntVector& get_model() = 0;
  virtual void get_model(IntVector& out) = 0;
  virtual const std::vector<BasicClause*>& get_unsat_core() = 0;
  virtual void get_unsat_core(std::vector<BasicClause*>& out) = 0;
  virtual long size() = 0;
  virtual void add_clause(BasicClause* cl) = 0;
  virtual void add_clauses(BasicClauseSet& set) = 0;
  virtual bool exists_clause(BasicClause* cl) = 0;
  virtual void replace_clause(BasicClause* cl) = 0;
  virtual void del_clause(BasicClause* cl) = 0;
  virtual void del_all_clauses() = 0;
  virtual void activate_clause(BasicClause* cl) = 0;
  virtual void deactivate_clause(BasicClause* cl) = 0;
  virtual void activate_all_clauses() = 0;
  virtual void deactivate_all_clauses() = 0;

  // Final clauses and groups: a wrapper without them ignores the calls.
  virtual void add_final_clause(BasicClause*) {}
  virtual void add_final_clauses(BasicClauseSet&) {}
  virtual void make_clause_final(BasicClause*) {}
  virtual LINT make_group() { return 0; }
  virtual void add_clause(BasicClause*, LINT) {}
  virtual void activate_group(LINT) {}
  virtual void deactivate_group(LINT) {}
  virtual void del_group(LINT) {}

  virtual void set_literal_phase(LINT lit, int phase) = 0;

  IDManager& idmgr;
  IntVector model;                      // by variable: 1 true, -1 false, 0 unassigned
  std::vector<BasicClause*> unsat_core;  // clauses of the last unsatisfiable answer
  int verbosity = 0;
  bool core_flag = false;  // proof traces and clausal cores (non-incremental wrapper)

 protected:
  virtual void handle_sat_outcome() = 0;
  virtual void handle_unsat_outcome() = 0;
};
