// BinCD2: subset-sum steps of the covers' lower bounds, the global upper
// bound and its incumbent model, the stop test, the refinement from the
// construction probe and dynamic hardening.
#include "algorithms/ms_bincd2.hh"

#include <algorithm>
#include <iostream>
#include <set>

#include "algorithms/framework/model_pricing.hh"
#include "algorithms/framework/ms_subset_sum.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;

// Starts with no incumbent (gub is -1) and ub one below topw. keep_doing can lower ub later, but
// never raises it.
BinCD2::BinCD2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
               IntVector& given)
    : BinCD(hard, soft, weights, ids, options, given) {
  alg_kind = 7;
  tag = " (bcd2) ";
  gub = -1;
  ub = topw - 1;
  incumbent.clear();
  pending_hard.clear();
  done_at_lb = true;
}

BinCD2::~BinCD2() = default;

// Example with weights {3,5}, whose subset sums are 0, 3, 5 and 8. With m=3 and u=10, next is 5,
// which is below u, so 5 is returned. With m=8 and u=10, no sum lies above 8, so next is one past
// the total, 9, and 9 is returned. With m=3 and u=5, next is 5, which is not below u and is not
// m+1, so u=5 is returned.
LINT BinCD2::sss(IntVector& ws, LINT m, LINT u) {
  if (!weighted) return m + 1;
  // The smallest sum above m, or one past the total when there is none.
  const LINT next = next_subset_sum(ws, m);
  if (next < u) return next;
  // A next equal to m+1 is returned even when it is not below u.
  return next == sat_add(m, 1) ? next : u;
}

// Maps the relaxation variable to its clause index through relax_index. Unknown variables and
// indices past residual_weights are ignored.
void BinCD2::reduce_residual_of(LINT r, LINT d) {
  // A supporting object gets no residual weights: nothing to lower.
  if (!dyn_hard_on || residual_weights.empty()) return;
  auto it = state.relax_index.find(static_cast<ULINT>(r));
  if (it == state.relax_index.end() || it->second >= residual_weights.size()) return;
  LINT& res = residual_weights[it->second];
  // Only a positive residual is lowered, and it can drop below zero when d exceeds it. Zero or
  // negative residuals stay as they are.
  if (res > 0) res -= d;
}

// The callback runs after the bounds phase. It takes lb and gub and keeps the bounds-phase model
// as the incumbent.
bool BinCD2::solve_normal() {
  return CoverSteps::solve_normal(*this, state, [this] {
    lb = get_lb();
    gub = get_ub();
    // update_ubs took the model of the bounds phase's last call.
    incumbent = solution;
    // The probe may refine only when its cost rub beats gub and probe_fits_level allows it;
    // refine_gub then replaces the incumbent.
    if (rub < gub && probe_fits_level()) refine_gub();
    if (verbose) {
      std::cout << "c" << tag << "bounds found: [" << lb << ", " << gub << "]" << std::endl;
      std::cout << "o " << gub << std::endl;
    }
    // Only equal bounds settle the cost here, with the incumbent as the solution.
    if (lb != gub) return false;
    cost = lb;
    solution = incumbent;
    return true;
  });
}

// Each disjoint core is relaxed and its residuals are lowered. It then becomes a cover with flag
// false, so no cardinality constraint is added for it yet.
void BinCD2::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    relax_unsat_core_();
    reduce_core_residuals();
    update_covers(false);
  }
  // Overwrites nrelaxed with the number of disjoint cores.
  nrelaxed = disj_cores.size();
}

Cover* BinCD2::orphan_cover(LINT r, ULINT i) {
  Cover* c = BinCD::orphan_cover(r, i);
  // The orphan's lower bound is its single clause's weight; it is left not done and gets a
  // midpoint from that bound.
  c->lb = wghts[i];
  c->done = false;
  set_midpoint(*c);
  return c;
}

