// PRGBCD2: covers with progressions capped by their upper bounds, subset-sum
// lower bounds, the merge modes, the probe refinement and the hand-over to a
// supporting BinCD2.
#include "algorithms/ms_prgbcd2.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/framework/model_pricing.hh"
#include "clset/tool_abort.hh"
#include "encodings/ms_pbenc.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;
using cgutil::sat_mul;

PRGBCD2::PRGBCD2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                 IntVector& given)
    : BinCD2(hard, soft, weights, ids, options, given) {
  prog_base = opts.prog_base;
  prog_geom = opts.prog_geom;
  // A ratio below 2 would never move the geometric bound.
  if (prog_geom && prog_base < 2) tool_abort("--prog-base must be at least 2 with --prog-geom");
  if (opts.prog_merge == "min") merge_mode = 0;
  else if (opts.prog_merge == "max") merge_mode = 1;
  else if (opts.prog_merge == "next") merge_mode = 2;
  else tool_abort("--prog-merge must be min, max or next");
  alg_kind = 15;
  tag = " (prg-bcd2) ";
  lb = 0;
  ub = topw;
  hard_bound = topw;
}

PRGBCD2::~PRGBCD2() = default;

LINT PRGBCD2::get_cv() {
  LINT s = 0;
  for (auto& c : covers) s = sat_add(s, c->cv);
  return s;
}

LINT PRGBCD2::get_ub() {
  LINT s = 0;
  for (auto& c : covers) s = sat_add(s, c->ub);
  return s;
}

LINT PRGBCD2::get_lb() {
  LINT s = 0;
  for (auto& c : covers) s = sat_add(s, c->lb);
  return s;
}

ULINT PRGBCD2::get_corenum() {
  ULINT s = 0;
  for (auto& c : covers) s += static_cast<ULINT>(c->ncores);
  return s;
}

bool PRGBCD2::solve_normal() {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    if (!find_disjoint()) return false;
    if (verbose) std::cout << "c" << tag << "disj cores: " << covers.size() << std::endl;
    if (covers.empty()) return true;
    if (!bounds_model) return solve_loop(true);
    lb = get_lb();
    if (rub < ub) refine_ub();
    if (verbose) {
      std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
      std::cout << "o " << ub << std::endl;
    }
    if (lb == ub) {
      cost = lb;
      return true;
    }
  }
  return solve_loop(true);
}

bool PRGBCD2::find_disjoint() {
  // No soft clause to blame: the hard clauses alone are unsatisfiable (the
  // probe that would have told is off with --no-rub).
  bounds_model = false;
  if (compute_disj_cores() == -1) return false;
  process_disj_cores();
  if (covers.empty()) {
    solution = oracle->solver->get_model();
    return true;
  }
  reinit_oracle();
  sat_calls += 1;
  // The covers of earlier weight levels keep their constraints, which the
  // clauses of this level can contradict: without a model no upper bound.
  bounds_model = sat_call(assumps, -1) == SAT_True;
  if (bounds_model) {
    update_ubs();
    return true;
  }
  // The new covers still need their constraints.
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  for (auto& c : covers) {
    c->clauses.clear();
    add_constraint(*c);
  }
  return true;
}

void PRGBCD2::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    relax_unsat_core_();
    update_covers(false);
  }
  nrelaxed = disj_cores.size();
}

LINT PRGBCD2::cover_cost(const CoverPRG& c) const {
  return relaxed_cover_cost(c, solution, relax_index, soft_cls);
}

ULINT PRGBCD2::update_ubs() {
  solution = oracle->solver->get_model();
  const ULINT f = rvars.empty() ? ~ULINT{0} : static_cast<ULINT>(rvars[0] < 0 ? -rvars[0] : rvars[0]);
  LINT s = 0;
  if (ub == topw || covers.empty()) {
    for (ULINT i = 0; i < soft_cls.size() && i < wghts.size(); ++i) {
      if (!cgutil::own_literals_satisfied(solution, soft_cls[i], f)) s = sat_add(s, wghts[i]);
    }
  } else {
    for (LINT r : rvars) {
      if (lit_value(solution, r) < 1) continue;
      auto it = relax_index.find(static_cast<ULINT>(r));
      if (it == relax_index.end() || it->second >= soft_cls.size()) continue;
      if (!cgutil::own_literals_satisfied(solution, soft_cls[it->second], f)) s = sat_add(s, wghts[it->second]);
    }
  }
  ub = s;
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  for (auto& c : covers) {
    c->ub = cover_cost(*c);
    c->clauses.clear();
    add_constraint(*c);
  }
  return covers.size();
}

