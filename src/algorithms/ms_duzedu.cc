// MSUDUZEDU: construction, core loop, bounds, relaxation, sums, hardening and
// core minimisation.
#include "algorithms/ms_duzedu.hh"

#include <algorithm>
#include <iostream>
#include <set>
#include <unordered_set>

#include "algorithms/framework/model_pricing.hh"

using cgutil::sat_add;

// orig_wghts keeps the construction weights for model_cost, since core splitting lowers wghts.
// best_cost starts at ub.
MSUDUZEDU::MSUDUZEDU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                     IntVector& relax)
    : MSAlgoCG(hard, soft, weights, ids, options, relax) {
  alg_kind = 17;
  tag = " (msu-olliti) ";
  n_sums = 0;
  orig_wghts = wghts;
  best_cost = ub;
}

MSUDUZEDU::~MSUDUZEDU() { free_encoders(); }

void MSUDUZEDU::free_encoders() {
  for (auto& [s, root] : sum_encoders) {
    auto kind = sum_kinds.find(s);
    // An encoder filed as ISORT is freed as a sorter tree; any other, including one with no kind
    // entry, is freed as a totalizer tree.
    if (kind != sum_kinds.end() && kind->second == ISORT) free_hsort_tree(static_cast<HSortNode*>(root));
    else free_tottree(static_cast<TotTree*>(root));
  }
  sum_encoders.clear();
}

// ---------------------------------------------------------------------------
// Small helpers

void MSUDUZEDU::keep_clause(const IntVector& cl) {
  // The clause goes to the oracle and is also recorded in hard_cls; the copy leaves cl as it was,
  // whatever the oracle does with its argument.
  IntVector lits = cl;
  oracle->solver->add_final_clause(lits);
  hard_cls.create_clause(cl);
}

void MSUDUZEDU::create_hard_unit(LINT lit) {
  // Unlike keep_clause, the unit goes only to the oracle, not to hard_cls.
  IntVector unit{lit};
  oracle->solver->add_final_clause(unit);
}

namespace {
// Whether soft clause i takes part in the calls: switched on and active.
bool assumed(const IntVector& assumps, const std::vector<bool>& active, ULINT i) {
  return i < assumps.size() && assumps[i] < 0 && i < active.size() && active[i];
}
}  // namespace

// Lists each assumed clause's assumption and, in step, its index in ascending order;
// update_soft_assumptions relies on that order.
void MSUDUZEDU::soft_assumptions(IntVector& out, std::vector<ULINT>& idx) const {
  out.clear();
  idx.clear();
  for (ULINT i = 0; i < assumps.size(); ++i) {
    if (!assumed(assumps, active, i)) continue;
    out.push_back(assumps[i]);
    idx.push_back(i);
  }
}

void MSUDUZEDU::update_soft_assumptions(IntVector& out, std::vector<ULINT>& idx, ULINT& seen) const {
  // Clauses added since the list was made come after every listed index.
  for (ULINT i = seen; i < assumps.size(); ++i) {
    if (!assumed(assumps, active, i)) continue;
    out.push_back(assumps[i]);
    idx.push_back(i);
  }
  seen = std::max<ULINT>(seen, assumps.size());
  bool dropped = false;
  // Only the clauses of the current core can have changed state. Each one is refreshed, inserted
  // at its sorted place or marked for removal.
  for (ULINT i : core) {
    auto at = std::lower_bound(idx.begin(), idx.end(), i);
    const ULINT p = static_cast<ULINT>(at - idx.begin());
    const bool listed = at != idx.end() && *at == i;
    if (assumed(assumps, active, i)) {
      if (listed) {
        out[p] = assumps[i];
      } else {
        idx.insert(at, i);
        out.insert(out.begin() + static_cast<long>(p), assumps[i]);
      }
    } else if (listed) {
      // 0 is never a literal, so it can serve as the removal mark.
      out[p] = 0;  // marks the entry for removal below
      dropped = true;
    }
  }
  if (!dropped) return;
  // Compacts out and idx together, keeping the two aligned.
  ULINT k = 0;
  for (ULINT p = 0; p < out.size(); ++p) {
    if (out[p] == 0) continue;
    out[k] = out[p];
    idx[k] = idx[p];
    ++k;
  }
  out.resize(k);
  idx.resize(k);
}

