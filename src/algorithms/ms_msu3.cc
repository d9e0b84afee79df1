// MSU3: the core loop, the relaxation and cost steps, the single at-most
// constraint, dynamic hardening and the hand-over operations.
#include "algorithms/ms_msu3.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/framework/model_pricing.hh"
#include "algorithms/framework/ms_subset_sum.hh"
#include "encodings/ms_pbenc.hh"
#include "oracles/solver_config.hh"

using cgutil::sat_add;

MSU3::MSU3(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoCG(hard, soft, weights, ids, options, given) {
  constraint_set.clear();
  relax_weights.clear();
  residual_weights.clear();
  alg_kind = 9;
  tag = " (msu3) ";
  // Without dynamic hardening nothing lowers it, but get_bounds hands it on.
  global_ub = topw;
  if (dyn_hard_on && given.empty()) residual_weights = wghts;
}

MSU3::~MSU3() = default;

bool MSU3::solve_normal() {
  if (!hard_sat) return false;
  if (has_rvars && !rvars.empty()) {
    bound_unsat_cores(false);
    reinit_oracle();
  }
  if (use_bounds && !has_rvars) {
    LINT r = compute_bounds();
    if (r == 1) return true;
    if (r == -1) return false;
    bound_unsat_cores(false);
    reinit_oracle();
  }
  return solve_loop(true);
}

bool MSU3::solve_loop(bool bound) {
  if (dyn_hard_on && opts.calc_bounds && !has_rvars) compute_global_ub();
  while (true) {
    if (solved_under(assumps)) return true;
    calc_unsat_core();
    unsat_calls += 1;
    if (!process_unsat_core(bound)) return false;
    if (verbose) print_progress();
    reinit_oracle();
  }
}

bool MSU3::process_unsat_core(bool bound) {
  if (core.empty()) return false;
  nrelaxed += 1;
  relax_unsat_core();
  const LINT old_lb = lb;
  // Every weight is 1 in an unweighted formula (the step is then cost + 1);
  // a multilevel step has one common weight per level.
  const LINT b = next_subset_sum(relax_weights, cost);
  lb = cost = b;
  if (dyn_hard_on) {
    reduce_residuals(b - old_lb);
    do_dyn_hardening();
  }
  if (bound) bound_unsat_cores(true);
  return true;
}

bool MSU3::relax_core_clauses() {
  bool any = false;
  for (ULINT i : core) {
    if (i >= soft_cls.size() || i >= bvars.size()) continue;
    IntVector& cl = soft_cls[i];
    // Identifiers keep all 64 bits: narrowing them would corrupt ids from 2^31 on.
    if (cl.empty() || cl.back() != bvars[i]) continue;
    const LINT r = new_relaxation_var(i);
    aux_map[static_cast<ULINT>(r)] = i;
    relax_weights.push_back(wghts[i]);
    any = true;
  }
  return any;
}

LINT MSU3::new_relaxation_var(ULINT i) {
  // Identifiers keep all 64 bits: narrowing them would corrupt ids from 2^31 on.
  const LINT r = id_mgr.new_id();
  soft_cls[i].push_back(r);
  rvars.push_back(r);
  phase_lits.push_back(-r);
  return r;
}

void MSU3::relax_unsat_core() { relax_core_clauses(); }

void MSU3::reduce_residuals(LINT d) {
  for (LINT r : rvars) {
    auto it = aux_map.find(static_cast<ULINT>(r));
    if (it == aux_map.end() || it->second >= residual_weights.size()) continue;
    LINT& res = residual_weights[it->second];
    if (res > 0) res -= d;
  }
}

void MSU3::bound_unsat_cores(bool in_loop) {
  (void)in_loop;
  remove_previous_constraint();
  add_relax_constraint();
}

void MSU3::remove_previous_constraint() { erase_hard_run(constraint_set.clauses); }

void MSU3::truncate_hard() { hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size())); }

void MSU3::erase_hard_run(std::vector<IntVector>& run) {
  if (!run.empty()) {
    auto from = hard_cls.clauses.begin() + static_cast<long>(std::min<ULINT>(nhard, hard_cls.size()));
    auto it = std::find(from, hard_cls.clauses.end(), run[0]);
    // Copies not found where they belong: nothing of the hard clauses goes.
    if (it != hard_cls.clauses.end()) {
      const long n = std::min<long>(static_cast<long>(run.size()), hard_cls.clauses.end() - it);
      hard_cls.clauses.erase(it, it + n);
    }
  }
  run.clear();
}

void MSU3::add_bound_run(IntVector& lits, IntVector& ws, LINT weight, LINT k, std::vector<IntVector>& run) {
  ClauseSet tmp;
  if (!lits.empty()) {
    if (weight == -1) {
      encode_atmost_pb(id_mgr, tmp, lits, ws, k, static_cast<PB_CNF_Encodings>(pb_code));
    } else if (weight > 0) {
      // A common weight bounds the count; this also holds for the levels of
      // the multilevel driver (which clears `weighted`), whose clauses share
      // one weight each.
      encode_atmost(id_mgr, tmp, lits, k / weight);
    }
    // Weight 0: no choice of the variables costs anything, no clause needed.
  }
  for (IntVector& cl : tmp) {
    hard_cls.create_clause(cl);
    run.push_back(cl);
  }
}