void PRGBCD2::refine_ub() {
  if (verbose) std::cout << "c" << tag << "refining global ub:" << " " << ub << " -> " << rub << std::endl;
  const ULINT limit = bvars.empty() ? ~ULINT{0} : static_cast<ULINT>(bvars[0]);
  std::vector<ULINT> falsified;
  for (ULINT i = 0; i < soft_cls.size() && i < bvars.size(); ++i) {
    const IntVector& cl = soft_cls[i];
    if (cl.empty() || cl.back() != bvars[i]) continue;
    if (!cgutil::own_literals_satisfied(rub_model, cl, limit)) falsified.push_back(i);
  }
  ub = rub;
  IntVector new_lits, new_weights;
  for (ULINT i : falsified) {
    const LINT r = new_relaxation_var(i);
    relax_index[static_cast<ULINT>(r)] = i;
    new_lits.push_back(r);
    new_weights.push_back(wghts[i]);
  }
  if (!new_lits.empty() && !covers.empty()) {
    CoverPRG& first = *covers.front();
    for (ULINT k = 0; k < new_lits.size(); ++k) {
      first.lits.push_back(new_lits[k]);
      first.weights.push_back(new_weights[k]);
      lit_cover[static_cast<ULINT>(new_lits[k])] = &first;
    }
    first.weight = common_weight(first.weights);
  }
  // The probe's model over the input variables, blocking variables false
  // and relaxation variables true; encoding variables are never read.
  solution.assign(static_cast<size_t>(std::max<LINT>(id_mgr.last(), 0)) + 1, 0);
  for (ULINT v = 1; v <= nvars && v < solution.size(); ++v) solution[v] = v < rub_model.size() ? rub_model[v] : 0;
  for (LINT b : bvars) {
    const ULINT v = static_cast<ULINT>(b < 0 ? -b : b);
    if (v < solution.size()) solution[v] = -1;
  }
  for (LINT r : rvars) {
    const ULINT v = static_cast<ULINT>(r < 0 ? -r : r);
    if (v < solution.size()) solution[v] = 1;
  }
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  for (auto& c : covers) {
    c->ub = cover_cost(*c);
    c->clauses.clear();
    add_constraint(*c);
  }
}

bool PRGBCD2::keep_doing() {
  const LINT cv = get_cv();
  if (verbose) std::cout << "; curr value: " << cv << "; bounds: [" << get_lb() << ", " << ub << "]" << std::endl;
  return cv < ub;
}

bool PRGBCD2::solve_loop(bool bound) {
  (void)bound;
  reinit_oracle();
  while (true) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
      if (verbose) std::cout << "c SAT" << std::endl;
      // Without covers nothing is relaxed: the model falsifies nothing
      // switched on. (Covers of an earlier level can stand there at the
      // first answer of a level; they need the hand-over test too.)
      if (covers.empty()) {
        cost = lb;
        return true;
      }
      update_ubs();
      refine_solution();
      return true;
    }
    unsat_calls += 1;
    if (!process_unsat_core(true)) return false;
    if (verbose) {
      std::cout << "c (prg-bcd2) cores: " << get_corenum() << ";" << " disj: " << covers.size() << ";"
                << " relv sz: " << rvars.size();
    }
    if (!keep_doing()) {
      refine_solution();
      return true;
    }
    reinit_oracle();
  }
}

bool PRGBCD2::process_unsat_core(bool bound) {
  calc_unsat_core();
  if (core.empty()) return false;
  nrelaxed += 1;
  const bool none_new = relax_unsat_core_();
  if (none_new && touched.size() == 1) update_cover(**touched.begin(), bound);
  else update_covers(bound);
  return true;
}

bool PRGBCD2::relax_unsat_core_() {
  core_lits.clear();
  core_weights.clear();
  touched.clear();
  for (ULINT i : core) {
    if (i >= soft_cls.size() || i >= bvars.size() || i >= wghts.size()) continue;
    IntVector& cl = soft_cls[i];
    if (cl.empty()) continue;
    if (cl.back() == bvars[i]) {
      const LINT r = new_relaxation_var(i);
      relax_index[static_cast<ULINT>(r)] = i;
      core_lits.push_back(r);
      core_weights.push_back(wghts[i]);
      continue;
    }
    const LINT r = cl.back();
    auto it = lit_cover.find(static_cast<ULINT>(r));
    if (it != lit_cover.end()) {
      touched.insert(it->second);
      continue;
    }
    // A relaxation variable whose cover is gone (covers are dropped at a
    // multilevel reset) gets a cover of its own.
    relax_index[static_cast<ULINT>(r)] = i;
    covers.emplace_back(new CoverPRG({r}, {wghts[i]}, lit_cover, true, prog_base, prog_geom, cover_g()));
    touched.insert(covers.back().get());
  }
  return core_lits.empty();
}

