#pragma once
// PicosatWrapperSort: the one-shot PicoSAT bridge that loads the clauses in
// ascending order of their identifiers, can prefer literals for decisions,
// and pads the model up to the run's last identifier.
#include "clset/vid_manager.hh"
#include "oracles/adapters/picosat_bridge.hh"

// Orders clauses by identifier.
struct ClIDLess {
  bool operator()(const BasicClause* a, const BasicClause* b) const { return a->get_id() < b->get_id(); }
};

class PicosatWrapperSort {
 public:
  explicit PicosatWrapperSort(IDManager& imgr) : idmgr(imgr) {}

  void init() {}
  void reset() { cl_by_index.clear(); }
  bool is_dvar(LINT lit) { return picosat_bridge::is_decision_lit(lit); }
  void print_cnf(const char* path) { picosat_bridge::print_cnf(path); }
  void get_var_levels(IntVector& levels) { picosat_bridge::fill_levels(levels, max_var); }
  int run_sat_solver();
  // The literals of important are preferred for decisions.
  int run_sat_solver(IntVector& important);
  void print_trace();
  void compute_unsat_core();

  IDManager& idmgr;
  BasicClauseSet* clset = nullptr;
  IntVector* model = nullptr;
  std::vector<BasicClause*>* core = nullptr;
  std::vector<BasicClause*> cl_by_index;
  ULINT max_var = 0;
  const char* trace_prefix = nullptr;
  LINT trace_count = 0;
  bool hold_count = false;  // writing a trace file keeps trace_count
};
