#pragma once
// PicosatWrapperNonIncr: the non-incremental clause-pointer oracle over the
// global PicoSAT build. It keeps its clauses itself, in an active and an
// inactive set, and loads the active ones into a fresh engine for every
// solve; with the core flag the core is the engine's clausal core.
#include <unordered_set>
#include <vector>

#include "clset/basic_clause.hh"
#include "oracles/solver_wrapper.hh"

class PicosatWrapperNonIncr : public SATSolverWrapper {
 public:
  using SATSolverWrapper::SATSolverWrapper;
  using SATSolverWrapper::add_clause;

  void init_all() override;
  void init_run() override;
  int solve() override;
  void reset_all() override;
  void reset_run() override;
  const IntVector& get_model() override { return model; }
  void get_model(IntVector& out) override;
  const std::vector<BasicClause*>& get_unsat_core() override { return unsat_core; }
  void get_unsat_core(std::vector<BasicClause*>& out) override;
  long size() override { return static_cast<long>(active.size()); }
  void add_clause(BasicClause* cl) override { active.insert(cl); }
  void add_clauses(BasicClauseSet& set) override;
  bool exists_clause(BasicClause* cl) override { return active.count(cl) != 0; }
  void replace_clause(BasicClause* cl) override;
  void del_clause(BasicClause* cl) override { active.erase(cl); }
  void del_all_clauses() override { active.clear(); }
  void activate_clause(BasicClause* cl) override;
  void deactivate_clause(BasicClause* cl) override;
  void activate_all_clauses() override;
  void deactivate_all_clauses() override;
  void set_literal_phase(LINT lit, int phase) override;

  void print_cnf(const char* path);

  using ClauseSet = std::unordered_set<BasicClause*, ClPtrHash, ClPtrEqual>;
  ClauseSet active;    // loaded by the next solve
  ClauseSet inactive;  // held back
  std::vector<BasicClause*> cl_by_index;  // the clause the engine numbered i
  LINT max_var = 0;
  bool engine_held = false;
  bool engine_loaded = false;  // the held engine has had a solve's clauses

 protected:
  void handle_sat_outcome() override;
  void handle_unsat_outcome() override;

 private:
  void make_engine();
  void drop_engine();
};