void PRGBCD2::update_covers(bool flag) {
  if (core_lits.empty() && touched.empty()) return;
  std::unique_ptr<CoverPRG> c(
      new CoverPRG(core_lits, core_weights, lit_cover, true, prog_base, prog_geom, cover_g()));
  if (!touched.empty()) merge_covers(*c, flag);
  else if (flag) add_constraint(*c);
  covers.push_back(std::move(c));
}

void PRGBCD2::next_above(CoverPRG& c, LINT v) {
  // A start of 0 (a cover of weight-0 clauses) would never move the value.
  const LINT start = std::max<LINT>(c.start, 1);
  if (c.geom) {
    LINT e = sat_add(start, c.step) - 1;
    while (e <= v && e < kMaxLINT - 1) {
      c.step = sat_mul(c.step, c.base);
      e = sat_add(start, c.step) - 1;
    }
    c.cv = e;
  } else if (c.cv <= v) {
    LINT e = c.cv;
    while (e <= v && e < kMaxLINT) e = sat_add(e, start);
    c.cv = e;
  }
}

void PRGBCD2::cap(CoverPRG& c) {
  if (c.ub < c.cv) c.cv = ub == topw ? c.ub - 1 : c.ub;
}

void PRGBCD2::update_cover(CoverPRG& c, bool bound) {
  c.lb = sss(c.weights, c.cv, c.ub);
  // The next progression value above lb (arithmetic: only when lb reached cv).
  next_above(c, c.lb);
  cap(c);
  if (bound) {
    del_constraint(c.clauses);
    add_constraint(c);
  }
}

void PRGBCD2::merge_covers(CoverPRG& c, bool bound) {
  const LINT a = c.cv;
  LINT gap = covers.empty() ? 0 : covers.front()->cv - covers.front()->lb;
  LINT sum = 0, total = 0;
  std::vector<std::unique_ptr<CoverPRG>> kept;
  for (std::unique_ptr<CoverPRG>& d : covers) {
    if (touched.count(d.get()) == 0) {
      kept.push_back(std::move(d));
      continue;
    }
    sum = sat_add(sum, d->lb);
    total = sat_add(total, d->cv);
    gap = std::min(gap, d->cv - d->lb);
    c.ncores += d->ncores;
    for (ULINT j = 0; j < d->lits.size(); ++j) {
      c.lits.push_back(d->lits[j]);
      c.weights.push_back(d->weights[j]);
      lit_cover[static_cast<ULINT>(d->lits[j])] = &c;
    }
    // Recomputed over the whole list: a cover of weight 0 that absorbs
    // heavier clauses must not keep 0.
    c.weight = common_weight(c.weights);
    c.cv = sat_add(c.cv, d->lb);
    c.ub = sat_add(c.ub, d->ub);
    if (bound) del_constraint(d->clauses);
  }
  covers = std::move(kept);
  const LINT x = (sat_add(gap, 1) < a || a == 0) ? sat_add(gap, 1) : a;
  c.lb = sss(c.weights, sat_add(x, sum) - 1, c.ub);
  update_cover_cv(c, total);
  if (bound) add_constraint(c);
}

void PRGBCD2::update_cover_cv(CoverPRG& c, LINT t) {
  const LINT l = c.lb;
  switch (merge_mode) {
    case 0:
      next_above(c, l);
      cap(c);
      break;
    case 1: {
      const LINT v = l > t ? sat_add(l, 1) : t;
      next_above(c, c.geom ? v : l);
      cap(c);
      break;
    }
    case 2: {
      next_above(c, l);
      cap(c);
      const LINT s = sss(c.weights, t, c.ub);
      if (s > c.cv) c.cv = s;
      break;
    }
    default:
      break;
  }
}

void PRGBCD2::add_constraint(CoverPRG& c) {
  ClauseSet tmp;
  if (!c.lits.empty()) {
    if (c.weight == -1) {
      encode_atmost_pb(id_mgr, tmp, c.lits, c.weights, c.cv, static_cast<PB_CNF_Encodings>(pb_code));
    } else if (c.weight > 0) {
      // A common weight bounds the count, also for the levels of the
      // multilevel driver (which clears `weighted`).
      encode_atmost(id_mgr, tmp, c.lits, c.cv / c.weight);
    }
    // Weight 0: no choice of the variables costs anything, no clause needed.
  }
  for (IntVector& cl : tmp) {
    hard_cls.create_clause(cl);
    c.clauses.create_clause(cl);
  }
}

