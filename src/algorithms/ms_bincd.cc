// BinCD: covers of overlapping cores with a binary search each, their
// constraints in the hard clauses, the bounds phase and the hand-over of
// progression covers.
#include "algorithms/ms_bincd.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/ms_prgbcd.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

using cgutil::sat_add;

BinCD::BinCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSU3(hard, soft, weights, ids, options, given) {
  biased = opts.biased;
  alg_kind = 6;
  tag = " (bin-c-d) ";
  sat_steps = unsat_steps = 1;
}

BinCD::~BinCD() = default;

bool BinCD::call_oracle() {
  reinit_oracle();
  return sat_call(assumps, -1) == SAT_True;
}

bool BinCD::solve_normal() {
  return CoverSteps::solve_normal(*this, cover_list, [this] {
    lb = get_lb();
    ub = get_ub();
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (ub != lb) return false;
    cost = ub;
    return true;
  });
}

bool BinCD::find_disjoint() {
  if (compute_disj_cores() == -1) return false;
  process_disj_cores();
  if (cover_list.empty()) {
    solution = oracle->solver->get_model();
    return true;
  }
  // Every core is relaxed now, so the answer is satisfiable; should it not
  // be, the covers keep their first bounds and the search loop goes on.
  if (call_oracle()) {
    sat_calls += 1;
    update_ubs();
  } else {
    unsat_calls += 1;
  }
  return true;
}

void BinCD::process_disj_cores() { CoverSteps::process_disj_cores(*this); }

CoverBCD* BinCD::orphan_cover(LINT r, ULINT i) {
  std::unique_ptr<CoverBCD> c = new_cover(IntVector{r}, IntVector{wghts[i]});
  c->lb = wghts[i] - 1;
  set_midpoint(*c);
  CoverBCD* p = c.get();
  lit_to_clause[static_cast<ULINT>(r)] = i;
  cover_list.push_back(std::move(c));
  return p;
}

bool BinCD::relax_unsat_core_() {
  touched_covers.clear();
  return relax_core_into(lit_to_clause, core_lits, core_weights, [this](LINT r, ULINT i) {
    auto it = lit_to_cover.find(static_cast<ULINT>(r));
    // A relaxation variable that lost its cover (the covers of an earlier
    // level are gone) gets one of its own rather than a missing cover.
    CoverBCD* c = it != lit_to_cover.end() ? it->second : orphan_cover(r, i);
    touched_covers.insert(c);
  });
}

bool BinCD::process_unsat_core(bool bound) { return CoverSteps::process_core(*this, touched_covers, bound); }

