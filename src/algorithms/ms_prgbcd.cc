// PRGBCD: covers with progressions of their bounds, merging, the bounds
// phase and the hand-over of the covers to a supporting BinCD.
#include "algorithms/ms_prgbcd.hh"

#include <algorithm>
#include <iostream>

#include "oracles/solver_config.hh"

using cgutil::sat_add;
using cgutil::sat_mul;

PRGBCD::PRGBCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
               IntVector& given)
    : MSU3(hard, soft, weights, ids, options, given) {
  CoverSteps::read_progression(*this);
  alg_kind = 14;
  tag = " (prg-bcd) ";
  lb = 0;
  ub = topw;
}

PRGBCD::~PRGBCD() = default;

LINT PRGBCD::get_cv() { return cover_sum(state.covers, &Cover::cv); }

std::unique_ptr<Cover> PRGBCD::make_cover(const IntVector& ls, const IntVector& ws, bool min_flag) {
  return std::make_unique<Cover>(ls, ws, state.lit_cover, min_flag, prog_base, prog_geom);
}

Cover* PRGBCD::orphan_cover(LINT r, ULINT i) { return CoverSteps::own_prg_cover(*this, state, r, i); }

bool PRGBCD::call_oracle() {
  reinit_oracle();
  return sat_call(assumps, -1) == SAT_True;
}

bool PRGBCD::keep_doing() { return !state.covers.empty(); }

bool PRGBCD::all_tight() const {
  for (const auto& c : state.covers) {
    if (sat_add(c->lb, 1) < c->cv) return false;
  }
  return true;
}

bool PRGBCD::solve_normal() {
  return CoverSteps::solve_normal(*this, state, [this] {
    // Without a model the covers have no upper bound yet.
    if (!state.bounds_model) return false;
    lb = get_cv();
    ub = cover_sum(state.covers, &Cover::ub);
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (lb != ub) return false;
    cost = lb;
    return true;
  });
}

bool PRGBCD::find_disjoint() { return CoverSteps::find_disjoint</*constrained=*/true>(*this, state); }

void PRGBCD::process_disj_cores() { CoverSteps::process_disj_cores(*this); }

void PRGBCD::update_ubs() {
  solution = oracle->solver->get_model();
  CoverSteps::reencode_covers(*this, state, true);
}

bool PRGBCD::solve_loop(bool bound) {
  (void)bound;
  reinit_oracle();
  while (true) {
    if (solved_under(assumps)) {
      // Every cover settled: the model meets each cover's lower bound. (The
      // first answer of a level needs the same test: covers of earlier
      // levels can stand there unsettled.)
      if (!all_tight()) {
        refine_solution();
        return true;
      }
      cost = get_cv();
      return true;
    }
    unsat_calls += 1;
    if (!process_unsat_core(true)) return false;
    if (verbose) {
      std::cout << "c (prg-bcd) cores: " << cover_cores(state.covers) << ";" << " disj: " << state.covers.size() << ";"
                << " relv sz: " << rvars.size() << std::endl;
    }
    reinit_oracle();
  }
}

bool PRGBCD::process_unsat_core(bool bound) {
  calc_unsat_core();
  return CoverSteps::process_core(*this, state, bound);
}

bool PRGBCD::relax_unsat_core_() { return CoverSteps::relax_core(*this, state); }

void PRGBCD::update_covers(bool bound) {
  if (state.core_lits.empty() && state.touched.empty()) return;
  if (state.touched.empty()) {
    state.covers.push_back(make_cover(state.core_lits, state.core_weights, true));
    if (bound) add_constraint(*state.covers.back());
    return;
  }
  std::unique_ptr<Cover> c = make_cover(state.core_lits, state.core_weights, false);
  const ULINT ntouched = state.touched.size();
  merge_covers(*c, bound);
  if (ntouched == 1 || static_cast<ULINT>(c->cv) < c->ncores) update_cover(*c, bound);
  state.covers.push_back(std::move(c));
}

void PRGBCD::merge_covers(Cover& c, bool bound) {
  merge_touched(state.covers, state.touched, [&](Cover& d) {
    absorb_cover(c, d, state.lit_cover);
    c.cv = sat_add(c.cv, d.lb);
    c.lb = c.start = c.cv;
    if (bound) del_constraint(d.clauses);
  });
  if (bound) add_constraint(c);
}

void PRGBCD::update_cover(Cover& c, bool bound) {
  c.lb = c.cv;
  // A start of 0 (a cover of weight-0 clauses) would never move the bound.
  const LINT start = std::max<LINT>(c.start, 1);
  if (c.geom) {
    c.step = sat_mul(c.step, c.base);
    c.cv = sat_add(start, c.step) - 1;
  } else {
    c.cv = sat_add(c.cv, start);
  }
  if (bound) {
    del_constraint(c.clauses);
    add_constraint(c);
  }
}

void PRGBCD::add_constraint(Cover& c) { add_bound_run(c.lits, c.weights, c.weight, c.cv, c.clauses); }

void PRGBCD::del_constraint(std::vector<IntVector>& clauses) { erase_hard_run(clauses); }

void PRGBCD::refine_solution() {
  if (verbose) std::cout << std::endl << "c starting supp solver" << std::endl;
  for (auto& c : state.covers) {
    // A cover whose bound never moved only knows that its cost reaches lb;
    // the supporting search reads lb as a value the cost exceeds.
    if (c->lb == c->cv) c->lb -= 1;
    c->cv = c->lb;
    del_constraint(c->clauses);
  }
  IntVector given = rvars;
  supp_solver.reset(new BinCD(hard_cls, soft_cls, wghts, id_mgr, opts, given));
  IndexMap rmap = state.relax_index;
  supp_solver->set_data_(bvars, assumps, ind2cl_map, rmap, state.covers);
  CoverSteps::run_supporting(*this, state);
}

void PRGBCD::reset() {
  CoverSteps::drop_covers(state);
  supp_solver.reset();
  MSU3::reset();
  lb = 0;
  ub = topw;
}

void PRGBCD::reset_stratified() {
  // The covers' constraints (and those a supporting search left) bound this
  // level's costs only; the next level starts from the covers' values.
  supp_solver.reset();
  CoverSteps::reencode_covers(*this, state, false);
  disj_cores.clear();
}
