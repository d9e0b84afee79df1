// MSUOLLI: incremental core loop and relaxation into the oracle.
#include "algorithms/ms_olli.hh"

#include <algorithm>
#include <iostream>

MSUOLLI::MSUOLLI(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                 IntVector& relax)
    : MSUOLLBase(hard, soft, weights, ids, options, relax) {
  alg_kind = 17;
  tag = " (msu-olli) ";
}

// The base oracle is built first and the kept clauses are then given again, so a rebuilt oracle
// holds every clause the algorithm made.
void MSUOLLI::init_oracle() {
  MSAlgoCG::init_oracle();
  give_to_oracle(own_clauses, 0);
}

void MSUOLLI::give_clause(const IntVector& cl) {
  own_clauses.create_clause(cl);
  // The stored copy is the one added, which keeps own_clauses and the oracle alike.
  oracle->solver->add_final_clause(own_clauses.clauses.back());
}

IntVector MSUOLLI::build_sum(IntVector& lits) {
  ClauseSet local;
  // The clauses are encoded into a local set and then passed one by one through give_clause, so
  // each is kept as well as given.
  IntVector outs = encode_sum(local, lits);
  for (const IntVector& cl : local) give_clause(cl);
  return outs;
}

void MSUOLLI::harden_unit_core(ULINT idx) {
  // Every own literal false, the blocking variable true.
  const IntVector cl = soft_cls[idx];
  // Example: clause (4, -7, b) gives the units -4, 7 and b; the last literal is the blocking
  // variable.
  for (ULINT p = 0; p < cl.size(); ++p) give_clause(IntVector{p + 1 == cl.size() ? cl[p] : -cl[p]});
  active[idx] = false;
}

void MSUOLLI::relax_whole(ULINT idx, IntVector& lits) {
  const IntVector& cl = soft_cls[idx];
  // The blocking variable itself serves as the relaxation literal, so no fresh variable is made.
  const LINT b = cl.back();
  lits.push_back(b);
  rvars.push_back(b);
  phase_lits.push_back(-b);
  active[idx] = false;
  // The oracle holds the clause already; a rebuilt one no longer loads it
  // as a soft clause.
  own_clauses.create_clause(cl);
}

void MSUOLLI::soft_assumptions(IntVector& out) const {
  out.clear();
  for (ULINT i = 0; i < assumps.size() && i < active.size(); ++i) {
    // A negative assumption marks a switched-on clause; inactive clauses are skipped.
    if (assumps[i] < 0 && active[i]) out.push_back(assumps[i]);
  }
}

bool MSUOLLI::solve_normal() {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    const LINT r = compute_bounds();
    if (r == -1) return false;
    if (r == 1 && bounds_model_optimal()) return true;
  }
  return solve_loop(true);
}

void MSUOLLI::print_progress_line() {
  std::cout << "c" << tag << "n cores: " << unsat_calls << ";" << " n sums: " << n_sums << ";"
            << " curr cost: " << cost << ";" << " core sz: " << core_sums.size() + core.size() << ";"
            << " core min: " << core_min << std::endl;
}

bool MSUOLLI::solve_loop(bool) {
  IntVector soft;
  soft_assumptions(soft);
  std::cout << std::endl;
  while (true) {
    if (call_oracle(soft, true) == SAT_True) {
      take_model();
      return true;
    }
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(true)) return false;
    if (verbose) print_progress_line();
    // Relaxing or hardening switches clauses off, so the list is rebuilt; the oracle itself is
    // kept.
    soft_assumptions(soft);
  }
}

LINT MSUOLLI::compute_ub() {
  solution = oracle->solver->get_model();
  // With no blocking variables the upper bound is 0.
  if (bvars.empty()) return 0;
  return blocked_weight(std::min<ULINT>(soft_cls.size(), active.size()), true);
}