void MSU3::add_relax_constraint() {
  constraint_set.clear();
  // No relaxation variable: nothing to bound.
  if (rvars.empty()) return;
  const bool common = relax_weights.empty() ||
                      std::all_of(relax_weights.begin(), relax_weights.end(),
                                  [this](LINT w) { return w == relax_weights[0]; });
  if (common) {
    const LINT w = relax_weights.empty() ? 1 : relax_weights[0];
    // Weight 0: no choice of the relaxation variables costs anything.
    if (w <= 0) return;
    encode_atmost(id_mgr, constraint_set, rvars, cost / w);
  } else {
    encode_atmost_pb(id_mgr, constraint_set, rvars, relax_weights, cost, static_cast<PB_CNF_Encodings>(pb_code));
  }
  for (IntVector& cl : constraint_set) hard_cls.create_clause(cl);
}

void MSU3::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    relax_unsat_core();
    reduce_core_residuals();
  }
  nrelaxed = disj_cores.size();
  bound_unsat_cores(false);
  disj_cores.clear();
}

void MSU3::reduce_core_residuals() {
  if (!dyn_hard_on || core.empty()) return;
  LINT m = kMaxLINT;
  for (ULINT idx : core) m = std::min(m, wghts[idx]);
  for (ULINT idx : core) {
    if (idx < residual_weights.size() && residual_weights[idx] > 0) residual_weights[idx] -= m;
  }
}

void MSU3::compute_global_ub() {
  if (global_ub < 1) return;
  // The active clauses; their own literals end at the first blocking
  // variable. A sum that reaches global_ub cannot lower it: pricing stops.
  cgutil::PricingCutoff cut;
  cut.var_limit = bvars.empty() ? 0 : static_cast<ULINT>(bvars[0]);
  cut.stop_at = global_ub;
  const ULINT n = std::min<ULINT>(soft_cls.size(), wghts.size());
  const LINT s = cgutil::falsified_weight(solution, n, cut, [this](ULINT i) -> cgutil::PricedClause {
    // A clause hardened by dynamic hardening still counts: the model may be
    // older than its hardening and falsify it.
    if ((i < active.size() && active[i]) || (i < dyn_hardened.size() && dyn_hardened[i]))
      return {&soft_cls[i], wghts[i]};
    return {};
  });
  if (s >= global_ub) return;
  global_ub = s;
  global_ub_model = solution;
}

void MSU3::take_global_ub() {
  // A bound lowered by an earlier model comes with that model, or the cost
  // reported would not be the cost of the model printed.
  if (global_ub >= ub || global_ub_model.empty()) return;
  ub = global_ub;
  solution = global_ub_model;
}

void MSU3::do_dyn_hardening() { harden_by_residual(lb); }

void MSU3::harden_by_residual(LINT base) {
  ULINT h = 0;
  for (ULINT i = 0; i < assumps.size() && i < soft_cls.size(); ++i) {
    if (i >= active.size() || !active[i] || assumps[i] >= 0 || i >= residual_weights.size()) continue;
    if (sat_add(base, residual_weights[i]) <= global_ub) continue;
    IntVector& cl = soft_cls[i];
    auto pos = std::find(cl.rbegin(), cl.rend(), bvars[i]);
    if (pos != cl.rend()) cl.erase(std::prev(pos.base()), cl.end());
    hard_cls.create_clause(cl);
    active[i] = false;
    if (dyn_hardened.size() <= i) dyn_hardened.resize(assumps.size(), false);
    dyn_hardened[i] = true;
    ++h;
  }
  if (verbose && h != 0) std::cout << "c" << tag << "hardened: " << h << std::endl;
}

void MSU3::reset() {
  relax_weights.clear();
  constraint_set.clear();
  // The next level's cost starts from 0; a bound left from this level would
  // harden clauses on a cost the next level has not reached.
  lb = 0;
  MSAlgoCG::reset();
}

void MSU3::reset_stratified() {
  remove_previous_constraint();
  nhard = hard_cls.size();
  add_relax_constraint();
}

void MSU3::set_bounds(LINT ub_in, LINT lb_in, LINT gub) {
  (void)ub_in;
  lb = cost = lb_in;
  global_ub = gub;
}

LINT MSU3::get_bounds(LINT& ub_out, LINT& lb_out, LINT& gub) {
  ub_out = ub;
  lb_out = lb;
  gub = global_ub;
  return global_ub;
}

void MSU3::set_data(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, IntVector rweights,
                    IntVector residual, std::vector<bool> act) {
  bvars = bvs;
  assumps = asms;
  ind2cl_map = bmap;
  aux_map = std::move(rmap);
  relax_weights = std::move(rweights);
  residual_weights = std::move(residual);
  active = std::move(act);
}

void MSU3::get_data(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, IntVector& bvs,
                    IntVector& asms, IntVector& rvs, IntVector& phases, IndexMap& bmap, IndexMap& rmap,
                    IntVector& rweights, IntVector& residual, std::vector<bool>& act) {
  // A caller that shares the clause sets and the identifier source gets them
  // copied onto themselves, which leaves them as they are.
  if (&hard != &hard_cls) hard = hard_cls;
  if (&soft != &soft_cls) soft = soft_cls;
  weights = wghts;
  if (&ids != &id_mgr) ids.last_id = id_mgr.last_id;
  bvs = bvars;
  asms = assumps;
  rvs = rvars;
  phases = phase_lits;
  bmap = ind2cl_map;
  rmap = aux_map;
  rweights = relax_weights;
  residual = residual_weights;
  act = active;
}
