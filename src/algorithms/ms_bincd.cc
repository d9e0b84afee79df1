// BinCD: covers of overlapping cores with a binary search each, their
// constraints in the hard clauses, the bounds phase and the hand-over of
// progression covers.
#include "algorithms/ms_bincd.hh"

#include <algorithm>
#include <iostream>

#include "oracles/solver_config.hh"

using cgutil::sat_add;

// Both step counters start at 1, so the biased ratio in set_midpoint is never 0/0: the first step
// probes at exactly half the interval (1 / (1 + 1)).
BinCD::BinCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSU3(hard, soft, weights, ids, options, given) {
  biased = opts.biased;
  alg_kind = 6;
  tag = " (bin-c-d) ";
  sat_steps = unsat_steps = 1;
}

BinCD::~BinCD() = default;

// The cover constraints live in the hard clauses and change between calls, so each call first
// rebuilds the oracle from them.
bool BinCD::call_oracle() {
  reinit_oracle();
  return sat_call(assumps, -1) == SAT_True;
}

bool BinCD::solve_normal() {
  // The bounds step: it returns true only when the summed lower and upper bounds of the covers
  // meet, and then it sets cost to that common value.
  return CoverSteps::solve_normal(*this, state, [this] {
    lb = get_lb();
    ub = get_ub();
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (ub != lb) return false;
    cost = ub;
    return true;
  });
}

bool BinCD::find_disjoint() { return CoverSteps::find_disjoint</*constrained=*/false>(*this, state); }

void BinCD::process_disj_cores() { CoverSteps::process_disj_cores(*this); }

// Example: a clause of weight 5 gives lb 4 and, with ub at its top of 6, an unbiased midpoint of 4
// + 2 * 0.5 = 5. The relax_index entry lets cover_cost find the clause behind r.
Cover* BinCD::orphan_cover(LINT r, ULINT i) {
  std::unique_ptr<Cover> c = new_cover(IntVector{r}, IntVector{wghts[i]});
  c->lb = wghts[i] - 1;
  set_midpoint(*c);
  Cover* p = c.get();
  state.relax_index[static_cast<ULINT>(r)] = i;
  state.covers.push_back(std::move(c));
  return p;
}

bool BinCD::relax_unsat_core_() { return CoverSteps::relax_core(*this, state); }

bool BinCD::process_unsat_core(bool bound) { return CoverSteps::process_core(*this, state, bound); }

void BinCD::set_midpoint(Cover& c) {
  // sat_add keeps lb + 1 from overflowing when lb is at the maximum.
  if (sat_add(c.lb, 1) < c.ub) {
    const double r = c.biased ? static_cast<double>(unsat_steps) /
                                    static_cast<double>(static_cast<uint32_t>(unsat_steps + sat_steps))
                              : 0.5;
    // Example: lb 3, ub 10, unbiased gives 3 + 3 = 6. Biased with 3 refutations and 1 model gives
    // 3 + 5 = 8. The ratio is below 1 while sat_steps is at least 1, so mv stays at most ub - 1.
    c.mv = c.lb + static_cast<LINT>(static_cast<double>(c.ub - c.lb) * r);
    // Within one search ub never rises above mv, so this changes nothing
    // there; at the next weight level the covers start without constraints
    // and a model may raise ub again, which reopens the cover.
    c.done = false;
  } else {
    c.done = true;
    c.mv = done_at_lb ? c.lb : c.ub;
  }
}

void BinCD::update_cover(Cover& c, bool flag) {
  // A core that stays inside this cover refutes its midpoint. lb rises to it, and the old, tighter
  // constraint must leave before the looser one is encoded, or it would still cap the cover.
  c.lb = c.mv;
  set_midpoint(c);
  if (flag) {
    del_constraint(c.clauses);
    add_constraint(c, c.mv);
  }
}

std::unique_ptr<Cover> BinCD::new_cover(const IntVector& lits, const IntVector& ws) {
  auto c = std::make_unique<Cover>(lits, ws, state.lit_cover);
  c->biased = biased;
  return c;
}

void BinCD::update_covers(bool flag) {
  // Nothing new and nothing touched: no clause of the core can be relaxed.
  if (state.core_lits.empty() && state.touched.empty()) return;
  std::unique_ptr<Cover> c = new_cover(state.core_lits, state.core_weights);
  if (!state.touched.empty()) {
    // Absorbing the touched covers adds their lower bounds onto this 0.
    c->lb = 0;
    merge_covers(*c, flag);
  } else {
    // A cover of new variables only costs at least its lightest weight, so lb is one below.
    // Example: weights {3, 5} give lb 2.
    c->lb = *std::min_element(c->weights.begin(), c->weights.end()) - 1;
    set_midpoint(*c);
    if (flag) add_constraint(*c, c->mv);
  }
  state.covers.push_back(std::move(c));
}

void BinCD::absorb(Cover& c, Cover& d, bool flag) {
  absorb_cover(c, d, state.lit_cover);
  c.lb = sat_add(c.lb, d.lb);
  if (flag) del_constraint(d.clauses);
}

