// Bound-search base: construction, initial bounds and the bound encoding.
#include "algorithms/framework/ms_baseit.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/framework/model_pricing.hh"
#include "encodings/ms_pbenc.hh"
#include "oracles/solver_config.hh"

MSAlgoIt::MSAlgoIt(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                   IntVector& given)
    : MSAlgo(hard, soft, weights, ids, options) {
  init_search_state(given);
  bound_cls.clear();
  lb = 0;
  ub = topw;
  if (given.empty()) {
    for (IntVector& cl : soft_cls) {
      const LINT r = id_mgr.new_id();
      cl.push_back(r);
      rvars.push_back(r);
      phase_lits.push_back(-r);
    }
  }
  MSAlgo::init_oracle();
}

MSAlgoIt::~MSAlgoIt() = default;

bool MSAlgoIt::solve() {
  if (!hard_sat) return false;
  // Without the probe (--no-rub) nothing has shown the hard clauses
  // satisfiable, and an engine's core under unsatisfiable hard clauses need
  // not be empty: one plain call settles it before any bound is searched.
  if (opts.no_rub && !has_rvars && !hard_cls.empty()) {
    IntVector none;
    if (sat_call(none, -1) != SAT_True) {
      unsat_calls += 1;
      hard_sat = false;
      return false;
    }
    sat_calls += 1;
  }
  if (manipulate_bounds()) return hard_sat;
  // An upper bound computed from the last lower-bound call comes with that
  // call's model: a search that never improves on it ends with this model.
  if (solution.empty() && oracle != nullptr && oracle->last_result == 1) oracle->model(solution);
  solve_loop();
  return true;
}

void MSAlgoIt::set_bounds(LINT upper, LINT lower) {
  ub = upper;
  lb = lower;
}

bool MSAlgoIt::core_found(IntVector& core) {
  core = oracle->solver->get_unsat_core();
  if (!core.empty()) return true;
  // No assumption takes part: the hard clauses alone are unsatisfiable, and
  // no bound can change that.
  hard_sat = false;
  return false;
}

bool MSAlgoIt::manipulate_bounds() {
  LINT u = 0;
  if (!use_bounds || has_rvars) {
    if (lb == 0) {
      IntVector a;
      for (LINT r : rvars) a.push_back(-r);
      if (sat_call(a, -1) == SAT_True) {
        sat_calls += 1;
        oracle->model(solution);
        return true;
      }
      unsat_calls += 1;
      IntVector core;
      if (!core_found(core)) return true;
      lb = 1;
    }
    u = ub;
  } else {
    lb = compute_lb();
    if (!hard_sat) return true;
    u = compute_ub();
    ub = u;
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
  }
  bool refined = false;
  if (!has_rvars && rub < u) {
    if (verbose) std::cout << "c" << tag << "refining global ub:" << " " << ub << " -> " << rub << std::endl;
    ub = rub;
    solution = rub_model;
    u = ub;
    refined = true;
  }
  if (u != lb) return false;
  if (!refined) oracle->model(solution);
  cost = lb;
  return true;
}

LINT MSAlgoIt::compute_lb() {
  IntVector a;
  for (LINT r : rvars) a.push_back(-r);
  LINT bound = 0;
  for (;;) {
    if (sat_call(a, -1) == SAT_True) {
      sat_calls += 1;
      return bound;
    }
    IntVector core;
    if (!core_found(core)) return bound;
    LINT m = kMaxLINT;
    bool relaxed = false;
    for (LINT v : core) {
      // Only relaxation variables can be in the core; anything else is skipped.
      const LINT i = (v < 0 ? -v : v) - (rvars.empty() ? 0 : rvars[0]);
      if (rvars.empty() || i < 0 || i >= static_cast<LINT>(rvars.size())) continue;
      a[static_cast<size_t>(i)] = rvars[static_cast<size_t>(i)];
      m = std::min(m, wghts[static_cast<size_t>(i)]);
      relaxed = true;
    }
    unsat_calls += 1;
    if (!relaxed) {  // the same call would come back forever
      hard_sat = false;
      return bound;
    }
    bound = add_weights(bound, m);
  }
}

LINT MSAlgoIt::compute_ub() {
  IntVector model;
  oracle->model(model);
  // Clauses whose relaxation variable is true; their own literals end at the
  // first relaxation variable. The weights were summed without overflow at
  // input: an overflow here ends the run as it would there.
  cgutil::PricingCutoff cut;
  cut.var_limit = soft_cls.empty() ? 0 : static_cast<ULINT>(rvars[0]);
  cut.checked_add = true;
  return cgutil::falsified_weight(model, soft_cls.size(), cut, [this, &model](ULINT i) -> cgutil::PricedClause {
    if (cgutil::lit_value(model, rvars[i]) <= 0) return {};
    return {&soft_cls[i], wghts[i]};
  });
}

void MSAlgoIt::remove_previous_bound() {
  for (size_t i = 0; i < bound_cls.size() && !hard_cls.empty(); ++i) hard_cls.pop_back();
  bound_cls.clear();
}

void MSAlgoIt::encode_bound(LINT k) {
  remove_previous_bound();
  if (weighted) {
    encode_atmost_pb(id_mgr, bound_cls, rvars, wghts, k, static_cast<PB_CNF_Encodings>(pb_code));
  } else {
    encode_atmost(id_mgr, bound_cls, rvars, k);
  }
  for (IntVector& cl : bound_cls) hard_cls.create_clause(cl);
}

void MSAlgoIt::dump_clause(std::ostream& os, IntVector& clause, unsigned long weight) {
  os << weight;
  for (LINT l : clause) os << " " << l;
  os << " 0" << std::endl;
}

void MSAlgoIt::dump_formula(std::ostream& os) {
  os << "p wcnf " << id_mgr.last() << " " << soft_cls.size() + hard_cls.size() << " " << topw << std::endl;
  for (IntVector& cl : hard_cls) dump_clause(os, cl, static_cast<unsigned long>(topw));
  for (size_t j = 0; j < soft_cls.size(); ++j) dump_clause(os, soft_cls[j], static_cast<unsigned long>(wghts[j]));
}
