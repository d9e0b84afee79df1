#pragma once
// PicosatWrapperIncr: the incremental clause-pointer oracle over the global
// PicoSAT build. Every clause carries a fresh selector s from the identifier
// manager; the clause map holds -s while the clause is active and +s while it
// is not, and a solve assumes the stored literal of every held clause.
#include <unordered_map>
#include <vector>

#include "clset/basic_clause.hh"
#include "oracles/solver_wrapper.hh"

class PicosatWrapperIncr : public SATSolverWrapper {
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
  long size() override { return static_cast<long>(cl_map.size()); }
  void add_clause(BasicClause* cl) override;
  void add_clauses(BasicClauseSet& set) override;
  bool exists_clause(BasicClause* cl) override { return cl_map.count(cl) != 0; }
  void replace_clause(BasicClause* cl) override;
  void del_clause(BasicClause* cl) override;
  void del_all_clauses() override;
  void activate_clause(BasicClause* cl) override;
  void deactivate_clause(BasicClause* cl) override;
  void activate_all_clauses() override;
  void deactivate_all_clauses() override;
  void add_final_clause(BasicClause* cl) override;
  void add_final_clauses(BasicClauseSet& set) override;
  void make_clause_final(BasicClause* cl) override;
  void set_literal_phase(LINT lit, int phase) override;

  void print_cnf(const char* path);
  void transmit_assumptions();
  void picosat_add_clause(BasicClause* cl);
  void picosat_add_clause(BasicClause* cl, LINT extra);
  void picosat_add_unit_clause(LINT lit);
  void compute_unsat_core();

  std::unordered_map<BasicClause*, LINT, ClPtrHash, ClPtrEqual> cl_map;  // clause -> assumption literal
  LINT max_var = 0;  // largest |literal| handed to the engine, selectors included

 protected:
  void handle_sat_outcome() override;
  void handle_unsat_outcome() override { compute_unsat_core(); }

 private:
  // The stored literal of a held clause; a clause the wrapper does not hold
  // ends the run (its selector would be the literal 0, an empty clause).
  LINT& held(BasicClause* cl, const char* op);
};
