// Core-guided base: lower bound from disjoint cores, upper bound from the
// model that ends their search, refined by the construction-time probe.
#include <algorithm>
#include <iostream>

#include "algorithms/framework/ms_basecg.hh"
#include "algorithms/framework/model_pricing.hh"

using cgutil::lit_value;
using cgutil::sat_add;

LINT MSAlgoCG::compute_disj_cores() {
  IntVector a = assumps;
  for (LINT l : a) oracle->solver->set_phase(static_cast<ULINT>(l < 0 ? -l : l), l > 0 ? 1 : -1);
  // Position of each clause in the compacted list; clauses outside the
  // search keep a position past its end.
  std::vector<ULINT> pos(a.size(), a.size());
  ULINT i = 0;
  const ULINT n = std::min<ULINT>({a.size(), bvars.size(), active.size(), static_cast<ULINT>(soft_cls.size())});
  for (ULINT j = 0; j < n; ++j) {
    if (!active[j]) continue;
    // A clause extended after its blocking variable stays off in this search.
    if (!soft_cls[j].empty() && soft_cls[j].back() > bvars[j]) a[j] = bvars[j];
    pos[j] = i;
    a[i] = a[j];
    ++i;
  }
  a.resize(i);

  LINT bound = 0;
  while (true) {
    if (sat_call(a, -1) == SAT_True) {
      sat_calls += 1;
      unsat_calls += disj_cores.size();
      return bound;
    }
    IntVector c = oracle->solver->get_unsat_core();
    if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
    core.clear();
    LINT m = kMaxLINT;
    ULINT idx = 0;
    for (LINT v : c) {
      // A variable that is no blocking variable names no soft clause.
      if (!clause_of(v, idx)) continue;
      if (idx < pos.size() && pos[idx] < a.size() && idx < bvars.size()) a[pos[idx]] = bvars[idx];
      m = std::min(m, wghts[idx]);
      core.push_back(idx);
    }
    // No soft clause in the core: the clauses switched on are not to blame,
    // the hard clauses alone are unsatisfiable.
    if (core.empty()) return -1;
    bound = sat_add(bound, m);
    disj_cores.push_back(core);
    if (opts.non_incr) reinit_oracle();
  }
}

LINT MSAlgoCG::compute_ub() {
  solution = oracle->solver->get_model();
  if (bvars.empty()) return 0;
  return blocked_weight(std::min<ULINT>(bvars.size(), soft_cls.size()), false);
}

LINT MSAlgoCG::blocked_weight(ULINT n, bool active_only) const {
  // Own literals end at the first blocking variable.
  cgutil::PricingCutoff cut;
  cut.var_limit = static_cast<ULINT>(bvars[0]);
  return cgutil::falsified_weight(solution, n, cut, [this, active_only](ULINT i) -> cgutil::PricedClause {
    if (active_only && !active[i]) return {};
    if (i >= bvars.size() || lit_value(solution, bvars[i]) <= 0) return {};
    return {&soft_cls[i], i < wghts.size() ? wghts[i] : 0};
  });
}

void MSAlgoCG::set_bounds(LINT d, LINT u) {
  lb = sat_add(d, cost);
  ub = u;
  cost = lb;
  if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
  if (!has_rvars && rub < ub) {
    if (verbose) std::cout << "c" << tag << "refining global ub:" << " " << ub << " -> " << rub << std::endl;
    ub = rub;
    solution = rub_model;
  }
}

LINT MSAlgoCG::compute_bounds() {
  const ULINT ncores_before = disj_cores.size();
  LINT d = compute_disj_cores();
  if (d == -1) return -1;
  set_bounds(d, compute_ub());
  // "No core" is told by the list of cores: a core whose lightest clause
  // weighs 0 adds nothing to the bound but still has to be relaxed.
  const bool no_core = disj_cores.size() == ncores_before;
  if (no_core) {
    if (lb == 0) return 1;
    if (solved_under(assumps)) return 1;
    unsat_calls += 1;
  }
  if (lb == ub) {
    // Later steps of stratified or multilevel solving build on this one: the
    // cores are counted in the cost, so they are relaxed too, or the next
    // step would find and count them again (or harden their clauses).
    if (in_steps && !no_core) process_disj_cores();
    return 1;
  }
  process_disj_cores();
  if (dyn_hard_on) do_dyn_hardening();
  return 0;
}
