// BinC: the binary search over the MSU3 relaxation: probe values, bounds,
// refuted probes and the final settling call.
#include "algorithms/ms_binc.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/framework/model_pricing.hh"
#include "algorithms/framework/ms_subset_sum.hh"
#include "clset/open_line.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;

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

bool BinC::solve_normal() { return solve_normal_as(AfterBounds::kSameOracle); }

LINT BinC::compute_bounds() {
  const ULINT ncores_before = disj_cores.size();
  const LINT a = compute_disj_cores();
  if (a == -1) return -1;
  ub = compute_ub();
  if (opts.stratified) {
    compute_global_ub();
    take_global_ub();
  }
  // After a weight level, cost is the level's optimum and lb may still be a
  // probe refuted below it: the residual weights follow lb up to cost, or a
  // clause would be hardened on a bound that counts that step twice.
  if (dyn_hard_on && lb < cost) reduce_residuals(cost - lb);
  lb = cost = sat_add(cost, a);
  if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
  const bool no_core = disj_cores.size() == ncores_before;
  if (no_core && lb != 0) {
    const IntVector priced = solution;
    if (solved_under(assumps)) {
      // The model proves the cost only when the relaxed clauses it falsifies
      // weigh no more: after a supporting search the oracle may still hold
      // the progression's looser bound. Then a rebuilt oracle decides.
      if (get_ub() <= lb) return 1;
      reinit_oracle();
      if (solved_under(assumps)) return 1;
      solution = priced;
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
  // The relaxed clauses whose relaxation variable is true; their own
  // literals end at the first relaxation variable.
  cgutil::PricingCutoff cut;
  cut.var_limit = static_cast<ULINT>(rvars[0]);
  return cgutil::falsified_weight(solution, rvars.size(), cut, [this](ULINT k) -> cgutil::PricedClause {
    const LINT r = rvars[k];
    if (lit_value(solution, r) <= 0) return {};
    auto it = aux_map.find(static_cast<ULINT>(r));
    if (it == aux_map.end() || it->second >= soft_cls.size()) return {};
    return {&soft_cls[it->second], wghts[it->second]};
  });
}

bool BinC::solve_loop(bool bound) {
  (void)bound;
  if (dyn_hard_on && opts.calc_bounds && !has_rvars) compute_global_ub();
  while (sat_add(lb, 1) < ub) {
    cost = get_updated_midcost();
    if (verbose) {
      // Left open until the step's answer; a line written meanwhile (an
      // oracle's warning, an error) ends it first.
      std::cout << "c (bin-c) curr cost: " << cost << ";" << " interval: [" << lb << ", " << ub << "];" << std::flush;
      note_open_line();
    }
    bound_unsat_cores(true);
    reinit_oracle();
    bound_moved = false;
    if (sat_call(assumps, -1) == SAT_True) {
      solution = oracle->solver->get_model();
      end_open_line();
      ub = get_ub();
      sat_steps += 1;
      if (dyn_hard_on) compute_global_ub();
      bound_moved = true;
    } else {
      calc_unsat_core();
      if (!process_unsat_core(false)) {
        end_open_line();
        return false;
      }
      unsat_steps += 1;
      if (verbose) {
        // When another line ended the progress line, the rest becomes a
        // comment line of its own.
        if (!open_line_pending()) std::cout << "c";
        std::cout << " relv sz: " << rvars.size() << std::flush;
        note_open_line();
        end_open_line();
      }
    }
    end_open_line();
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

void BinC::harden_clauses(ULINT& level, ULINT& next, ULINT nassumps) {
  (void)next;
  (void)nassumps;
  LINT s = 0;
  for (ULINT t = level + 1; t < levels.size(); ++t)
    s = sat_add(s, cgutil::sat_mul(static_cast<LINT>(levels[t].second.size()), levels[t].first));
  if (!use_bounds) ub = sat_add(ub, s);
  if (s >= curr_wght) return;
  ULINT count = 0;
  const ULINT n = std::min<ULINT>({static_cast<ULINT>(soft_cls.size()), assumps.size(), wghts.size(), active.size()});
  for (ULINT j = 0; j < n; ++j) {
    if (assumps[j] >= 0 || wghts[j] <= s || !active[j]) continue;
    // The clause as it stands, relaxation included; its blocking variable
    // stays free (no unit clause), unlike the base hardening.
    hard_cls.create_clause(soft_cls[j]);
    active[j] = false;
    ++count;
  }
  if (verbose) std::cout << "c" << tag << "clauses hardened: " << count << std::endl;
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
