// MSUOLLBase: cores, relaxation with splitting, sums and their bounds, and
// the hardening and resets shared by the OLL algorithms with whole sums.
#include "algorithms/framework/ms_oll_sums.hh"

#include <algorithm>
#include <iostream>
#include <set>
#include <string>

#include "algorithms/framework/model_pricing.hh"
#include "clset/tool_abort.hh"

using cgutil::sat_add;

MSUOLLBase::MSUOLLBase(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                       IntVector& relax)
    : MSAlgoCG(hard, soft, weights, ids, options, relax) {
  n_sums = 0;
  n_orig_soft = soft_cls.size();
  orig_wghts = wghts;
}

int MSUOLLBase::call_oracle(IntVector& soft, bool with_sums) {
  if (!with_sums) return sat_call(soft, -1);
  IntVector all = soft;
  all.insert(all.end(), sum_assumps.begin(), sum_assumps.end());
  return sat_call(all, -1);
}

void MSUOLLBase::take_model() {
  sat_calls += 1;
  solution = oracle->solver->get_model();
}

LINT MSUOLLBase::real_cost(const IntVector& model) const {
  // Switched-on original clauses at their weights at construction; their
  // own literals are those over input variables.
  cgutil::PricingCutoff cut;
  cut.var_limit = nvars + 1;
  const ULINT n = std::min<ULINT>({n_orig_soft, static_cast<ULINT>(soft_cls.size()), assumps.size()});
  return cgutil::falsified_weight(model, n, cut, [this](ULINT i) -> cgutil::PricedClause {
    if (assumps[i] >= 0) return {};
    return {&soft_cls[i], orig_wghts[i]};
  });
}

void MSUOLLBase::calc_unsat_core() {
  core.clear();
  core_sums.clear();
  core_min = kMaxLINT;
  IntVector c = oracle->solver->get_unsat_core();
  if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
  const LINT last = bvars.empty() ? 0 : bvars.back();
  for (LINT v : c) {
    ULINT idx = 0;
    if (v <= last && clause_of(v, idx)) {
      core.push_back(idx);
      core_min = std::min(core_min, wghts[idx]);
      continue;
    }
    // Only outputs that carry an assumption can fail.
    auto it = v > last ? sum_wghts.find(v) : sum_wghts.end();
    if (it == sum_wghts.end()) {
      // Every assumption is a soft clause's or a sum's: anything else in a
      // core means the bookkeeping is broken, and going on would charge the
      // wrong clause.
      const std::string msg = "internal error: core variable " + std::to_string(v) +
                              " is neither a sum output nor a blocking variable";
      tool_abort(msg.c_str());
    }
    core_sums.push_back(v);
    core_min = std::min(core_min, it->second);
  }
}

bool MSUOLLBase::process_unsat_core(bool add_cost) {
  if (core.empty() && core_sums.empty()) return false;
  nrelaxed += 1;
  relax_harden_split(sum_lits);
  if (add_cost) cost = sat_add(cost, core_min);
  if (sum_lits.size() < 2) return true;
  IntVector outs = build_sum(sum_lits);
  n_sums += 1;
  sum_outputs[n_sums] = outs;
  assume_output(outs[1], n_sums, 1, core_min);
  return true;
}

void MSUOLLBase::assume_output(LINT o, unsigned s, unsigned k, LINT w) {
  bound_infos[o] = BoundInfo{s, k, 0};
  sum_assumps.push_back(-o);
  sum_wghts[o] = w;
}

IntVector MSUOLLBase::encode_sum(ClauseSet& set, IntVector& lits) {
  IntVector outs;
  if (opts.card_enc == "tot") to_TO(id_mgr, set, outs, lits);
  else outs = create_sorter(id_mgr, set, lits);
  outs.resize(lits.size());
  return outs;
}

bool MSUOLLBase::relax_soft_member(ULINT j, IntVector& lits) {
  const ULINT idx = core[j];
  if (j == 0 && core.size() == 1 && core_sums.empty()) {
    harden_unit_core(idx);
    return false;
  }
  const LINT d = wghts[idx] - core_min;
  if (d == 0) {
    relax_whole(idx, lits);
    return true;
  }
  // Split: a copy with a fresh relaxation variable joins the sum with the
  // core's weight; the clause stays with the rest.
  IntVector copy = soft_cls[idx];
  const LINT r = id_mgr.new_id();
  lits.push_back(r);
  if (!copy.empty()) copy.back() = r;
  rvars.push_back(r);
  phase_lits.push_back(-r);
  give_clause(copy);
  wghts[idx] = d;
  return true;
}