// Alternates oracle calls until keep_doing reports that lb, the covers' upper-bound sum and gub
// agree. A SAT answer refreshes the upper bounds and an UNSAT answer processes a core; a failed
// core process returns false at once.
bool BinCD2::solve_loop(bool bound) {
  (void)bound;
  bool ended_sat = false;
  while (true) {
    refreshed = false;
    if (call_oracle()) {
      sat_steps += 1;
      update_ubs();
      if (verbose) std::cout << "c" << tag << "SAT; o " << gub;
      if (!keep_doing()) {
        ended_sat = true;
        break;
      }
    } else {
      unsat_steps += 1;
      calc_unsat_core();
      if (!process_unsat_core(true)) return false;
      if (verbose) {
        std::cout << "c" << tag << "UNSAT; cores: " << get_corenum() << ";" << " disj: " << state.covers.size() << ";"
                  << " relv sz: " << rvars.size();
      }
      if (!keep_doing()) {
        ended_sat = false;
        break;
      }
    }
  }
  sat_calls += sat_steps - 1;
  unsat_calls += unsat_steps - 1;
  // No core in the search: the lower bounds may be reached.
  if (unsat_steps == 1 && lower_bounds_reached()) return true;
  // When the loop ended on UNSAT with stratification and no bounds phase, the hard clauses are cut
  // back. Each cover is then re-encoded at its own ub, so later levels keep the covers bounded by
  // their upper bounds.
  if (!ended_sat && !opts.calc_bounds && opts.stratified) {
    reset_hard_clauses();
    for (std::unique_ptr<Cover>& c : state.covers) {
      c->clauses.clear();
      add_constraint(*c, c->ub);
    }
  }
  cost = get_ub();
  solution = incumbent;
  return true;
}

LINT BinCD2::incumbent_cost() const {
  cgutil::PricingCutoff cut;
  // Each clause is priced only on its literals before the first blocking variable; with no
  // blocking variables nothing is cut off.
  cut.var_limit = bvars.empty() ? ~ULINT{0} : static_cast<ULINT>(bvars[0]);
  const ULINT n = std::min<ULINT>(soft_cls.size(), wghts.size());
  // Uses the current weights wghts, and clauses past either soft_cls or wghts are not counted.
  return cgutil::falsified_weight(incumbent, n, cut, [this](ULINT i) -> cgutil::PricedClause {
    return {&soft_cls[i], wghts[i]};
  });
}

bool BinCD2::keep_doing() {
  lb = get_lb();
  const LINT es = get_ub();
  if (verbose) std::cout << "; lb: " << lb << "; es: " << es << "; ub: " << gub << std::endl;
  // es is the sum of the covers' upper bounds.
  if (es == lb && es == gub) return false;
  // Hardening runs only after a bound was refreshed in this iteration and only with dynamic
  // hardening on.
  if (!refreshed || !dyn_hard_on) return true;
  const LINT total = incumbent_cost();
  // ub only shrinks: it takes the incumbent's cost when that is lower.
  if (total < ub) ub = total;
  do_dyn_hardening();
  return true;
}

// Takes the oracle's model as the incumbent and the solution, and recomputes gub from scratch.
ULINT BinCD2::update_ubs() {
  incumbent = oracle->solver->get_model();
  solution = incumbent;
  gub = 0;
  if (!state.covers.empty() && !rvars.empty()) {
    // Literals from the first relaxation variable on are the encoding's, so a clause is judged
    // only on the literals before it.
    const ULINT limit = static_cast<ULINT>(rvars[0] < 0 ? -rvars[0] : rvars[0]);
    for (LINT r : rvars) {
      auto it = state.relax_index.find(static_cast<ULINT>(r));
      if (it == state.relax_index.end()) continue;
      const ULINT i = it->second;
      if (i >= soft_cls.size() || i >= active.size() || i >= assumps.size() || i >= wghts.size()) continue;
      // A clause counts only if it is active, switched on (negative assumption) and its relaxation
      // variable is true in the model. With no covers or no relaxation variables, gub stays 0.
      if (!active[i] || assumps[i] >= 0 || lit_value(incumbent, r) <= 0) continue;
      if (cgutil::own_literals_satisfied(incumbent, soft_cls[i], limit)) continue;
      gub = sat_add(gub, wghts[i]);
    }
  }
  // Returns the number of covers.
  rebound_covers(incumbent);
  refreshed = true;
  return state.covers.size();
}

void BinCD2::update_cover(Cover& c, bool flag) {
  const LINT old = c.lb;
  // Raises lb to the next subset sum above the midpoint, capped at ub. Each literal's residual
  // then drops by the growth.
  c.lb = sss(c.weights, c.mv, c.ub);
  set_midpoint(c);
  for (LINT r : c.lits) reduce_residual_of(r, c.lb - old);
  if (flag) {
    // With flag set, the old constraint at the midpoint is replaced by one at the new midpoint.
    del_constraint(c.clauses);
    add_constraint(c, c.mv);
  }
  refreshed = true;
}

