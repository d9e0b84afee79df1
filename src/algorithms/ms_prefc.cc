// PrefC: lower bound from disjoint cores, the assumptions of the soft
// clauses outside every core, and the check of a range under them.
#include "algorithms/ms_prefc.hh"

#include <algorithm>
#include <iostream>
#include <unordered_set>

PrefC::PrefC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
             IntVector& given)
    : Pref(hard, soft, weights, ids, options, given) {
  alg_kind = 11;
  tag = " (pref-c) ";
  relax_assumptions.clear();
  for (LINT r : rvars) relax_assumptions.push_back(-r);
  disjoint_cores = 0;
}

PrefC::~PrefC() = default;

LINT PrefC::disjoint_core_bound(IntVector& a) {
  a.clear();
  for (LINT r : rvars) a.push_back(-r);
  LINT n = 0;
  disjoint_cores = 0;
  while (!oracle->call(a)) {
    const IntVector core = oracle->solver->get_unsat_core();
    LINT m = kMaxLINT;
    bool relaxed = false;
    for (LINT v : core) {
      const LINT var = v < 0 ? -v : v;
      if (rvars.empty() || var < rvars[0] || var > rvars.back()) continue;
      const size_t i = static_cast<size_t>(var - rvars[0]);
      if (a[i] > 0) continue;
      a[i] = var;
      m = std::min(m, wghts[i]);
      relaxed = true;
    }
    unsat_calls += 1;
    // No assumed clause takes part: the hard clauses alone are unsatisfiable
    // (the same call would come back for ever).
    if (!relaxed) {
      hard_sat = false;
      return n;
    }
    n += m;
    disjoint_cores += 1;
  }
  relax_assumptions.clear();
  for (LINT l : a)
    if (l < 0) relax_assumptions.push_back(l);
  return n;
}

LINT PrefC::compute_lb() {
  IntVector a;
  const LINT n = disjoint_core_bound(a);
  if (!hard_sat) return n;
  if (verbose && relax_assumptions.size() < rvars.size())
    std::cout << "c" << tag << "lb computation: " << rvars.size() << " -> " << relax_assumptions.size()
              << " assumptions;" << std::endl;
  sat_calls += 1;
  return n;
}

size_t PrefC::drop_assumptions(const std::vector<LINT>& vars) {
  const std::unordered_set<LINT> s(vars.begin(), vars.end());
  const size_t before = relax_assumptions.size();
  IntVector kept;
  for (LINT l : relax_assumptions)
    if (s.count(l < 0 ? -l : l) == 0) kept.push_back(l);
  relax_assumptions.swap(kept);
  return before - relax_assumptions.size();
}

LINT PrefC::recompute_ub(IntVector& model) {
  std::vector<LINT> falsified;
  const LINT c = falsified_cost(model, &falsified);
  if (!relax_assumptions.empty()) {
    const size_t before = relax_assumptions.size();
    if (drop_assumptions(falsified) > 0 && verbose)
      std::cout << "c" << tag << "mcs computation: " << before << " -> " << relax_assumptions.size()
                << " assumptions;" << std::endl;
  }
  return c;
}

std::vector<LINT> PrefC::core_relax_vars() const {
  std::vector<LINT> out;
  if (rvars.empty()) return out;
  for (LINT v : oracle->solver->get_unsat_core()) {
    const LINT var = v < 0 ? -v : v;
    if (var <= rvars.back()) out.push_back(var);
  }
  return out;
}

bool PrefC::core_holds_cost_output() const {
  if (cost_assumption.empty()) return false;
  const LINT o = cost_assumption[0] < 0 ? -cost_assumption[0] : cost_assumption[0];
  for (LINT v : oracle->solver->get_unsat_core())
    if ((v < 0 ? -v : v) == o) return true;
  return false;
}

bool PrefC::check_range(const Range& r) {
  set_range(r, false);
  cost = start_lb + static_cast<LINT>(get_value_id());
  if (cost_tested(cost)) {
    set_range(r, true);
    return false;
  }
  mark_tested(cost);
  if (verbose) std::cout << "c" << tag << "curr cost: " << cost << "; " << "interval: [" << lb << ", " << ub << "];" << std::endl;
  if (cost >= ub) return true;
  set_cost_assumption();
  if (call_oracle()) {
    // Raised to ub by cores: settled, with the model that ub already has.
    if (cost >= ub) return true;
    ub = cost;
    oracle->model(solution);
    if (!cost_assumption.empty()) oracle->solver->add_final_clause(cost_assumption);
    return true;
  }
  set_range(r, true);
  unsat_calls += 1;
  lb = cost;
  return false;
}

bool PrefC::call_oracle() {
  for (;;) {
    IntVector a = cost_assumption;
    a.insert(a.end(), relax_assumptions.begin(), relax_assumptions.end());
    if (oracle->call(a)) {
      sat_calls += 1;
      return true;
    }
    const std::vector<LINT> vars = core_relax_vars();
    const bool pure = !core_holds_cost_output();
    const size_t before = relax_assumptions.size();
    // Only assumed soft clauses count; a core of the cost assumption alone
    // refutes the cost.
    if (vars.empty() || drop_assumptions(vars) == 0) return false;
    if (verbose) std::cout << "c" << tag << "           " << before << " -> " << relax_assumptions.size() << " assumps; ";
    // With as many disjoint cores as the cost, a model of that cost would
    // falsify one clause of each and satisfy every assumed clause: this
    // core refutes it. Otherwise the same cost is tried again without the
    // core's clauses.
    const bool raise = cost <= disjoint_cores;
    if (pure) disjoint_cores += 1;
    unsat_calls += 1;
    if (raise) {
      if (increment_cost()) return true;
    } else if (verbose) {
      std::cout << "interval: [" << lb << ", " << ub << "];" << std::endl;
    }
  }
}

bool PrefC::increment_cost() {
  cost += 1;
  lb = cost;
  mark_tested(cost);
  if (verbose) std::cout << "interval: [" << lb << ", " << ub << "];" << std::endl;
  if (cost >= ub) return true;
  set_cost_assumption();
  return false;
}