namespace {
// Variables the engine holds: a polarity for any other variable would address
// storage the engine does not have (the count may include variable 0, so the
// top one is left out; it is only a hint).
bool engine_holds(SATSolverLowLevelWrapper* s, ULINT v) {
  const LINT n = s->nvars();
  return v != 0 && n > 0 && v < static_cast<ULINT>(n);
}
}  // namespace

void MSUDUZEDU::apply_saved_phases() {
  SATSolverLowLevelWrapper* s = oracle->solver;
  // A saved value of 0 gives no hint and leaves the variable's phase alone.
  for (ULINT v = 1; v <= nvars && v < saved_phases.size(); ++v) {
    if (saved_phases[v] != 0 && engine_holds(s, v)) s->set_phase(v, saved_phases[v] > 0 ? 1 : -1);
  }
}

void MSUDUZEDU::save_phases(const IntVector& model) {
  saved_phases = model;
  // The saved model is cut or padded with zeros to exactly nvars+1 entries. With psave 2, the
  // phases are also fixed at once through set_phase_hard.
  saved_phases.resize(nvars + 1, 0);
  if (opts.psave == 2) {
    for (ULINT v = 1; v <= nvars; ++v) {
      if (saved_phases[v] != 0 && engine_holds(oracle->solver, v))
        oracle->solver->set_phase_hard(v, saved_phases[v] > 0 ? 1 : -1);
    }
  }
}

LINT MSUDUZEDU::model_cost(const IntVector& model) const {
  if (bvars.empty()) return 0;
  // Every clause counts with its weight at construction; its own literals
  // end at the first blocking variable.
  cgutil::PricingCutoff cut;
  // Literals at or past the first blocking variable are not priced.
  cut.var_limit = static_cast<ULINT>(bvars[0]);
  const ULINT n = std::min<ULINT>(bvars.size(), soft_cls.size());
  return cgutil::falsified_weight(model, n, cut, [this](ULINT i) {
    return cgutil::PricedClause{&soft_cls[i], i < orig_wghts.size() ? orig_wghts[i] : 0};
  });
}

LINT MSUDUZEDU::assumption_weight(LINT lit) const {
  const LINT v = -lit;
  // A variable past the last blocking variable is taken as a sum output. Any unknown assumption
  // weighs 0.
  if (!bvars.empty() && v > bvars.back()) {
    auto it = sum_wghts.find(v);
    return it == sum_wghts.end() ? 0 : it->second;
  }
  auto it = ind2cl_map.find(static_cast<ULINT>(v < 0 ? -v : v));
  if (it == ind2cl_map.end() || it->second >= wghts.size()) return 0;
  return wghts[it->second];
}

bool MSUDUZEDU::assump_mincmp(LINT lhs, LINT rhs) const {
  const LINT wl = assumption_weight(lhs);
  const LINT wr = assumption_weight(rhs);
  // Lighter first; equal weights are ordered by the literal, so the order is total.
  if (wl != wr) return wl < wr;
  return lhs < rhs;
}

void MSUDUZEDU::print_progress_line() {
  const ULINT k = core_sums.size() + core.size();
  std::cout << "c" << tag << "n cores: " << unsat_calls << ";" << " n sums: " << n_sums << ";"
            << " curr cost: " << cost << ";" << " core sz: ";
  // Shows the size before trimming when trimming shrank the core.
  if (k < orig_core_size) std::cout << orig_core_size << " -> ";
  std::cout << k << ";" << " core min: " << core_min << std::endl;
}

// ---------------------------------------------------------------------------
// Main loop

bool MSUDUZEDU::solve_normal() { return solve_normal_as(AfterBounds::kSameOracle); }