void MSUOLLBase::relax_harden_split(IntVector& lits) {
  lits.clear();
  for (ULINT j = 0; j < core.size(); ++j) {
    if (!relax_soft_member(j, lits)) return;
  }
  std::set<LINT> drop;  // assumptions whose weight is used up
  for (LINT o : core_sums) {
    auto bi = bound_infos.find(o);
    if (bi == bound_infos.end()) continue;
    const unsigned s = bi->second.sum_id;
    const unsigned k = bi->second.out_idx;
    lits.push_back(o);
    LINT& w = sum_wghts[o];
    if (w == core_min) drop.insert(-o);
    else w -= core_min;
    move_bound_to_next_output(s, k, core_min, &drop);
  }
  if (drop.empty()) return;
  IntVector kept;
  for (LINT l : sum_assumps) {
    if (drop.count(l) == 0) kept.push_back(l);
  }
  sum_assumps.swap(kept);
  for (LINT l : drop) {
    bound_infos.erase(-l);
    sum_wghts.erase(-l);
  }
}

void MSUOLLBase::move_bound_to_next_output(unsigned s, unsigned k, LINT w, std::set<LINT>* used_up) {
  const IntVector& outs = sum_outputs[s];
  if (k + 1 >= outs.size()) return;  // every output of the sum is in use
  const LINT n = outs[k + 1];
  if (used_up != nullptr) {
    // The next output's assumption was used up by this very core: it takes
    // its weight anew instead of leaving.
    auto dropped = used_up->find(-n);
    if (dropped != used_up->end()) {
      used_up->erase(dropped);
      set_output_weight(n, 0);
    }
  }
  if (bound_infos.count(n) != 0) set_output_weight(n, sat_add(output_weight(n), w));
  else assume_output(n, s, k + 1, w);
}

LINT MSUOLLBase::output_weight(LINT o) { return sum_wghts[o]; }

void MSUOLLBase::set_output_weight(LINT o, LINT w) { sum_wghts[o] = w; }

void MSUOLLBase::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    core_sums.clear();
    core_min = kMaxLINT;
    for (ULINT idx : core) core_min = std::min(core_min, wghts[idx]);
    process_unsat_core(false);
    disj_core_done();
  }
  nrelaxed = disj_cores.size();
  disj_cores.clear();
}

void MSUOLLBase::cut_at_blocking(ULINT i) {
  IntVector& cl = soft_cls[i];
  auto pos = std::find(cl.rbegin(), cl.rend(), bvars[i]);
  if (pos != cl.rend()) cl.erase(std::next(pos).base(), cl.end());
}

void MSUOLLBase::harden_simple() {
  ULINT h = 0;
  const ULINT n = std::min<ULINT>({assumps.size(), static_cast<ULINT>(soft_cls.size()), active.size()});
  for (ULINT i = 0; i < n; ++i) {
    if (assumps[i] >= 0 || !active[i]) continue;
    cut_at_blocking(i);
    give_clause(soft_cls[i]);
    give_clause(IntVector{hardened_blocking_unit(i)});
    active[i] = false;
    h += 1;
  }
  for (LINT a : sum_assumps) {
    give_clause(IntVector{a});
    h += 1;
  }
  if (verbose) std::cout << "c" << tag << "hardened: " << h << std::endl;
}

void MSUOLLBase::give_to_oracle(ClauseSet& set, ULINT from) {
  for (ULINT i = from; i < set.size(); ++i) oracle->solver->add_final_clause(set[i]);
}

void MSUOLLBase::harden_clauses(ULINT& level_end, ULINT& next, ULINT count) {
  // The base puts the hardened clauses in the hard clause set only: an
  // oracle that is not rebuilt before the next call (the incremental one,
  // or the next step's bound search) would let a model falsify them.
  const ULINT from = hard_cls.size();
  MSAlgoCG::harden_clauses(level_end, next, count);
  give_to_oracle(hard_cls, from);
}

void MSUOLLBase::clear_sums() {
  sum_assumps.clear();
  sum_wghts.clear();
  sum_outputs.clear();
  bound_infos.clear();
  n_sums = 0;
  core_sums.clear();
}

void MSUOLLBase::reset() {
  cost = 0;
  nrelaxed = 0;
  reset_step_state();
  clear_sums();
}

void MSUOLLBase::reset_stratified() {
  nhard = hard_cls.size();
  core_sums.clear();
}
