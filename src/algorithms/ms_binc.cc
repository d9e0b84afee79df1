// BinC: the binary search over the MSU3 relaxation. PRGBC: the progression
// and the hand-over of the last interval to a supporting solver.
#include "algorithms/ms_binc.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/ms_subset_sum.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;
using cgutil::sat_mul;

// ---- BinC ----

BinC::BinC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSU3(hard, soft, weights, ids, options, given) {
  biased = opts.biased;
  alg_kind = 5;
  tag = " (bin-c) ";
  lb = -1;
  sat_steps = unsat_steps = 1;
  ub = sat_add(topw, 1);
}

BinC::~BinC() = default;

bool BinC::solve_normal() {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    LINT r = compute_bounds();
    if (r == 1) return true;
    if (r == -1) return false;
  }
  return solve_loop(true);
}

LINT BinC::compute_bounds() {
  const ULINT ncores_before = disj_cores.size();
  const LINT a = compute_disj_cores();
  if (a == -1) return -1;
  ub = compute_ub();
  if (opts.stratified) {
    compute_global_ub();
    take_global_ub();
  }
  lb = cost = sat_add(cost, a);
  if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
  const bool no_core = disj_cores.size() == ncores_before;
  if (no_core && lb != 0) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
      return 1;
    }
    unsat_calls += 1;
  }
  if (lb != 0 && lb != ub) {
    process_disj_cores();
    if (dyn_hard_on) do_dyn_hardening();
    return 0;
  }
  // The cores counted in lb are relaxed for the levels that follow, or
  // they would be found and counted again there.
  if (in_steps && !no_core) process_disj_cores();
  // `solution` holds the model whose cost is ub (compute_ub's, or the one
  // that lowered global_ub); the adapter's may be another one, or none.
  return 1;
}

bool BinC::relax_unsat_core_() { return relax_core_clauses(); }

bool BinC::process_unsat_core(bool bound) {
  if (core.empty()) return false;
  nrelaxed += 1;
  if (relax_unsat_core_()) {
    if (bound) bound_unsat_cores(true);
    return true;
  }
  // Every core clause was relaxed: the probe value is refuted. The optimum
  // over the relaxed clauses is a sum of their weights, at least cost.
  const LINT old_lb = lb;
  const LINT j = next_subset_sum(relax_weights, cost > 0 ? cost - 1 : 0);
  lb = j > cost ? j - 1 : cost;
  if (dyn_hard_on) reduce_residuals(lb - old_lb);
  bound_moved = true;
  return true;
}

LINT BinC::get_updated_midcost() {
  const double ratio =
      biased ? static_cast<double>(unsat_steps) / static_cast<double>(static_cast<uint32_t>(unsat_steps + sat_steps))
             : 0.5;
  const LINT diff = ub - lb;
  const LINT probe = lb + static_cast<LINT>(static_cast<double>(diff) * ratio);
  // A strong bias can round the probe down onto lb, which is refuted already
  // (or -1, a bound no model meets): probe strictly inside the interval.
  return std::clamp(probe, lb + 1, ub - 1);
}

LINT BinC::get_ub() {
  if (rvars.empty()) return 0;
  const ULINT first = static_cast<ULINT>(rvars[0]);
  LINT sum = 0;
  for (LINT r : rvars) {
    if (lit_value(solution, r) <= 0) continue;
    auto it = aux_map.find(static_cast<ULINT>(r));
    if (it == aux_map.end() || it->second >= soft_cls.size()) continue;
    bool sat = false;
    for (LINT l : soft_cls[it->second]) {
      if (static_cast<ULINT>(l < 0 ? -l : l) >= first) break;
      if (lit_value(solution, l) > 0) {
        sat = true;
        break;
      }
    }
    if (!sat) sum = sat_add(sum, wghts[it->second]);
  }
  return sum;
}

bool BinC::solve_loop(bool bound) {
  (void)bound;
  if (dyn_hard_on && opts.calc_bounds && !has_rvars) compute_global_ub();
  while (sat_add(lb, 1) < ub) {
    cost = get_updated_midcost();
    if (verbose) std::cout << "c (bin-c) curr cost: " << cost << ";" << " interval: [" << lb << ", " << ub << "];";
    bound_unsat_cores(true);
    reinit_oracle();
    bound_moved = false;
    if (sat_call(assumps, -1) == SAT_True) {
      solution = oracle->solver->get_model();
      if (verbose) std::cout << std::endl;
      ub = get_ub();
      sat_steps += 1;
      if (dyn_hard_on) compute_global_ub();
      bound_moved = true;
    } else {
      calc_unsat_core();
      if (!process_unsat_core(false)) {
        if (verbose) std::cout << std::endl;
        return false;
      }
      unsat_steps += 1;
      if (verbose) std::cout << " relv sz: " << rvars.size() << std::endl;
    }
    std::cout << "c lb " << lb << " ub " << ub << std::endl;
    if (bound_moved && dyn_hard_on) do_dyn_hardening();
  }
  sat_calls += sat_steps - 1;
  unsat_calls += unsat_steps - 1;
  if (unsat_steps != 1) {
    cost = ub;
    // The constraint left in the hard clauses bounds the cost found, as the
    // multilevel driver keeps it for the levels below.
    bound_unsat_cores(true);
    return true;
  }
  // The lower bound was never refuted: it may be the optimum itself.
  settle(lb < 0 ? 0 : lb);
  return true;
}

void BinC::settle(LINT c) {
  cost = c;
  bound_unsat_cores(true);
  reinit_oracle();
  if (oracle->call(assumps)) {
    sat_calls += 1;
    solution = oracle->solver->get_model();
  } else {
    unsat_calls += 1;
    cost = ub;
    bound_unsat_cores(true);
  }
}

void BinC::set_bounds(LINT ub_in, LINT lb_in, LINT gub) {
  ub = ub_in;
  lb = lb_in;
  global_ub = gub;
}

void BinC::reset() {
  MSU3::reset();
  lb = -1;
  ub = topw;
  sat_steps = unsat_steps = 1;
}

void BinC::reset_stratified() {
  MSU3::reset_stratified();
  ub = sat_add(topw, 1);
  sat_steps = unsat_steps = 1;
}

// ---- PRGBC ----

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
    step = sat_mul(step, prog_base);
    next = sat_add(step, start - 1);
  } else {
    next = sat_add(lb, start);
  }
  // No bound above ub is ever needed: ub ends the progression.
  lb = cost = std::min(next, std::max(ub, prev_lb + 1));
  if (dyn_hard_on) reduce_residuals(lb - prev_lb);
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
    if (sat) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
    }
    return true;
  }
  lb = prev_lb + 1;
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
  if (sat_add(lb, 1) < ub && !rvars.empty()) {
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
    // The supporter's constraint is the one that stands in the hard clauses
    // now; taking its record lets the next bound replace it.
    constraint_set = s.constraint_set;
    lb = cost = s.cost;
    solution = s.solution;
    sat_calls += s.sat_calls;
    unsat_calls += s.unsat_calls;
    return;
  }
  settle(lb);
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