void BinCD::set_midpoint(CoverBCD& c) {
  if (sat_add(c.lb, 1) < c.ub) {
    const double r = c.biased ? static_cast<double>(unsat_steps) /
                                    static_cast<double>(static_cast<uint32_t>(unsat_steps + sat_steps))
                              : 0.5;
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

void BinCD::update_cover(CoverBCD& c, bool flag) {
  c.lb = c.mv;
  set_midpoint(c);
  if (flag) {
    del_constraint(c.clauses);
    add_constraint(c, c.mv);
  }
}

std::unique_ptr<CoverBCD> BinCD::new_cover(const IntVector& lits, const IntVector& ws) {
  if (ws.size() < lits.size()) tool_abort("internal error: cover with fewer weights than literals");
  auto c = std::make_unique<CoverBCD>();
  c->lits = lits;
  c->weights.assign(ws.begin(), ws.begin() + static_cast<long>(lits.size()));
  c->ncores = 1;
  c->biased = biased;
  c->done = false;
  c->ub = 1;
  for (LINT w : c->weights) c->ub = sat_add(c->ub, w);
  c->weight = common_weight(c->weights);
  for (LINT r : c->lits) lit_to_cover[static_cast<ULINT>(r)] = c.get();
  return c;
}

void BinCD::update_covers(bool flag) {
  // Nothing new and nothing touched: no clause of the core can be relaxed.
  if (core_lits.empty() && touched_covers.empty()) return;
  std::unique_ptr<CoverBCD> c = new_cover(core_lits, core_weights);
  if (!touched_covers.empty()) {
    c->lb = 0;
    merge_covers(*c, flag);
  } else {
    c->lb = *std::min_element(c->weights.begin(), c->weights.end()) - 1;
    set_midpoint(*c);
    if (flag) add_constraint(*c, c->mv);
  }
  cover_list.push_back(std::move(c));
}

void BinCD::absorb(CoverBCD& c, CoverBCD& d, bool flag) {
  absorb_cover(c, d, lit_to_cover);
  c.lb = sat_add(c.lb, d.lb);
  if (flag) del_constraint(d.clauses);
}

void BinCD::merge_covers(CoverBCD& c, bool flag) {
  merge_touched(cover_list, touched_covers, [&](CoverBCD& d) { absorb(c, d, flag); });
  touched_covers.clear();
  set_midpoint(c);
  if (flag) add_constraint(c, c.mv);
}

void BinCD::add_constraint(CoverBCD& c, LINT k) { add_bound_run(c.lits, c.weights, c.weight, k, c.clauses); }

void BinCD::del_constraint(std::vector<IntVector>& clauses) { erase_hard_run(clauses); }

void BinCD::cut_hard() { truncate_hard(); }

LINT BinCD::cover_cost(const CoverBCD& c, const IntVector& m) const {
  return relaxed_cover_cost(c, m, lit_to_clause, soft_cls);
}

ULINT BinCD::update_ubs() {
  solution = oracle->solver->get_model();
  rebound_covers(solution);
  return cover_list.size();
}

void BinCD::rebound_covers(const IntVector& m) {
  cut_hard();
  for (std::unique_ptr<CoverBCD>& c : cover_list) {
    c->ub = cover_cost(*c, m);
    set_midpoint(*c);
    c->clauses.clear();
    add_constraint(*c, c->mv);
  }
}

bool BinCD::keep_doing() {
  for (const std::unique_ptr<CoverBCD>& c : cover_list) {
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
        std::cout << "c (bin-c-d) cores: " << get_corenum() << ";" << " disj: " << cover_list.size() << ";"
                  << " relv sz: " << rvars.size() << std::endl;
      }
      if (!keep_doing()) break;
    }
  }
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
  std::vector<std::vector<IntVector>> aside;
  for (std::unique_ptr<CoverBCD>& c : cover_list) {
    aside.push_back(std::move(c->clauses));
    c->clauses.clear();
    add_constraint(*c, c->lb);
  }
  reinit_oracle();
  if (solved_under(assumps)) return true;
  unsat_calls += 1;
  cut_hard();
  for (ULINT k = 0; k < cover_list.size(); ++k) {
    cover_list[k]->clauses = std::move(aside[k]);
    for (IntVector& cl : cover_list[k]->clauses) hard_cls.create_clause(cl);
  }
  return false;
}

LINT BinCD::get_ub() { return cover_sum(cover_list, &CoverBCD::ub); }

LINT BinCD::get_lb() { return cover_sum(cover_list, &CoverBCD::lb); }

LINT BinCD::get_mv() { return cover_sum(cover_list, &CoverBCD::mv); }

ULINT BinCD::get_corenum() { return cover_cores(cover_list); }

void BinCD::reset() {
  touched_covers.clear();
  cover_list.clear();
  lit_to_cover.clear();
  sat_steps = unsat_steps = 1;
  MSU3::reset();
}

void BinCD::reset_stratified() {
  if (!cover_list.empty()) {
    truncate_hard();
    for (auto& c : cover_list) c->clauses.clear();
  }
  disj_cores.clear();
}

void BinCD::set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap,
                      std::vector<std::unique_ptr<CoverPRG>>& prg_covers) {
  take_prg_covers(bvs, asms, bmap, rmap, prg_covers, false);
}

void BinCD::take_prg_covers(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap& rmap,
                            std::vector<std::unique_ptr<CoverPRG>>& prg_covers, bool given_ub) {
  if (&bvs != &bvars) bvars = bvs;
  if (&asms != &assumps) assumps = asms;
  if (&bmap != &ind2cl_map) ind2cl_map = bmap;
  lit_to_clause = std::move(rmap);
  touched_covers.clear();
  for (const std::unique_ptr<CoverPRG>& p : prg_covers) {
    std::unique_ptr<CoverBCD> c = new_cover(p->lits, p->weights);
    c->lb = p->lb;
    if (given_ub) c->ub = p->ub;
    set_midpoint(*c);
    add_constraint(*c, c->mv);
    cover_list.push_back(std::move(c));
  }
  reinit_oracle();
}
