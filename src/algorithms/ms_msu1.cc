// MSU1: relaxation of cores, the bitwise at-most-one per core, level
// hardening after splits and the reset between multilevel steps.
#include "algorithms/ms_msu1.hh"

#include <algorithm>
#include <cmath>

MSU1::MSU1(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoCG(hard, soft, weights, ids, options, given) {
  core_ends.assign(1, 0);
  bounded_cores = 0;
  alg_kind = 8;
  tag = " (msu1) ";
  input_soft.capture(soft_cls, bvars, wghts);
}

LINT MSU1::compute_ub() { return input_soft.price_oracle_model(*this); }

MSU1::~MSU1() = default;

void MSU1::relax_unsat_core() {
  for (ULINT i : core) {
    // Full 64-bit identifier: narrowing it would corrupt ids from 2^31 on.
    const LINT r = id_mgr.new_id();
    rvars.push_back(r);
    phase_lits.push_back(-r);
    aux_map[static_cast<ULINT>(r)] = i;
    soft_cls[i].push_back(r);
  }
  core_ends.push_back(rvars.size());
}

IntVector MSU1::core_rvars(ULINT g) const {
  const ULINT from = std::min<ULINT>(core_ends[g - 1], rvars.size());
  const ULINT to = std::min<ULINT>(core_ends[g], rvars.size());
  return IntVector(rvars.begin() + static_cast<long>(from), rvars.begin() + static_cast<long>(std::max(from, to)));
}

void MSU1::bound_unsat_cores(bool last_only) {
  const ULINT last = core_ends.size() - 1;
  if (last_only) {
    if (last >= 1) bound_unsat_core(core_rvars(last));
  } else {
    for (ULINT g = bounded_cores + 1; g <= last; ++g) bound_unsat_core(core_rvars(g));
  }
  bounded_cores = last;
}

void MSU1::bound_unsat_core(const IntVector& lits) {
  const ULINT n = lits.size();
  if (n < 2) return;
  const ULINT m = static_cast<ULINT>(std::ceil(std::log(static_cast<double>(n)) / std::log(2.0)));
  IntVector y;
  for (ULINT k = 0; k < m; ++k) y.push_back(id_mgr.new_id());
  // Literal i takes the code i over m bits, y0 the most significant one.
  for (ULINT i = 0; i < n; ++i) {
    for (ULINT k = 0; k < m; ++k) {
      const bool bit = ((i >> (m - 1 - k)) & 1u) != 0;
      hard_cls.create_binary_clause(-lits[i], bit ? y[k] : -y[k]);
    }
  }
}

void MSU1::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    if (core.empty()) continue;
    if (weighted) {
      LINT m = kMaxLINT;
      for (ULINT idx : core) m = std::min(m, wghts[idx]);
      split_unsat_core(m);
    }
    if (core.size() < 2) remove_unit_core();
    else relax_unsat_core();
  }
  bound_unsat_cores(false);
  nrelaxed += disj_cores.size();
  disj_cores.clear();
}

void MSU1::harden_clauses(ULINT& level, ULINT& next, ULINT nassumps) {
  if (split_flag) {
    // Split copies carry weights of their own: the levels must show them.
    // Every level of weight curr_wght or more is switched on; the lighter
    // ones, which may mix switched-off clauses with split copies already
    // switched on, are all still to come (and count as such below).
    mk_stratified_weights();
    ULINT k = 0;
    while (k < levels.size() && levels[k].first >= curr_wght) ++k;
    next = k;
    if (k == 0) {
      level = 0;  // nothing is heavier than what is still to come
      return;
    }
    level = k - 1;
  }
  const auto on = [this] { return std::count(active.begin(), active.end(), true); };
  const auto before = on();
  MSAlgoCG::harden_clauses(level, next, nassumps);
  // A hardened clause is no longer assumed in the bounds phase: the oracle
  // must hold its hard copy before the next step, or its blocking variable
  // would be free there.
  if (on() != before) reinit_oracle();
}

void MSU1::turn_on_clauses(ULINT last, ULINT& next) {
  // Switching on keeps clauses on: after the levels were rebuilt, a level
  // can hold split copies that are on already.
  ULINT i = next;
  for (; i <= last && i < levels.size(); ++i) {
    for (LINT idx : levels[i].second) {
      if (idx >= 0 && static_cast<ULINT>(idx) < assumps.size() && assumps[idx] > 0) assumps[idx] = -assumps[idx];
    }
  }
  next = i;
}

void MSU1::reset() {
  MSAlgoCG::reset();
  core_ends.assign(1, 0);
  bounded_cores = 0;
}
