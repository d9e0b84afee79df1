// PRGBCD2: covers with progressions capped by their upper bounds, subset-sum
// lower bounds, the merge modes, the probe refinement and the hand-over to a
// supporting BinCD2.
#include "algorithms/ms_prgbcd2.hh"

#include <algorithm>
#include <iostream>

#include "algorithms/framework/model_pricing.hh"
#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;
using cgutil::sat_mul;

// Maps --prog-merge to merge_mode (min 0, max 1, next 2) and aborts on any other name, so
// update_cover_cv never meets a mode beyond these three; hard_bound starts at topw like ub.
PRGBCD2::PRGBCD2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
                 IntVector& given)
    : BinCD2(hard, soft, weights, ids, options, given) {
  CoverSteps::read_progression(*this);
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

LINT PRGBCD2::get_cv() { return cover_sum(state.covers, &Cover::cv); }

std::unique_ptr<Cover> PRGBCD2::make_cover(const IntVector& ls, const IntVector& ws, bool min_flag) {
  // While ub is still topw no model has bounded anything, so the cover gets -1 as its upper bound
  // instead of ub.
  return std::make_unique<Cover>(ls, ws, state.lit_cover, min_flag, prog_base, prog_geom, ub == topw ? -1 : ub);
}

Cover* PRGBCD2::orphan_cover(LINT r, ULINT i) { return CoverSteps::own_prg_cover(*this, state, r, i); }

bool PRGBCD2::solve_normal() {
  return CoverSteps::solve_normal(*this, state, [this] {
    // Without a model the covers have no upper bound yet.
    if (!state.bounds_model) return false;
    lb = get_lb();
    // The probe's bound is taken only when it improves ub and probe_fits_level agrees; refine_ub
    // then re-encodes every cover under it.
    if (rub < ub && probe_fits_level()) refine_ub();
    if (verbose) {
      std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
      std::cout << "o " << ub << std::endl;
    }
    if (lb != ub) return false;
    cost = lb;
    return true;
  });
}

bool PRGBCD2::find_disjoint() { return CoverSteps::find_disjoint</*constrained=*/true>(*this, state); }

void PRGBCD2::process_disj_cores() { CoverSteps::process_disj_cores(*this); }

// Prices the oracle's model into ub, then re-encodes the covers and returns their count. f is the
// variable of the first relaxation variable, or the largest ULINT when none exist; it is passed to
// own_literals_satisfied for every clause checked.
ULINT PRGBCD2::update_ubs() {
  solution = oracle->solver->get_model();
  const ULINT f = rvars.empty() ? ~ULINT{0} : static_cast<ULINT>(rvars[0] < 0 ? -rvars[0] : rvars[0]);
  LINT s = 0;
  if (ub == topw || state.covers.empty()) {
    for (ULINT i = 0; i < soft_cls.size() && i < wghts.size(); ++i) {
      if (!cgutil::own_literals_satisfied(solution, soft_cls[i], f)) s = sat_add(s, wghts[i]);
    }
  } else {
    // With covers and a finite ub, only clauses whose relaxation variable is true in the model are
    // priced; a variable missing from relax_index or mapped past the soft clauses is skipped.
    for (LINT r : rvars) {
      if (lit_value(solution, r) < 1) continue;
      auto it = state.relax_index.find(static_cast<ULINT>(r));
      if (it == state.relax_index.end() || it->second >= soft_cls.size()) continue;
      if (!cgutil::own_literals_satisfied(solution, soft_cls[it->second], f)) s = sat_add(s, wghts[it->second]);
    }
  }
  ub = s;
  CoverSteps::reencode_covers(*this, state, true);
  return state.covers.size();
}

void PRGBCD2::refine_ub() {
  CoverSteps::refine_from_probe(*this, state, ub);
  CoverSteps::reencode_covers(*this, state, true);
}

bool PRGBCD2::keep_doing() {
  const LINT cv = get_cv();
  if (verbose) std::cout << "; curr value: " << cv << "; bounds: [" << get_lb() << ", " << ub << "]" << std::endl;
  // Example: covers at values 3 and 4 with ub 8 give 7 < 8, so the core loop goes on; at 8 it
  // stops and the covers are handed over.
  return cv < ub;
}

bool PRGBCD2::solve_loop(bool bound) {
  (void)bound;
  reinit_oracle();
  while (true) {
    if (solved_under(assumps)) {
      if (verbose) std::cout << "c SAT" << std::endl;
      // Without covers nothing is relaxed: the model falsifies nothing
      // switched on. (Covers of an earlier level can stand there at the
      // first answer of a level; they need the hand-over test too.)
      if (state.covers.empty()) {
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
      std::cout << "c (prg-bcd2) cores: " << get_corenum() << ";" << " disj: " << state.covers.size() << ";"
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
  return CoverSteps::process_core(*this, state, bound);
}

void PRGBCD2::update_covers(bool flag) {
  if (state.core_lits.empty() && state.touched.empty()) return;
  // Covers start with min_flag set; a core that touches existing covers absorbs them in
  // merge_covers, which also encodes the merged constraint.
  std::unique_ptr<Cover> c = make_cover(state.core_lits, state.core_weights, true);
  if (!state.touched.empty()) merge_covers(*c, flag);
  else if (flag) add_constraint(*c);
  state.covers.push_back(std::move(c));
}

void PRGBCD2::next_above(Cover& c, LINT v) {
  // A start of 0 (a cover of weight-0 clauses) would never move the value.
  const LINT start = std::max<LINT>(c.start, 1);
  // Geometric: the value is start + step - 1 and step is multiplied by base until that value
  // passes v. Example: start 1, step 2, base 2, v 5 gives 2, then 4, then 8, so cv becomes 8.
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

void PRGBCD2::cap(Cover& c) {
  // Before the first model (ub still topw) the value stays one below the cover's upper bound;
  // afterwards it may equal it.
  if (c.ub < c.cv) c.cv = ub == topw ? c.ub - 1 : c.ub;
}

void PRGBCD2::update_cover(Cover& c, bool bound) {
  // sss over the cover's weights, its current value and its upper bound gives the new lower bound;
  // the progression then moves the value past it.
  c.lb = sss(c.weights, c.cv, c.ub);
  // The next progression value above lb (arithmetic: only when lb reached cv).
  next_above(c, c.lb);
  cap(c);
  if (bound) {
    del_constraint(c.clauses);
    add_constraint(c);
  }
}

void PRGBCD2::merge_covers(Cover& c, bool bound) {
  const LINT a = c.cv;
  // gap starts from the first listed cover's distance cv - lb (0 with no covers) and takes the
  // smallest distance over the merged covers; sum adds their lower bounds, total their values.
  LINT gap = state.covers.empty() ? 0 : state.covers.front()->cv - state.covers.front()->lb;
  LINT sum = 0, total = 0;
  merge_touched(state.covers, state.touched, [&](Cover& d) {
    sum = sat_add(sum, d.lb);
    total = sat_add(total, d.cv);
    gap = std::min(gap, d.cv - d.lb);
    absorb_cover(c, d, state.lit_cover);
    c.cv = sat_add(c.cv, d.lb);
    if (bound) del_constraint(d.clauses);
  });
  // x is gap + 1 when that is below the new cover's own value a, or when a is 0; otherwise a.
  // Example: a 3, gap 1, merged lower bounds 4 and 5: x is 2 and sss is asked for 2 + 9 - 1 = 10.
  const LINT x = (sat_add(gap, 1) < a || a == 0) ? sat_add(gap, 1) : a;
  c.lb = sss(c.weights, sat_add(x, sum) - 1, c.ub);
  update_cover_cv(c, total);
  if (bound) add_constraint(c);
}

void PRGBCD2::update_cover_cv(Cover& c, LINT t) {
  const LINT l = c.lb;
  switch (merge_mode) {
    case 0:
      next_above(c, l);
      cap(c);
      break;
    case 1: {
      // Max mode aims past the merged values: with lb 5 and t 9 the target is 9, with lb 10 it is
      // 11; only the geometric progression uses this target, the arithmetic one steps from lb.
      const LINT v = l > t ? sat_add(l, 1) : t;
      next_above(c, c.geom ? v : l);
      cap(c);
      break;
    }
    case 2: {
      next_above(c, l);
      cap(c);
      // Next mode lifts the stepped value to sss of the merged values' sum whenever that is
      // larger.
      const LINT s = sss(c.weights, t, c.ub);
      if (s > c.cv) c.cv = s;
      break;
    }
    default:
      break;
  }
}

void PRGBCD2::add_constraint(Cover& c) { add_bound_run(c.lits, c.weights, c.weight, c.cv, c.clauses); }

void PRGBCD2::refine_solution() {
  // Every cover's constraint goes first; when lb already meets ub, a stratified or complete-BMO
  // run re-encodes each cover at its lower bound so later levels keep those costs.
  for (auto& c : state.covers) del_constraint(c->clauses);
  if (get_lb() == ub) {
    if (opts.complete_bmo || opts.stratified) {
      for (auto& c : state.covers) {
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
  IndexMap rmap = state.relax_index;
  supp_solver->set_data_(bvars, assumps, ind2cl_map, rmap, state.covers, ub, solution);
  CoverSteps::run_supporting(*this, state);
  // A gub of -1 means the supporting search priced no model, so ub stays as it was.
  if (supp_solver->gub != -1) ub = supp_solver->gub;
}

void PRGBCD2::do_dyn_hardening() {
  if (residual_weights.empty()) return;
  ULINT h = 0;
  std::set<Cover*> noted;
  for (ULINT j = 0; j < assumps.size() && j < soft_cls.size(); ++j) {
    if (j >= active.size() || !active[j] || assumps[j] >= 0 || j >= residual_weights.size() || j >= bvars.size())
      continue;
    // A clause is hardened once lb plus its residual weight passes hard_bound. Example: hard_bound
    // 10, lb 7, residual 4 gives 10 < 11.
    if (!(hard_bound < sat_add(lb, residual_weights[j]))) continue;
    IntVector cl = soft_cls[j];
    hard_cls.create_clause(cl);
    hard_cls.create_unit_clause(assumps[j]);
    // When the clause's last literal is not its bvar, that literal is forced false and noted in
    // its cover's hardened set; each noted cover is updated once after the loop.
    if (!cl.empty() && cl.back() != bvars[j]) {
      const LINT m = cl.back();
      hard_cls.create_unit_clause(-m);
      auto it = state.lit_cover.find(static_cast<ULINT>(m));
      if (it != state.lit_cover.end()) {
        it->second->hardened.insert(m);
        noted.insert(it->second);
      }
    }
    active[j] = false;
    ++h;
  }
  for (Cover* c : noted) drop_hardened(*c);
  if (verbose && h > 0) std::cout << "c" << tag << "hardened: " << h << std::endl;
}

void PRGBCD2::reset() {
  // BinCD's reset drops the covers.
  supp_solver.reset();
  BinCD2::reset();
  lb = 0;
  ub = topw;
}

void PRGBCD2::reset_stratified() {
  // The covers' constraints (and those a supporting search left) bound this
  // level's costs only. The next level starts from the covers' values, with
  // no model yet: the level's models bound the covers anew.
  supp_solver.reset();
  ub = topw;
  // With ub back at topw, each cover's upper bound returns to top() and gub and the incumbent are
  // cleared, so nothing from the previous level's models bounds this one.
  for (auto& c : state.covers) c->ub = c->top();
  CoverSteps::reencode_covers(*this, state, false);
  disj_cores.clear();
  gub = -1;
  incumbent.clear();
  reinit_oracle();
}