bool MSUDUZEDU::solve_loop(bool) {
  IntVector soft;
  std::vector<ULINT> soft_idx;
  // The soft assumptions are built once and then updated after each core instead of being rebuilt;
  // the sum assumptions are passed after them.
  soft_assumptions(soft, soft_idx);
  ULINT soft_seen = assumps.size();
  if (opts.psave == 1 && !saved_phases.empty()) apply_saved_phases();
  while (true) {
    SATSolverLowLevelWrapper* s = oracle->solver;
    s->init_run();
    s->clear_assumptions();
    s->set_assumptions(soft);
    s->set_assumptions(sum_assumps);
    s->set_max_conflicts(-1);
    const int r = s->solve();
    // A SAT answer ends the loop with the model in solution; last_result records 1 for SAT and 0
    // for UNSAT.
    if (r == SAT_True) {
      oracle->last_result = 1;
      sat_calls += 1;
      solution = s->get_model();
      return true;
    }
    oracle->last_result = 0;
    calc_unsat_core();
    unsat_calls += 1;
    // Each core raises the cost by its core_min.
    if (!process_unsat_core(true)) return false;
    if (verbose) print_progress_line();
    update_soft_assumptions(soft, soft_idx, soft_seen);
    if (opts.psave == 1 && !saved_phases.empty()) apply_saved_phases();
  }
}

LINT MSUDUZEDU::compute_ub() {
  solution = oracle->solver->get_model();
  const LINT c = model_cost(solution);
  // Phases are saved only when phase saving is on and the model strictly beats the best cost so
  // far.
  if (opts.psave == 0 || c >= best_cost) return c;
  best_cost = c;
  save_phases(solution);
  return c;
}

void MSUDUZEDU::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    core_sums.clear();
    core_min = kMaxLINT;
    // A disjoint core has no sum outputs, so core_min is its lightest clause's weight.
    for (ULINT idx : core) core_min = std::min(core_min, wghts[idx]);
    // With add_cost false, the cost is not raised here.
    process_unsat_core(false);
  }
  // Overwrites the per-core increments with the number of disjoint cores, and the list is emptied
  // so these cores are not processed twice.
  nrelaxed = disj_cores.size();
  disj_cores.clear();
}

void MSUDUZEDU::reset() {
  cost = 0;
  nrelaxed = 0;
  reset_step_state();
  sum_assumps.clear();
  sum_wghts.clear();
  sum_outputs.clear();
  free_encoders();
  bound_infos.clear();
  n_sums = 0;
  core_sums.clear();
}

void MSUDUZEDU::reset_stratified() {
  // Unlike reset, this keeps the sums, their outputs and their encoders for the next level.
  reset_step_state();
  core_sums.clear();
}

// ---------------------------------------------------------------------------
// Cores, relaxation and sums

void MSUDUZEDU::calc_unsat_core() {
  core.clear();
  core_sums.clear();
  core_min = kMaxLINT;
  IntVector c = oracle->solver->get_unsat_core();
  // The size is recorded before trimming for the progress line.
  orig_core_size = c.size();
  if (c.size() >= 2 && opts.trim != 0) trim_unsat_core(&c);
  const LINT last_bvar = bvars.empty() ? 0 : bvars.back();
  for (LINT x : c) {
    // Relies on sum outputs being numbered above every blocking variable.
    if (x > last_bvar) {
      // A sum output; only outputs that carry an assumption can fail.
      auto it = sum_wghts.find(x);
      if (it == sum_wghts.end()) continue;
      core_sums.push_back(x);
      core_min = std::min(core_min, it->second);
    } else {
      auto it = ind2cl_map.find(static_cast<ULINT>(x));
      // Literals that match no soft clause are skipped.
      if (it == ind2cl_map.end() || it->second >= wghts.size()) continue;
      core.push_back(it->second);
      core_min = std::min(core_min, wghts[it->second]);
    }
  }
}

void MSUDUZEDU::relax_harden_split(IntVector& lits) { relax_core_items(lits, false); }

