#pragma once
// Incremental oracle adapter over the Lingeling engine ("lingeling"): clauses,
// selectors, assumptions and phase preferences go to the engine's handle API;
// answers map to 8192/8193/8194; the engine's clauses and units can be copied
// into a BasicClauseSet. Conflict limits and hard phases end the run.
#include <vector>

#include "engines/lingeling/lglib.hh"
#include "oracles/engine_adapter.hh"

class LingelingLowLevelWrapper : public EngineAdapter {
 public:
  explicit LingelingLowLevelWrapper(IDManager& imgr);
  ~LingelingLowLevelWrapper() override;

  int solve() override;
  void reset_run() override;
  void reset_solver() override;
  LINT nvars() override;
  LINT ncls() override { return static_cast<LINT>(ncls_count); }
  void set_phase(ULINT var, LINT code) override;
  void set_phase_hard(ULINT var, LINT code) override;
  void unset_phase_hard(ULINT var) override;
  void set_max_conflicts(LINT limit) override;
  void set_random_seed(ULINT seed) override;
  void set_assumption(ULINT var, LINT positive) override;
  void set_assumptions(IntVector& lits) override;
  void clear_assumptions() override { assump_buf.clear(); }
  void add_clause(ULINT id, IntVector& lits) override;
  void add_clause(ULINT id, BasicClause* cl) override;
  bool is_preprocessing() override { return true; }
  int preprocess(bool turn_off = false) override;
  void freeze_var(ULINT var) override;
  void unfreeze_var(ULINT var) override;
  void get_solver_clauses(BasicClauseSet& set) override;
  void* get_raw_solver_ptr() override { return solver; }

  LingelingALA::LGL* solver = nullptr;
  std::vector<int> assump_buf;
  int ncls_count = 0;
  bool simp_enabled = true;

 protected:
  // The engine options of a SAT call: verbosity and default phase.
  void configure_engine() override;

 private:
  template <class It>
  void add_lits(ULINT id, It begin, It end);
};