void BinCD2::update_covers(bool flag) {
  // Nothing to do without core literals and without touched covers.
  if (state.core_lits.empty() && state.touched.empty()) return;
  std::unique_ptr<Cover> c = new_cover(state.core_lits, state.core_weights);
  if (gub != -1) c->ub = 0;
  // A core has at least one falsified clause, so its lightest weight bounds the new cover from
  // below. A cover with no literals starts at 0.
  c->lb = state.core_lits.empty() ? 0 : *std::min_element(c->weights.begin(), c->weights.end());
  if (!state.touched.empty()) {
    merge_covers(*c, flag);
  } else {
    set_midpoint(*c);
    for (LINT r : c->lits) reduce_residual_of(r, c->lb);
    if (flag) add_constraint(*c, c->mv);
  }
  state.covers.push_back(std::move(c));
}

void BinCD2::merge_covers(Cover& c, bool flag) {
  const LINT a = c.lb;
  // g becomes the smallest gap mv - lb among the merged covers, and sum their total lower bound.
  LINT g = state.covers.empty() ? 0 : state.covers.front()->mv - state.covers.front()->lb;
  LINT sum = 0;
  merge_touched(state.covers, state.touched, [&](Cover& d) {
    g = std::min(g, d.mv - d.lb);
    sum = sat_add(sum, d.lb);
    absorb(c, d, flag);
  });
  // x is the new cover's own lb when that is nonzero and at most g+1, otherwise g+1. For example,
  // a=3 and g=4 give x=3, while a=0 gives x=g+1.
  const LINT x = (a != 0 && sat_add(g, 1) >= a) ? a : sat_add(g, 1);
  // Asks for the smallest subset sum of at least x+sum; for example, sum=10 and x=3 give m=12. The
  // residuals then fall by the growth over the merged covers' total.
  c.lb = sss(c.weights, sat_add(x, sum) - 1, c.ub);
  set_midpoint(c);
  for (LINT r : c.lits) reduce_residual_of(r, c.lb - sum);
  if (flag) add_constraint(c, c.mv);
}

void BinCD2::cut_hard() { reset_hard_clauses(); }

void BinCD2::reset_hard_clauses() {
  truncate_hard();
  // Each pending clause is re-added once and counted in nhard; the list is then emptied.
  for (IntVector& cl : pending_hard) hard_cls.create_clause(cl);
  nhard += pending_hard.size();
  pending_hard.clear();
}

void BinCD2::relax_probe_falsified(IndexMap& index, IntVector& lits, IntVector& ws) {
  const ULINT limit = bvars.empty() ? ~ULINT{0} : static_cast<ULINT>(bvars[0]);
  std::vector<ULINT> falsified;
  // Only clauses whose last literal is still their blocking variable, that is those not relaxed
  // yet, are tested against rub_model.
  for (ULINT i = 0; i < soft_cls.size() && i < bvars.size(); ++i) {
    const IntVector& cl = soft_cls[i];
    if (cl.empty() || cl.back() != bvars[i]) continue;
    if (!cgutil::own_literals_satisfied(rub_model, cl, limit)) falsified.push_back(i);
  }
  // The falsified clauses are gathered first and then relaxed in index order.
  for (ULINT i : falsified) {
    const LINT r = new_relaxation_var(i);
    index[static_cast<ULINT>(r)] = i;
    lits.push_back(r);
    ws.push_back(wghts[i]);
  }
}

IntVector BinCD2::probe_model() const {
  // Encoding variables are never read: they stay 0.
  IntVector m(static_cast<size_t>(std::max<LINT>(id_mgr.last(), 0)) + 1, 0);
  // Input variables past rub_model's end get 0.
  for (ULINT v = 0; v <= nvars && v < m.size(); ++v) m[v] = v < rub_model.size() ? rub_model[v] : 0;
  for (LINT b : bvars) {
    const ULINT v = static_cast<ULINT>(b < 0 ? -b : b);
    if (v < m.size()) m[v] = -1;
  }
  for (LINT r : rvars) {
    const ULINT v = static_cast<ULINT>(r < 0 ? -r : r);
    if (v < m.size()) m[v] = 1;
  }
  return m;
}