void MSUDUZEDU::relax_core_items(IntVector& lits, bool set_aside) {
  lits.clear();
  for (ULINT i = 0; i < core.size(); ++i) {
    const ULINT idx = core[i];
    const LINT w = wghts[idx];
    const IntVector& cl = soft_cls[idx];
    const LINT b = bvars[idx];
    // A one-clause core with no sums makes the clause unsatisfiable: its literals are fixed false,
    // its blocking variable true, and it leaves the search.
    if (i == 0 && core.size() == 1 && core_sums.empty()) {
      // The clause cannot be satisfied: its literals are false, its
      // blocking variable true.
      for (ULINT p = 0; p < cl.size(); ++p) keep_unit(p + 1 == cl.size() ? cl[p] : -cl[p]);
      active[idx] = false;
      return;
    }
    // A clause of exactly the core's weight is relaxed in place: its blocking variable becomes a
    // sum input, and the clause stops being assumed.
    if (w == core_min) {
      lits.push_back(b);
      rvars.push_back(b);
      phase_lits.push_back(-b);
      aux_map[static_cast<ULINT>(b)] = idx;
      active[idx] = false;
      hard_cls.create_clause(cl);  // the oracle holds it already
    } else {
      // A heavier clause is split. A copy ends in a fresh variable that becomes the sum input, and
      // the original keeps the remaining weight; for example, weight 5 with core_min 2 leaves 3.
      IntVector copy = cl;
      const LINT f = id_mgr.new_id();
      lits.push_back(f);
      if (!copy.empty()) copy.back() = f;
      rvars.push_back(f);
      phase_lits.push_back(-f);
      keep_clause(copy);
      wghts[idx] = w - core_min;
      // With set-aside on, a remainder lighter than the current level is switched off by flipping
      // its assumption to positive and is filed for a later level.
      if (set_aside && wghts[idx] < curr_wght) {
        assumps[idx] = -assumps[idx];
        set_aside_item(static_cast<LINT>(idx), wghts[idx]);
      }
    }
  }

  std::set<LINT> drop;   // assumptions whose weight reached 0
  std::set<LINT> aside;  // assumptions now lighter than the current level
  // Each sum output in the core pays core_min. Its next output, j+1, takes on that much weight,
  // and checkSumIterIncrease extends the encoding first so that output exists.
  for (LINT o : core_sums) {
    auto bi = bound_infos.find(o);
    if (bi == bound_infos.end()) continue;
    const unsigned s = bi->second.sum_id;
    const unsigned j = bi->second.out_idx;
    lits.push_back(o);
    LINT& w = sum_wghts[o];
    if (w == core_min) {
      drop.insert(-o);
    } else {
      w -= core_min;
      if (set_aside && w < curr_wght) {
        aside.insert(-o);
        set_aside_item(-o, w);
      }
    }
    checkSumIterIncrease(s, j + 1);
    const IntVector& outs = sum_outputs[s];
    if (j + 1 < outs.size()) {
      const LINT t = outs[j + 1];
      // An output dropped earlier in this loop is revived: its weight restarts at 0, and the
      // still-present bound info then adds core_min to it.
      auto in_drop = drop.find(-t);
      if (in_drop != drop.end()) {
        drop.erase(in_drop);
        sum_wghts[t] = 0;
      }
      if (bound_infos.count(t) != 0) {
        sum_wghts[t] = sat_add(sum_wghts[t], core_min);
      } else {
        sum_assumps.push_back(-t);
        sum_wghts[t] = core_min;
        bound_infos[t] = BoundInfo{s, j + 1};
      }
    }
  }
  // Outputs whose weight reached zero lose their assumption, their bound info and their weight.
  if (!drop.empty()) {
    IntVector kept;
    for (LINT l : sum_assumps) {
      if (drop.count(l) != 0) continue;
      kept.push_back(l);
    }
    sum_assumps.swap(kept);
    for (LINT l : drop) {
      bound_infos.erase(-l);
      sum_wghts.erase(-l);
    }
  }
  // Set-aside outputs lose only their assumption and keep their weight and bound info.
  if (!aside.empty()) {
    IntVector kept;
    for (LINT l : sum_assumps)
      if (aside.count(l) == 0) kept.push_back(l);
    sum_assumps.swap(kept);
  }
}

bool MSUDUZEDU::process_unsat_core(bool add_cost) {
  if (core.empty() && core_sums.empty()) return false;
  nrelaxed += 1;
  relax_harden_split(sum_lits);
  if (add_cost) cost = sat_add(cost, core_min);
  // A single literal needs no sum; this happens when a one-clause core was fixed, or a lone
  // relaxed input remains.
  if (sum_lits.size() >= 2) {
    n_sums += 1;
    const unsigned s = n_sums;
    ClauseSet local;
    create_sum(id_mgr, local, s, sum_lits);
    for (const IntVector& cl : local) keep_clause(cl);
    ULINT a = 1;
    // Squeezing probes outputs in turn, each time assuming output a false. Every refuted probe
    // raises the cost by core_min once more, and the first SAT answer also saves its phases.
    if (opts.squeeze) {
      while (a < sum_lits.size()) {
        checkSumIterIncrease(s, static_cast<unsigned>(a));
        IntVector one{-sum_outputs[s][a]};
        if (sat_call(one, -1) == SAT_True) {
          sat_calls += 1;
          save_phases(oracle->solver->get_model());
          break;
        }
        cost = sat_add(cost, core_min);
        unsat_calls += 1;
        a += 1;
      }
    }
    // The first output left unrefuted is assumed false with weight core_min.
    if (a < sum_lits.size()) {
      const LINT o = sum_outputs[s][a];
      bound_infos[o] = BoundInfo{s, static_cast<unsigned>(a)};
      sum_assumps.push_back(-o);
      sum_wghts[o] = core_min;
    } else {
      // The hard part forces every output: every input is true.
      for (LINT l : sum_lits) keep_unit(l);
    }
  }
  return true;
}

