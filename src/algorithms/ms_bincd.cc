// BinCD: covers of overlapping cores with a binary search each, their
// constraints in the hard clauses, the bounds phase and the hand-over of
// progression covers.
#include "algorithms/ms_bincd.hh"

#include <algorithm>
#include <iostream>

#include "clset/tool_abort.hh"
#include "encodings/ms_pbenc.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;

LINT common_weight(const IntVector& ws) {
  if (ws.empty()) return -1;
  for (LINT w : ws) {
    if (w != ws[0]) return -1;
  }
  return ws[0];
}

// ---- CoverPRG ----

CoverPRG::CoverPRG(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover,
                   bool min_flag, LINT prog_base, bool prog_geom)
    : base(prog_base), geom(prog_geom) {
  init(ls, ws, lit_cover);
  ub = 1;
  for (LINT w : weights) ub = sat_add(ub, w);
  if (min_flag) {
    LINT m = kMaxLINT;
    for (LINT w : weights) m = std::min(m, w);
    lb = cv = start = m;
  } else {
    lb = cv = start = 0;
  }
}

CoverPRG::CoverPRG(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover,
                   bool min_flag, LINT prog_base, bool prog_geom, LINT g)
    : base(prog_base), geom(prog_geom) {
  init(ls, ws, lit_cover);
  ub = 0;
  if (g == -1) {
    ub = 1;
    for (LINT w : weights) ub = sat_add(ub, w);
  }
  if (min_flag && !lits.empty()) {
    LINT m = kMaxLINT;
    for (LINT w : weights) m = std::min(m, w);
    lb = cv = start = m;
  } else {
    lb = cv = 0;
    start = 1;
  }
}

CoverPRG::~CoverPRG() = default;

void CoverPRG::init(const IntVector& ls, const IntVector& ws, std::unordered_map<ULINT, CoverPRG*>& lit_cover) {
  // One weight per literal is needed; a shorter list is a caller's error.
  if (ws.size() < ls.size()) tool_abort("internal error: cover with fewer weights than literals");
  lits = ls;
  weights.assign(ws.begin(), ws.begin() + static_cast<long>(ls.size()));
  for (LINT l : lits) lit_cover[static_cast<ULINT>(l)] = this;
  weight = common_weight(weights);
  ncores = 1;
  step = 1;
}

// ---- BinCD ----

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
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    if (!find_disjoint()) return false;
    if (verbose) std::cout << "c" << tag << "disj cores: " << cover_list.size() << std::endl;
    if (cover_list.empty()) return true;
    lb = get_lb();
    ub = get_ub();
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (ub == lb) {
      cost = ub;
      return true;
    }
  }
  return solve_loop(true);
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

void BinCD::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    relax_unsat_core_();
    update_covers(false);
  }
  nrelaxed = disj_cores.size();
}

CoverBCD* BinCD::orphan_cover(LINT r, ULINT i) {
  auto c = std::make_unique<CoverBCD>();
  c->lits = {r};
  c->weights = {wghts[i]};
  c->weight = wghts[i];
  c->biased = biased;
  c->ub = sat_add(1, wghts[i]);
  c->lb = wghts[i] - 1;
  set_midpoint(*c);
  CoverBCD* p = c.get();
  lit_to_cover[static_cast<ULINT>(r)] = p;
  lit_to_clause[static_cast<ULINT>(r)] = i;
  cover_list.push_back(std::move(c));
  return p;
}

bool BinCD::relax_unsat_core_() {
  core_lits.clear();
  core_weights.clear();
  touched_covers.clear();
  for (ULINT i : core) {
    if (i >= soft_cls.size() || i >= bvars.size() || i >= wghts.size()) continue;
    IntVector& cl = soft_cls[i];
    if (cl.empty()) continue;
    if (cl.back() == bvars[i]) {
      const LINT r = new_relaxation_var(i);
      lit_to_clause[static_cast<ULINT>(r)] = i;
      core_lits.push_back(r);
      core_weights.push_back(wghts[i]);
      continue;
    }
    const LINT r = cl.back();
    auto it = lit_to_cover.find(static_cast<ULINT>(r));
    // A relaxation variable that lost its cover (the covers of an earlier
    // level are gone) gets one of its own rather than a missing cover.
    CoverBCD* c = it != lit_to_cover.end() ? it->second : orphan_cover(r, i);
    touched_covers.insert(c);
  }
  return core_lits.empty();
}

bool BinCD::process_unsat_core(bool bound) {
  if (core.empty()) return false;
  nrelaxed += 1;
  const bool none_new = relax_unsat_core_();
  if (none_new && touched_covers.size() == 1) update_cover(**touched_covers.begin(), bound);
  else update_covers(bound);
  return true;
}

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

std::unique_ptr<CoverBCD> BinCD::new_cover() {
  auto c = std::make_unique<CoverBCD>();
  c->lits = core_lits;
  c->weights = core_weights;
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
  std::unique_ptr<CoverBCD> c = new_cover();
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
  c.ncores += d.ncores;
  for (ULINT j = 0; j < d.lits.size(); ++j) {
    c.lits.push_back(d.lits[j]);
    c.weights.push_back(j < d.weights.size() ? d.weights[j] : 0);
    lit_to_cover[static_cast<ULINT>(d.lits[j])] = &c;
  }
  // Recomputed over the whole list: a cover of weight 0 that absorbs heavier
  // clauses must not keep 0, or its constraint would bound nothing.
  c.weight = common_weight(c.weights);
  c.lb = sat_add(c.lb, d.lb);
  c.ub = sat_add(c.ub, d.ub);
  if (flag) del_constraint(d.clauses);
}

