// Core-guided base: construction with the upper-bound probe, solve dispatch,
// oracle building and the two basic core loops.
#include "algorithms/framework/ms_basecg.hh"

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "clset/open_line.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;

// init_search_state runs first, so nvars and the upper-bound probe cover the input variables only,
// before any blocking variable exists or is appended to a soft clause.
MSAlgoCG::MSAlgoCG(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                   IntVector& given)
    : MSAlgo(hard, soft, weights, ids, options) {
  init_search_state(given);
  active.assign(soft_cls.size(), true);
  // Each soft clause i gets a fresh blocking variable b at its end, assumed false through -b and
  // mapped back to i. For example, with id_mgr at 10 and three soft clauses, the variables are 11,
  // 12 and 13, and the assumptions are -11, -12 and -13.
  if (given.empty()) {
    for (ULINT i = 0; i < soft_cls.size(); ++i) {
      LINT b = id_mgr.new_id();
      soft_cls[i].push_back(b);
      assumps.push_back(-b);
      bvars.push_back(b);
      ind2cl_map[static_cast<ULINT>(b)] = i;
    }
  }
  dyn_hard_on = opts.dyn_hard && weighted;
  // The oracle is built with every soft clause active.
  MSAlgoCG::init_oracle();
}

MSAlgoCG::~MSAlgoCG() = default;

void MSAlgoCG::init_oracle() { build_oracle(&active); }

bool MSAlgoCG::solve() {
  if (weighted && !has_rvars) {
    if (opts.complete_bmo && check_complete_bmo()) {
      weighted = false;
      return solve_complete_bmo();
    }
    if (opts.stratified) return solve_stratified();
  }
  return solve_normal();
}

bool MSAlgoCG::solve_normal() { return solve_normal_as(AfterBounds::kRebuild); }

bool MSAlgoCG::solve_normal_as(AfterBounds after) {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    LINT r = compute_bounds();
    if (r == 1) return true;
    if (r == -1) return false;
    // Rebuilding gives the loop an oracle that holds the hard clauses as the bounds phase left
    // them.
    if (after == AfterBounds::kRebuild) {
      bound_unsat_cores(false);
      reinit_oracle();
    }
  }
  if (after == AfterBounds::kSameOracle) return solve_loop(true);
  return weighted ? solve_loop_w(true) : solve_loop(true);
}

void MSAlgoCG::print_progress() {
  end_open_line();
  std::cout << "c" << tag << "curr cost: " << cost << ";" << " core sz: " << core.size() << std::endl;
}

bool MSAlgoCG::solve_loop(bool bound) {
  while (true) {
    if (solved_under(assumps)) return true;
    calc_unsat_core();
    unsat_calls += 1;
    // One core costs its lightest clause's weight: 1 for an unweighted
    // formula, the level's weight in multilevel solving (which clears
    // `weighted` and gives every clause of a level the same weight).
    LINT w = kMaxLINT;
    for (ULINT idx : core) w = std::min(w, wghts[idx]);
    cost = sat_add(cost, core.empty() ? 1 : w);
    if (!process_unsat_core(bound)) return false;
    if (verbose) print_progress();
    // The oracle is rebuilt from hard_cls and the active clauses. This hands the next call the
    // unit clauses remove_unit_core added, and the inactive clause is left out.
    reinit_oracle();
  }
}

bool MSAlgoCG::solve_loop_w(bool bound) {
  while (true) {
    if (solved_under(assumps)) return true;
    cost = sat_add(cost, calc_unsat_core_w());
    unsat_calls += 1;
    if (!process_unsat_core(bound)) return false;
    if (verbose) print_progress();
    if (dyn_hard_on) do_dyn_hardening();
    reinit_oracle();
  }
}

bool MSAlgoCG::process_unsat_core(bool bound) {
  // An empty core makes both loops return false, the answer for unsatisfiable hard clauses.
  if (core.empty()) return false;
  if (core.size() == 1) {
    remove_unit_core();
    return true;
  }
  nrelaxed += 1;
  relax_unsat_core();
  if (bound) bound_unsat_cores(true);
  return true;
}

// Every literal of the clause, its blocking variable included, is fixed false.
void MSAlgoCG::remove_unit_core() {
  ULINT i = core[0];
  active[i] = false;
  for (LINT l : soft_cls[i]) hard_cls.create_unit_clause(-l);
}

void MSAlgoCG::reset() {
  cost = 0;
  nrelaxed = 0;
  reset_step_state();
  reinit_oracle();
}

void MSAlgoCG::reset_step_state() {
  split_flag = false;
  nhard = hard_cls.size();
  rvars.clear();
  phase_lits.clear();
  disj_cores.clear();
  LINT sum = 0;
  // Retired clauses do not count. For example, active weights 2 and 3 next to an inactive 5 give
  // topw 6.
  for (ULINT i = 0; i < wghts.size(); ++i) {
    if (i < active.size() && active[i]) sum = sat_add(sum, wghts[i]);
  }
  topw = sat_add(1, sum);
}

void MSAlgoCG::reset_stratified() {}
void MSAlgoCG::update_stratified_weights() {}
void MSAlgoCG::do_dyn_hardening() {}

bool MSAlgoCG::clause_of(LINT v, ULINT& idx) const {
  auto it = ind2cl_map.find(static_cast<ULINT>(v < 0 ? -v : v));
  // An index past wghts counts as unknown, so callers never read a weight that does not exist.
  if (it == ind2cl_map.end() || it->second >= wghts.size()) return false;
  idx = it->second;
  return true;
}

bool MSAlgoCG::assump_cmp(LINT a, LINT b) const {
  ULINT ia = 0, ib = 0;
  LINT wa = clause_of(a, ia) ? wghts[ia] : 0;
  LINT wb = clause_of(b, ib) ? wghts[ib] : 0;
  // For example, weights 1 and 4 put the weight-1 literal first. Equal weights fall back to the
  // literals' numeric order.
  if (wa != wb) return wa < wb;
  return a < b;
}

bool MSAlgoCG::pair_cmp(const std::pair<LINT, ULINT>& x, const std::pair<LINT, ULINT>& y) {
  // The comparison is strict, so pairs of equal weight keep no particular order under an unstable
  // sort.
  return x.first > y.first;
}