void MSUDUZEDU::checkSumIterIncrease(unsigned s, unsigned k) {
  auto enc = sum_encoders.find(s);
  // Sums without an encoder are left as they are.
  if (enc == sum_encoders.end()) return;
  auto kind = sum_kinds.find(s);
  const bool sorter = kind != sum_kinds.end() && kind->second == ISORT;
  ClauseSet local;
  const IntVector* outs;
  if (sorter) {
    HSortNode* root = static_cast<HSortNode*>(enc->second);
    HSortIterIncr(id_mgr, local, root, k);
    outs = &root->merger->outputs;
  } else {
    TotTree* root = static_cast<TotTree*>(enc->second);
    totiter_TOIncr(id_mgr, local, root, k);
    outs = &root->vars;
  }
  for (const IntVector& cl : local) keep_clause(cl);
  IntVector& known = sum_outputs[s];
  // Only the outputs created by this extension are appended, so earlier indices in sum_outputs
  // stay valid.
  for (ULINT i = known.size(); i < outs->size(); ++i) known.push_back((*outs)[i]);
}

// ---------------------------------------------------------------------------
// Hardening

void MSUDUZEDU::cut_soft_clause(ULINT k) {
  IntVector& cl = soft_cls[k];
  // Cuts the clause from its blocking variable on; when that variable is absent, the clause is
  // left whole.
  auto pos = std::find(cl.begin(), cl.end(), bvars[k]);
  cl.erase(pos, cl.end());
}

void MSUDUZEDU::harden_clauses(ULINT& level_end, ULINT& next, ULINT count) {
  // Weight still to come: the items of the levels after the current one. A
  // set-aside sum output stays filed under the weight it had then, while its
  // assumption weight may grow since (a core with the output below it adds
  // to it), so every item counts with its current weight, never less than
  // its level's.
  LINT rest = 0;
  for (ULINT i = level_end + 1; i < levels.size(); ++i) {
    for (LINT item : levels[i].second) {
      LINT w = levels[i].first;
      if (item < 0) {
        auto cur = sum_wghts.find(-item);
        if (cur != sum_wghts.end()) w = std::max(w, cur->second);
      } else if (static_cast<ULINT>(item) < wghts.size()) {
        w = std::max(w, wghts[static_cast<ULINT>(item)]);
      }
      rest = sat_add(rest, w);
    }
  }
  // The item weights leave out what a sum still owes above its assumed
  // output. The step's model bounds all that is left to pay from above, so
  // nothing is hardened unless it is heavier than that gap as well.
  if (!solution.empty()) {
    // The gap is the most the model says is still owed beyond the current cost.
    const LINT gap = std::max<LINT>(0, model_cost(solution) - cost);
    rest = std::max(rest, gap);
  } else {
    // With no model, rest is the largest value, so nothing is hardened.
    rest = kMaxLINT;
  }
  ULINT n = 0;
  for (ULINT k = 0; k < soft_cls.size() && k < assumps.size(); ++k) {
    if (assumps[k] < 0 && active[k] && wghts[k] > rest) {
      harden_soft_in_oracle(k);
      n += 1;
    }
  }
  for (LINT l : sum_assumps) {
    const LINT o = -l;
    auto w = sum_wghts.find(o);
    if (w == sum_wghts.end() || w->second <= rest) continue;
    auto bi = bound_infos.find(o);
    if (bi == bound_infos.end()) continue;
    const IntVector& outs = sum_outputs[bi->second.sum_id];
    // Forcing this output and every later one false caps the sum at its current assumed bound.
    for (ULINT p = bi->second.out_idx; p < outs.size(); ++p) keep_unit(-outs[p]);
    n += 1;
  }
  // Any hardening resets the count of failed minimisations.
  if (n > 0) minz_fails = 0;
  if (verbose) std::cout << "c" << tag << "hardened: " << n << std::endl;
}