void BinCD::merge_covers(CoverBCD& c, bool flag) {
  std::vector<std::unique_ptr<CoverBCD>> kept;
  for (std::unique_ptr<CoverBCD>& d : cover_list) {
    if (touched_covers.count(d.get()) == 0) {
      kept.push_back(std::move(d));
      continue;
    }
    absorb(c, *d, flag);
  }
  cover_list = std::move(kept);
  touched_covers.clear();
  set_midpoint(c);
  if (flag) add_constraint(c, c.mv);
}

void BinCD::add_constraint(CoverBCD& c, LINT k) {
  ClauseSet tmp;
  if (!c.lits.empty()) {
    if (c.weight == -1) {
      encode_atmost_pb(id_mgr, tmp, c.lits, c.weights, k, static_cast<PB_CNF_Encodings>(pb_code));
    } else if (c.weight > 0) {
      // A common weight bounds the count; this also holds for the levels of
      // the multilevel driver, whose clauses share one weight each.
      encode_atmost(id_mgr, tmp, c.lits, k / c.weight);
    }
    // Weight 0: no choice of the variables costs anything, no clause needed.
  }
  for (IntVector& cl : tmp) {
    hard_cls.create_clause(cl);
    c.clauses.push_back(cl);
  }
}

void BinCD::del_constraint(std::vector<IntVector>& clauses) {
  if (!clauses.empty()) {
    auto from = hard_cls.clauses.begin() + static_cast<long>(std::min<ULINT>(nhard, hard_cls.size()));
    auto it = std::find(from, hard_cls.clauses.end(), clauses[0]);
    // Not found where it belongs: nothing of the hard clauses goes.
    if (it != hard_cls.clauses.end()) {
      const long n = std::min<long>(static_cast<long>(clauses.size()), hard_cls.clauses.end() - it);
      hard_cls.clauses.erase(it, it + n);
    }
  }
  clauses.clear();
}

LINT BinCD::cover_cost(const CoverBCD& c, const IntVector& m) const {
  return relaxed_cover_cost(c, m, lit_to_clause, soft_cls);
}

ULINT BinCD::update_ubs() {
  solution = oracle->solver->get_model();
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  for (std::unique_ptr<CoverBCD>& c : cover_list) {
    c->ub = cover_cost(*c, solution);
    set_midpoint(*c);
    c->clauses.clear();
    add_constraint(*c, c->mv);
  }
  return cover_list.size();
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
  if (unsat_steps == 1) {
    // No core in the search: the lower bounds may be the optimum.
    cost = get_lb();
    hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
    std::vector<std::vector<IntVector>> aside;
    for (std::unique_ptr<CoverBCD>& c : cover_list) {
      aside.push_back(std::move(c->clauses));
      c->clauses.clear();
      add_constraint(*c, c->lb);
    }
    if (call_oracle()) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
      return true;
    }
    unsat_calls += 1;
    hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
    for (ULINT k = 0; k < cover_list.size(); ++k) {
      cover_list[k]->clauses = std::move(aside[k]);
      for (IntVector& cl : cover_list[k]->clauses) hard_cls.create_clause(cl);
    }
  }
  cost = get_ub();
  return true;
}

LINT BinCD::get_ub() {
  LINT s = 0;
  for (auto& c : cover_list) s = sat_add(s, c->ub);
  return s;
}

LINT BinCD::get_lb() {
  LINT s = 0;
  for (auto& c : cover_list) s = sat_add(s, c->lb);
  return s;
}

LINT BinCD::get_mv() {
  LINT s = 0;
  for (auto& c : cover_list) s = sat_add(s, c->mv);
  return s;
}

ULINT BinCD::get_corenum() {
  ULINT s = 0;
  for (auto& c : cover_list) s += c->ncores;
  return s;
}

void BinCD::reset() {
  touched_covers.clear();
  cover_list.clear();
  lit_to_cover.clear();
  sat_steps = unsat_steps = 1;
  MSU3::reset();
}

void BinCD::reset_stratified() {
  if (!cover_list.empty()) {
    hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
    for (auto& c : cover_list) c->clauses.clear();
  }
  disj_cores.clear();
}

void BinCD::set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap,
                      std::vector<std::unique_ptr<CoverPRG>>& prg_covers) {
  if (&bvs != &bvars) bvars = bvs;
  if (&asms != &assumps) assumps = asms;
  if (&bmap != &ind2cl_map) ind2cl_map = bmap;
  lit_to_clause = std::move(rmap);
  touched_covers.clear();
  for (const std::unique_ptr<CoverPRG>& p : prg_covers) {
    if (p->weights.size() < p->lits.size()) tool_abort("internal error: cover with fewer weights than literals");
    auto c = std::make_unique<CoverBCD>();
    c->lits = p->lits;
    c->weights.assign(p->weights.begin(), p->weights.begin() + static_cast<long>(p->lits.size()));
    c->ncores = 1;
    c->biased = biased;
    c->done = false;
    c->ub = 1;
    for (LINT w : c->weights) c->ub = sat_add(c->ub, w);
    c->weight = common_weight(c->weights);
    c->lb = p->lb;
    for (LINT r : c->lits) lit_to_cover[static_cast<ULINT>(r)] = c.get();
    set_midpoint(*c);
    add_constraint(*c, c->mv);
    cover_list.push_back(std::move(c));
  }
  reinit_oracle();
}