void PRGBCD2::del_constraint(ClauseSet& clauses) {
  if (!clauses.empty()) {
    auto from = hard_cls.clauses.begin() + static_cast<long>(std::min<ULINT>(nhard, hard_cls.size()));
    auto it = std::find(from, hard_cls.clauses.end(), clauses[0]);
    if (it != hard_cls.clauses.end()) {
      const long n = std::min<long>(static_cast<long>(clauses.size()), hard_cls.clauses.end() - it);
      hard_cls.clauses.erase(it, it + n);
    }
  }
  clauses.clear();
}

void PRGBCD2::refine_solution() {
  for (auto& c : covers) del_constraint(c->clauses);
  if (get_lb() == ub) {
    if (opts.complete_bmo || opts.stratified) {
      for (auto& c : covers) {
        c->cv = c->lb;
        add_constraint(*c);
      }
    }
    cost = ub;
    return;
  }
  if (verbose) std::cout << std::endl << "c starting supp solver; [" << get_lb() << ", " << ub << "]" << std::endl;
  IntVector given = rvars;
  supp_solver.reset(new BinCD2(hard_cls, soft_cls, wghts, id_mgr, opts, given));
  IndexMap rmap = relax_index;
  supp_solver->set_data_(bvars, assumps, ind2cl_map, rmap, covers, ub, solution);
  supp_solver->solve();
  BinCD2& s = *supp_solver;
  cost = s.cost;
  solution = s.solution;
  if (solution.size() > s.nvars + 1) solution.resize(s.nvars + 1);
  sat_calls += s.sat_calls;
  unsat_calls += s.unsat_calls;
  take_back_covers();
}

void PRGBCD2::take_back_covers() {
  // The supporting search may have relaxed more clauses and merged covers;
  // its covers replace ours, so that a next weight level bounds every
  // relaxation variable. They are settled: the value is the cost found.
  BinCD2& s = *supp_solver;
  rvars = s.rvars;
  phase_lits = s.phase_lits;
  for (const auto& kv : s.lit_to_clause) relax_index[kv.first] = kv.second;
  touched.clear();
  covers.clear();
  lit_cover.clear();
  for (const std::unique_ptr<CoverBCD>& b : s.cover_list) {
    covers.emplace_back(new CoverPRG(b->lits, b->weights, lit_cover, true, prog_base, prog_geom, -1));
    CoverPRG& c = *covers.back();
    c.lb = b->lb;
    c.ub = b->ub;
    c.cv = b->ub;
    c.ncores = static_cast<LINT>(b->ncores);
  }
  ub = s.gub == -1 ? ub : s.gub;
}

void PRGBCD2::do_dyn_hardening() {
  if (residual_weights.empty()) return;
  ULINT h = 0;
  std::set<CoverPRG*> noted;
  for (ULINT j = 0; j < assumps.size() && j < soft_cls.size(); ++j) {
    if (j >= active.size() || !active[j] || assumps[j] >= 0 || j >= residual_weights.size() || j >= bvars.size())
      continue;
    if (!(hard_bound < sat_add(lb, residual_weights[j]))) continue;
    IntVector cl = soft_cls[j];
    hard_cls.create_clause(cl);
    hard_cls.create_unit_clause(assumps[j]);
    if (!cl.empty() && cl.back() != bvars[j]) {
      const LINT m = cl.back();
      hard_cls.create_unit_clause(-m);
      auto it = lit_cover.find(static_cast<ULINT>(m));
      if (it != lit_cover.end()) {
        it->second->hardened.insert(m);
        noted.insert(it->second);
      }
    }
    active[j] = false;
    ++h;
  }
  for (CoverPRG* c : noted) {
    IntVector ls, ws;
    for (ULINT k = 0; k < c->lits.size(); ++k) {
      if (c->hardened.count(c->lits[k]) != 0) continue;
      ls.push_back(c->lits[k]);
      ws.push_back(c->weights[k]);
    }
    c->lits = std::move(ls);
    c->weights = std::move(ws);
    c->hardened.clear();
  }
  if (verbose && h > 0) std::cout << "c" << tag << "hardened: " << h << std::endl;
}

void PRGBCD2::reset() {
  touched.clear();
  covers.clear();
  lit_cover.clear();
  supp_solver.reset();
  BinCD2::reset();
  lb = 0;
  ub = topw;
}

void PRGBCD2::reset_stratified() {
  // The covers' constraints (and those a supporting search left) bound this
  // level's costs only. The next level starts from the covers' values, with
  // no model yet: the level's models bound the covers anew.
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  supp_solver.reset();
  ub = topw;
  for (auto& c : covers) {
    c->ub = 1;
    for (LINT w : c->weights) c->ub = sat_add(c->ub, w);
    c->clauses.clear();
    add_constraint(*c);
  }
  disj_cores.clear();
  gub = -1;
  incumbent.clear();
  reinit_oracle();
}