bool BinCD2::probe_fits_level() const {
  // Multilevel solving clears `weighted`; stratified solving keeps it.
  if (!in_steps || weighted) return true;
  // A falsified clause of a lighter level would be relaxed into this level's
  // cover, counted in its cost and bound by its constraint, which stays hard
  // below. With none falsified, a cost under the level's bound leaves every
  // clause of the heavier levels satisfied: the model fits their hardening.
  const ULINT limit = bvars.empty() ? ~ULINT{0} : static_cast<ULINT>(bvars[0]);
  // A positive assumption marks a clause that is switched off at this level.
  for (ULINT i = 0; i < soft_cls.size() && i < assumps.size(); ++i) {
    if (assumps[i] > 0 && !cgutil::own_literals_satisfied(rub_model, soft_cls[i], limit)) return false;
  }
  return true;
}

void BinCD2::refine_gub() {
  CoverSteps::refine_from_probe(*this, state, gub);
  // The solution left by refine_from_probe becomes the incumbent, and the covers are rebounded
  // against it.
  incumbent = solution;
  rebound_covers(incumbent);
}

void BinCD2::do_dyn_hardening() {
  // Residual weights exist only when the object filled them itself.
  if (residual_weights.empty()) return;
  ULINT h = 0;
  std::set<Cover*> noted;
  std::set<LINT> drop_phases;
  for (ULINT i = 0; i < assumps.size() && i < soft_cls.size(); ++i) {
    if (i >= active.size() || !active[i] || assumps[i] >= 0 || i >= residual_weights.size() || i >= bvars.size())
      continue;
    // A clause is hardened when even its residual on top of lb would exceed ub. For example,
    // lb=10, residual 6 and ub=15 give 16 > 15, so it is hardened.
    if (sat_add(lb, residual_weights[i]) <= ub) continue;
    IntVector& cl = soft_cls[i];
    // A relaxed clause ends in its relaxation variable r. It is recorded in its cover's hardened
    // set, the phase hint -r is dropped, and the clause is cut at its blocking variable.
    if (!cl.empty() && cl.back() != bvars[i]) {
      const LINT r = cl.back();
      auto it = state.lit_cover.find(static_cast<ULINT>(r));
      if (it != state.lit_cover.end()) {
        it->second->hardened.insert(r);
        noted.insert(it->second);
      }
      drop_phases.insert(-r);
      auto pos = std::find(cl.rbegin(), cl.rend(), bvars[i]);
      if (pos != cl.rend()) cl.erase(std::prev(pos.base()), cl.end());
    } else if (!cl.empty()) {
      // An unrelaxed clause loses its trailing blocking variable.
      cl.pop_back();
    }
    hard_cls.create_clause(cl);
    // Kept in pending_hard so that reset_hard_clauses puts it back after the next cut.
    pending_hard.push_back(cl);
    active[i] = false;
    ++h;
  }
  // Each touched cover is handled once, since the set removes repeats.
  for (Cover* c : noted) drop_hardened(*c);
  if (!drop_phases.empty()) {
    phase_lits.erase(std::remove_if(phase_lits.begin(), phase_lits.end(),
                                    [&drop_phases](LINT l) { return drop_phases.count(l) != 0; }),
                     phase_lits.end());
  }
  if (verbose && h != 0) std::cout << "c" << tag << "hardened: " << h << std::endl;
}

void BinCD2::reset() {
  BinCD::reset();
  gub = -1;
  incumbent.clear();
}

void BinCD2::reset_stratified() {
  // With the bounds phase on, the covers' constraints are cut from the hard set and their clause
  // lists are emptied.
  if (opts.calc_bounds && !state.covers.empty()) {
    reset_hard_clauses();
    for (auto& c : state.covers) c->clauses.clear();
  }
  disj_cores.clear();
  gub = -1;
  incumbent.clear();
  reinit_oracle();
}

void BinCD2::set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, CoverList& prg_covers,
                       LINT ub_in, IntVector& model_in) {
  // An incoming ub equal to topw means there is no incumbent.
  gub = ub_in == topw ? -1 : ub_in;
  incumbent = model_in;
  take_prg_covers(bvs, asms, bmap, rmap, prg_covers, true);
}
