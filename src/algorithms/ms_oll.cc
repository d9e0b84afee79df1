// MSUOLL: core loop with an oracle rebuilt after every core, relaxation into
// the hard clause set, and the real-cost line.
#include "algorithms/ms_oll.hh"

#include <iostream>

MSUOLL::MSUOLL(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
               IntVector& relax)
    : MSUOLLBase(hard, soft, weights, ids, options, relax) {
  alg_kind = 16;
  tag = " (msu-oll) ";
}

bool MSUOLL::solve_normal() {
  if (!hard_sat) return false;
  if (has_rvars && !rvars.empty()) {
    bound_unsat_cores(false);
    reinit_oracle();
  }
  if (use_bounds && !has_rvars) {
    const LINT r = compute_bounds();
    if (r == -1) return false;
    const bool done = r == 1 && bounds_model_optimal();
    if (done && !in_steps) return true;
    // The disjoint cores' clauses went to the hard set; the oracle of the
    // loop, or of the next step, must hold them.
    bound_unsat_cores(false);
    reinit_oracle();
    if (done) return true;
  }
  return solve_loop(true);
}

bool MSUOLL::solve_loop(bool) {
  while (true) {
    if (call_oracle(assumps, sums_assumed) == SAT_True) break;
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(true)) return false;
    if (verbose) {
      std::cout << "c" << tag << "n cores:" << unsat_calls << ";" << " n sums:" << n_sums << ";"
                << " curr cost:" << cost << ";" << core_sz_label << core_sums.size() + core.size()
                << " core min:" << core_min << std::endl;
    }
    reinit_oracle();
  }
  take_model();
  if (verbose) std::cout << "c o " << real_cost(solution) << " (real one)" << std::endl;
  return true;
}

void MSUOLL::reset() {
  MSUOLLBase::reset();
  reinit_oracle();
}

void MSUOLL::harden_unit_core(ULINT idx) {
  for (LINT l : soft_cls[idx]) give_clause(IntVector{-l});
  active[idx] = false;
}

void MSUOLL::relax_whole(ULINT idx, IntVector& lits) {
  IntVector& cl = soft_cls[idx];
  const LINT r = id_mgr.new_id();
  lits.push_back(r);
  if (!cl.empty()) cl.back() = r;
  rvars.push_back(r);
  phase_lits.push_back(-r);
  aux_map[static_cast<ULINT>(r)] = idx;
  give_clause(cl);
  give_clause(IntVector{assumps[idx]});
  active[idx] = false;
}