void MSUDUZEDU::harden_soft_in_oracle(ULINT k) {
  cut_soft_clause(k);
  keep_clause(soft_cls[k]);
  // The clause also stops being assumed, so later cores cannot contain it.
  keep_unit(-assumps[k]);
  active[k] = false;
}

void MSUDUZEDU::harden_simple() {
  ULINT n = 0;
  for (ULINT k = 0; k < soft_cls.size() && k < assumps.size(); ++k) {
    // Hardens every switched-on active clause and every sum assumption, whatever their weight.
    if (assumps[k] < 0 && active[k]) {
      harden_soft_in_oracle(k);
      n += 1;
    }
  }
  for (LINT l : sum_assumps) {
    keep_unit(l);
    n += 1;
  }
  if (verbose) std::cout << "c" << tag << "hardened: " << n << std::endl;
}

// ---------------------------------------------------------------------------
// Core minimisation

void MSUDUZEDU::minimize_unsat_core(IntVector* ocore) {
  // The conflict budget starts at the base only when a maximum is set; otherwise it is -1.
  LINT budget = opts.minz_mconf != 0 ? opts.minz_cbase : -1;
  const LINT mult = opts.minz_cincr;
  const LINT max_necessary = opts.minz_mncl;
  const LINT mconf = opts.minz_mconf;
  IntVector A;
  for (LINT v : *ocore) A.push_back(-v);
  // Lightest first, so the lightest assumptions are tried for removal first.
  if (weighted) std::sort(A.begin(), A.end(), [this](LINT l, LINT r) { return assump_mincmp(l, r); });
  std::unordered_set<LINT> necessary;
  LINT found = 0;
  // A starting budget already at the maximum counts as a failure, and no calls are made.
  if (budget >= mconf) {
    minz_fails += 1;
    return;
  }
  // Puts r back at i and moves the element that had filled its slot to the end, undoing the swap
  // below.
  auto put_back = [&A](ULINT i, LINT r) {
    if (i == A.size()) {
      A.push_back(r);
    } else {
      A.push_back(A[i]);
      A[i] = r;
    }
  };
  while (true) {
    if (found < max_necessary) {
      ULINT i = 0;
      while (i < A.size()) {
        if (necessary.count(A[i]) != 0) {
          ++i;
          continue;
        }
        if (opts.non_incr) reinit_oracle();
        // Removes A[i] by moving the last element into its slot.
        const LINT r = A[i];
        A[i] = A.back();
        A.pop_back();
        if (opts.psave == 1 && !saved_phases.empty()) apply_saved_phases();
        const int res = sat_call(A, budget);
        if (res == SAT_True) {
          // SAT without r means r is needed in every core of these assumptions; it is put back and
          // never tried again.
          necessary.insert(r);
          put_back(i, r);
          found += 1;
          ++i;
        } else if (res == SAT_False) {
          *ocore = oracle->solver->get_unsat_core();
          std::unordered_set<LINT> in_core(ocore->begin(), ocore->end());
          IntVector kept(A.begin(), A.begin() + static_cast<long>(i));
          for (ULINT p = i; p < A.size(); ++p)
            if (in_core.count(A[p] < 0 ? -A[p] : A[p]) != 0) kept.push_back(A[p]);
          A.swap(kept);
        } else {
          // An answer within the budget that is neither SAT nor UNSAT keeps r and sets last_result
          // to 2.
          oracle->last_result = 2;
          put_back(i, r);
          ++i;
        }
        if (found >= max_necessary) break;
      }
    }
    // Stops when every remaining assumption is necessary, or when no maximum is set.
    if (ocore->size() == necessary.size() || mconf == 0) return;
    const LINT grown = cgutil::sat_mul(budget, mult);
    // A budget that cannot grow would repeat the same pass for ever.
    if (grown >= mconf || grown <= budget) {
      minz_fails += 1;
      return;
    }
    budget = grown;
  }
}
