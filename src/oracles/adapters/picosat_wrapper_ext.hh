#pragma once
// PicosatWrapperExt: the one-shot PicoSAT bridge that also gives back the
// decision level of every variable after a satisfiable answer.
#include "oracles/adapters/picosat_bridge.hh"

class PicosatWrapperExt {
 public:
  void init() {}
  void reset() { cl_by_index.clear(); }
  bool is_dvar(LINT lit) { return picosat_bridge::is_decision_lit(lit); }
  void print_cnf(const char* path) { picosat_bridge::print_cnf(path); }
  void get_var_levels(IntVector& lv) { picosat_bridge::fill_levels(lv, max_var); }
  int run_sat_solver();

  BasicClauseSet* clset = nullptr;
  IntVector* model = nullptr;
  IntVector* levels = nullptr;  // decision levels after a satisfiable answer
  std::vector<BasicClause*> cl_by_index;
  ULINT max_var = 0;
};