void BinCD::merge_covers(Cover& c, bool flag) {
  merge_touched(state.covers, state.touched, [&](Cover& d) { absorb(c, d, flag); });
  // The midpoint is set only after every touched cover is absorbed, so it uses the summed lb.
  set_midpoint(c);
  if (flag) add_constraint(c, c.mv);
}

void BinCD::add_constraint(Cover& c, LINT k) { add_bound_run(c.lits, c.weights, c.weight, k, c.clauses); }

void BinCD::del_constraint(std::vector<IntVector>& clauses) { erase_hard_run(clauses); }

void BinCD::cut_hard() { truncate_hard(); }

LINT BinCD::cover_cost(const Cover& c, const IntVector& m) const {
  return relaxed_cover_cost(c, m, state.relax_index, soft_cls);
}

ULINT BinCD::update_ubs() {
  solution = oracle->solver->get_model();
  rebound_covers(solution);
  return state.covers.size();
}

void BinCD::rebound_covers(const IntVector& m) {
  // cut_hard removes every cover constraint at once. That is why each list is only cleared
  // afterwards and not erased clause by clause. Cutting must come before the adds, or the new
  // clauses would be cut too.
  cut_hard();
  for (std::unique_ptr<Cover>& c : state.covers) {
    c->ub = cover_cost(*c, m);
    set_midpoint(*c);
    c->clauses.clear();
    add_constraint(*c, c->mv);
  }
}

bool BinCD::keep_doing() {
  for (const std::unique_ptr<Cover>& c : state.covers) {
    if (!c->done) return true;
  }
  return false;
}

bool BinCD::solve_loop(bool bound) {
  (void)bound;
  while (true) {
    if (call_oracle()) {
      if (verbose) std::cout << "c (bin-c-d) curr approx: " << get_ub() << std::endl;
      sat_steps += 1;
      update_ubs();
      if (!keep_doing()) break;
    } else {
      unsat_steps += 1;
      calc_unsat_core();
      if (!process_unsat_core(true)) return false;
      if (verbose) {
        std::cout << "c (bin-c-d) cores: " << get_corenum() << ";" << " disj: " << state.covers.size() << ";"
                  << " relv sz: " << rvars.size() << std::endl;
      }
      if (!keep_doing()) break;
    }
  }
  // The counters began at 1, so only the calls made are added.
  sat_calls += sat_steps - 1;
  unsat_calls += unsat_steps - 1;
  // No core in the search: the lower bounds may be the optimum.
  if (unsat_steps == 1 && lower_bounds_reached()) return true;
  cost = get_ub();
  return true;
}

bool BinCD::lower_bounds_reached() {
  cost = get_lb();
  cut_hard();
  // aside[k] keeps cover k's clauses, in the order of the covers, so a refuted probe can restore
  // them exactly.
  std::vector<std::vector<IntVector>> aside;
  for (std::unique_ptr<Cover>& c : state.covers) {
    aside.push_back(std::move(c->clauses));
    c->clauses.clear();
    add_constraint(*c, c->lb);
  }
  reinit_oracle();
  if (solved_under(assumps)) return true;
  unsat_calls += 1;
  cut_hard();
  for (ULINT k = 0; k < state.covers.size(); ++k) {
    state.covers[k]->clauses = std::move(aside[k]);
    // These clauses were cut from the hard set above, so they are added again as well as handed
    // back to the cover.
    for (IntVector& cl : state.covers[k]->clauses) hard_cls.create_clause(cl);
  }
  return false;
}

LINT BinCD::get_ub() { return cover_sum(state.covers, &Cover::ub); }

LINT BinCD::get_lb() { return cover_sum(state.covers, &Cover::lb); }

LINT BinCD::get_mv() { return cover_sum(state.covers, &Cover::mv); }

ULINT BinCD::get_corenum() { return cover_cores(state.covers); }

void BinCD::reset() {
  CoverSteps::drop_covers(state);
  sat_steps = unsat_steps = 1;
  MSU3::reset();
}

// The covers keep their bounds. Their clause lists are emptied because the truncation removed
// those clauses from the hard set.
void BinCD::reset_stratified() {
  if (!state.covers.empty()) {
    truncate_hard();
    for (auto& c : state.covers) c->clauses.clear();
  }
  disj_cores.clear();
}

void BinCD::set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, CoverList& prg_covers) {
  take_prg_covers(bvs, asms, bmap, rmap, prg_covers, false);
}

void BinCD::take_prg_covers(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap& rmap, CoverList& prg_covers,
                            bool given_ub) {
  // When the caller passes this object's own members, the copy is skipped.
  if (&bvs != &bvars) bvars = bvs;
  if (&asms != &assumps) assumps = asms;
  if (&bmap != &ind2cl_map) ind2cl_map = bmap;
  state.relax_index = std::move(rmap);
  state.touched.clear();
  for (const std::unique_ptr<Cover>& p : prg_covers) {
    // Each handed cover is rebuilt as a new one: its lb is kept, its ub only with given_ub. It is
    // constrained at its midpoint, and the oracle is rebuilt once after all of them.
    std::unique_ptr<Cover> c = new_cover(p->lits, p->weights);
    c->lb = p->lb;
    if (given_ub) c->ub = p->ub;
    set_midpoint(*c);
    add_constraint(*c, c->mv);
    state.covers.push_back(std::move(c));
  }
  reinit_oracle();
}
