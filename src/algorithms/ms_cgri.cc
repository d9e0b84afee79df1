// CGRI: the bounds phase and the core loop on one incremental oracle.
#include "algorithms/ms_cgri.hh"

#include <iostream>

CGRI::CGRI(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : CoreResolutionOracle<MSAlgoCG>(hard, soft, weights, ids, options, given) {
  alg_kind = 9;
  tag = " (cgri) ";
}

CGRI::~CGRI() = default;

bool CGRI::solve_normal() { return solve_normal_as(AfterBounds::kSameOracle); }

bool CGRI::process_unsat_core(bool add_cost) {
  if (core.empty()) return false;
  nrelaxed += 1;
  // The lightest clause's weight, also when multilevel solving has cleared
  // `weighted` (every clause of a level weighs the same there).
  const LINT m = core_resolution::core_weight(*this);
  resolve_core(m);
  if (add_cost) cost = cgutil::sat_add(cost, m);
  return true;
}

bool CGRI::solve_loop(bool add_cost) {
  IntVector work;
  while (true) {
    work.clear();
    for (ULINT i = 0; i < assumps.size(); ++i) {
      if (assumps[i] < 0 && i < active.size() && active[i]) work.push_back(assumps[i]);
    }
    if (solved_under(work)) return true;
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(add_cost)) return false;
    if (verbose) print_progress();
  }
}
