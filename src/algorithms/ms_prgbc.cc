// PRGBC: the progression of refuted bounds and the hand-over of the last
// interval to a supporting MSU3 or BinC.
#include "algorithms/ms_prgbc.hh"

#include <algorithm>
#include <iostream>

#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

PRGBC::PRGBC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
             IntVector& given)
    : BinC(hard, soft, weights, ids, options, given) {
  step = 1;
  prog_base = opts.prog_base;
  prog_geom = opts.prog_geom;
  // A ratio below 2 would never move the geometric bound.
  if (prog_geom && prog_base < 2) tool_abort("--prog-base must be at least 2 with --prog-geom");
  lb = 0;
  prev_lb = lb;
  alg_kind = 13;
  tag = " (prg-bc) ";
  supp_solver.reset();
}

PRGBC::~PRGBC() = default;

bool PRGBC::solve_normal() {
  // Without the bounds phase the search starts at the current bound.
  if (hard_sat && !(use_bounds && !has_rvars)) cost = lb;
  return BinC::solve_normal();
}

bool PRGBC::process_unsat_core(bool bound) {
  (void)bound;
  if (core.empty()) return false;
  nrelaxed += 1;
  if (relax_unsat_core_()) return true;
  prev_lb = lb;
  LINT next;
  if (prog_geom) {
    step = cgutil::sat_mul(step, prog_base);
    next = cgutil::sat_add(step, start - 1);
  } else {
    next = cgutil::sat_add(lb, start);
  }
  // No bound above ub is ever needed: ub ends the progression.
  lb = cost = std::min(next, std::max(ub, prev_lb + 1));
  // The residual weights follow the whole step, also where ub cuts the bound
  // short: a clause relaxed one step earlier was counted with a full step.
  if (dyn_hard_on) reduce_residuals(next - prev_lb);
  bound_moved = true;
  return true;
}

void PRGBC::do_dyn_hardening() { harden_by_residual(prev_lb); }

bool PRGBC::solve_loop(bool bound) {
  (void)bound;
  if (dyn_hard_on && opts.calc_bounds) compute_global_ub();
  if (verbose) std::cout << "c (prg-bc) curr cost: " << lb << ";" << " relv sz: " << rvars.size() << std::endl;
  bound_unsat_cores(true);
  reinit_oracle();
  bound_moved = false;
  start = lb == 0 ? 1 : lb;
  bool sat = false;
  while (true) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat = true;
      break;
    }
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(true)) return false;
    if (lb >= ub) break;
    if (verbose) std::cout << "c (prg-bc) curr cost: " << cost << ";" << " relv sz: " << rvars.size() << std::endl;
    if (bound_moved && dyn_hard_on) do_dyn_hardening();
    bound_unsat_cores(true);
    reinit_oracle();
    bound_moved = false;
  }
  const LINT c = lb;
  if (start >= c) {
    cost = c;
    // Ended at its first bound: no search step was made, and the call that
    // ended it is not counted.
    if (sat) solution = oracle->solver->get_model();
    return true;
  }
  lb = prev_lb + 1;
  // The oracle was last built in the loop above; the hardening below comes
  // after it.
  oracle_inactive = inactive_count();
  if (sat) {
    sat_calls += 1;
    solution = oracle->solver->get_model();
    ub = get_ub();
    if (dyn_hard_on) {
      compute_global_ub();
      take_global_ub();
      do_dyn_hardening();
    }
  }
  refine_solution();
  return true;
}

void PRGBC::refine_solution() {
  // A refuted bound implies a relaxed clause, so the supporting solver always
  // receives relaxation variables (an empty list would make it start anew).
  if (cgutil::sat_add(lb, 1) < ub && !rvars.empty()) {
    if (verbose) std::cout << std::endl << "c starting supp solver; [" << lb << ", " << ub << "]" << std::endl;
    remove_previous_constraint();
    IntVector given = rvars;
    if (opts.supp_algo == "msu3") supp_solver.reset(new MSU3(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    else supp_solver.reset(new BinC(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    MSU3& s = *supp_solver;
    s.set_bounds(ub, lb, global_ub);
    s.set_data(bvars, assumps, ind2cl_map, aux_map, relax_weights, residual_weights, active);
    // The model of cost ub: a BinC that finds nothing better ends with ub as
    // its cost and must have this model to give back.
    s.solution = solution;
    s.solve_normal();
    s.get_data(hard_cls, soft_cls, wghts, id_mgr, bvars, assumps, rvars, phase_lits, ind2cl_map, aux_map,
               relax_weights, residual_weights, active);
    s.get_bounds(ub, lb, global_ub);
    // A global bound the supporter lowered comes back with its model, or a
    // later step would pair it with an older, dearer model.
    if (!s.global_ub_model.empty()) global_ub_model = s.global_ub_model;
    // The supporter's constraint is the one that stands in the hard clauses
    // now; taking its record lets the next bound replace it.
    constraint_set = s.constraint_set;
    lb = cost = s.cost;
    solution = s.solution;
    sat_calls += s.sat_calls;
    unsat_calls += s.unsat_calls;
    // Clauses hardened since this object's oracle was built (here or by the
    // supporter) are missing from it: the next weight level's bounds search
    // would find models that falsify them and price them without them.
    if (inactive_count() != oracle_inactive) reinit_oracle();
    return;
  }
  settle(lb);
}

ULINT PRGBC::inactive_count() const {
  return static_cast<ULINT>(std::count(active.begin(), active.end(), false));
}

void PRGBC::reset() {
  MSU3::reset();
  ub = topw;
  step = 1;
  lb = 0;
  prev_lb = lb;
  supp_solver.reset();
}

void PRGBC::reset_stratified() {
  BinC::reset_stratified();
  step = 1;
  prev_lb = lb;
}
