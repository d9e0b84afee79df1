// PicosatWrapperSort: loads in identifier order, prefers the given literals
// for decisions and pads the model to the run's last identifier.
#include "oracles/adapters/picosat_bridge_sort.hh"

#include <algorithm>

#include "engines/picosat/picosat/picosat.hh"
#include "oracles/adapters/picosat_ll_wrapper.hh"

// Solves with no preferred literals.
int PicosatWrapperSort::run_sat_solver() {
  IntVector none;
  return run_sat_solver(none);
}

int PicosatWrapperSort::run_sat_solver(IntVector& important) {
  BasicClauseSet& set = picosat_bridge::need_clauses(clset);
  // The preferred literals are range-checked before the engine is set up.
  for (LINT l : important) picosat_adapter::engine_lit(l);
  std::vector<BasicClause*> sorted(set.begin(), set.end());
  // Sorting a copy by identifier makes the engine's clause indices, and so the core order, follow
  // identifier order.
  std::sort(sorted.begin(), sorted.end(), ClIDLess());
  picosat_bridge::start_run(sorted.begin(), sorted.end(), sorted.size(), cl_by_index, max_var);
  // Set only after start_run, because start_run creates the engine.
  for (LINT l : important) ::picosat_set_more_important_lit(static_cast<int>(l));
  const int res = ::picosat_sat(-1);
  if (res == 20) {
    compute_unsat_core();
    if (trace_prefix != nullptr) print_trace();
  } else if (res == 10) {
    if (model != nullptr) {
      picosat_bridge::fill_model(*model, max_var);
      // Pads the model with 1 up to the run's last identifier: with max_var 5 and last 8, the
      // model of six entries grows to nine, and entries 6 to 8 are 1.
      const LINT last = idmgr.last();
      if (last >= 0 && model->size() < static_cast<size_t>(last) + 1) model->resize(static_cast<size_t>(last) + 1, 1);
    }
  } else {
    picosat_bridge::invalid_outcome();
  }
  ::picosat_reset();
  return res;
}

void PicosatWrapperSort::print_trace() {
  // With hold_count set, the same numbered file is written again.
  if (!hold_count) ++trace_count;
  picosat_bridge::write_trace(trace_prefix, trace_count);
}

void PicosatWrapperSort::compute_unsat_core() {
  if (core != nullptr) picosat_bridge::collect_core(cl_by_index, *core);
}
