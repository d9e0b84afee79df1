#pragma once
// PicosatIncrementalWrapper: one global PicoSAT engine kept from init to
// reset; every solve adds its clauses for good, takes its own assumptions and
// answers with a model or the failed assumptions, and with traces on also
// with the core clauses.
#include "oracles/adapters/picosat_bridge.hh"

class PicosatIncrementalWrapper {
 public:
  void init(bool trace_on);
  void reset();
  bool is_dvar(LINT lit) { return picosat_bridge::is_decision_lit(lit); }
  void print_cnf(const char* path) { picosat_bridge::print_cnf(path); }
  void get_var_levels(IntVector& levels) { picosat_bridge::fill_levels(levels, max_var); }
  void transmit_assumptions();
  void transmit_clauses_set();
  void transmit_clauses_vect();
  void handle_sat_outcome();
  void get_core_assumptions();
  void handle_unsat_outcome();
  void get_core_clauses();
  int solve(BasicClauseSet& clauses, IntVector& assumps, IntVector& out);
  int solve(BasicClauseSet& clauses, IntVector& assumps, IntVector& out, BasicClauseSet& core);
  int solve(std::vector<BasicClause*>& clauses, IntVector& assumps, IntVector& out);
  int solve(std::vector<BasicClause*>& clauses, IntVector& assumps, IntVector& out, BasicClauseSet& core);

  // The share of learned clauses (percent) that a list-based solve drops for
  // an output of that many entries at its end.
  static unsigned removed_learned_share(size_t output_entries) { return output_entries > 100 ? 80 : 20; }

  BasicClauseSet* clset = nullptr;                 // clauses of a set-based call
  std::vector<BasicClause*>* cl_list = nullptr;    // clauses of a list-based call
  BasicClauseSet* core_set = nullptr;              // receives core clauses; null: none
  IntVector* assumptions = nullptr;
  IntVector* output = nullptr;                     // model or failed assumptions
  std::vector<BasicClause*> cl_by_index;           // since the engine was created
  ULINT max_var = 0;
  LINT imp_threshold = 0;  // literals over variables above it are deferred
  LINT verbosity = 0;      // timing lines above 0; the engine's verbosity
  int def_phase = 0;       // the engine's global default phase
  bool trace = false;      // trace generation on

 private:
  void load(BasicClause* cl);
  int run_engine(bool list_based);
};
