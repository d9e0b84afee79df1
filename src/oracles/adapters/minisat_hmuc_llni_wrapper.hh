#pragma once
// Non-incremental oracle adapter "minisat-hmuc" over MinisatHMUC::SimpSolver.
// Every clause goes in as an interesting constraint; its uid in the engine is
// the clause's index, and an unsatisfiable core comes back as the clause
// objects whose uids the engine's core names.
#include <vector>

#include "engines/minisat-hmuc/SimpSolver.hh"
#include "oracles/solver_llni_wrapper.hh"

class MinisatHMUCLowLevelNonIncrWrapper : public SATSolverLowLevelNonIncrWrapper {
 public:
  explicit MinisatHMUCLowLevelNonIncrWrapper(IDManager& imgr) : SATSolverLowLevelNonIncrWrapper(imgr) {}
  ~MinisatHMUCLowLevelNonIncrWrapper() override;

  void init_solver() override;
  void init_run() override;
  int solve() override;
  void reset_run() override;
  void reset_solver() override;
  LINT nvars() override;
  LINT ncls() override;
  void set_phase(ULINT var, LINT sign) override;
  void set_max_conflicts(LINT) override;
  void set_random_seed(ULINT seed) override;
  int add_clause(BasicClause* clause) override;
  int add_clause(IntVector& lits) override;
  void add_clauses(BasicClauseSet& set) override;
  bool is_preprocessing() override { return true; }
  int preprocess(bool turn_off) override;
  void freeze_var(ULINT var) override;
  void unfreeze_var(ULINT var) override;
  void* get_raw_solver_ptr() override { return solver; }
  virtual void set_phase_hard(ULINT, LINT);
  virtual void unset_phase_hard(ULINT);

  MinisatHMUC::SimpSolver* solver = nullptr;
  bool root_unsat = false;  // the clauses added so far are unsatisfiable at the root
  MinisatHMUC::vec<MinisatHMUC::Lit> lits_buf;
  std::vector<BasicClause*> cl_table;  // clause object by engine uid

 private:
  // Adds lits as an ic clause; its uid, or -1 when the clause got none.
  int add_literals(const IntVector& lits);
  void refuse_if_running() const;
  // The engine, or the end of the run when init_solver has not made one.
  MinisatHMUC::SimpSolver& engine() const;
};
