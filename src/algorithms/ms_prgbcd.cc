// PRGBCD: covers with progressions of their bounds, merging, the bounds
// phase and the hand-over of the covers to a supporting BinCD; the cover
// record CoverPRG.
#include "algorithms/ms_prgbcd.hh"

#include <algorithm>
#include <iostream>

#include "clset/tool_abort.hh"
#include "oracles/solver_config.hh"

using cgutil::sat_add;
using cgutil::sat_mul;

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

// ---- PRGBCD ----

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

LINT PRGBCD::get_cv() { return cover_sum(covers, &CoverPRG::cv); }

std::unique_ptr<CoverPRG> PRGBCD::make_cover(const IntVector& ls, const IntVector& ws, bool min_flag) {
  return std::make_unique<CoverPRG>(ls, ws, lit_cover, min_flag, prog_base, prog_geom);
}

bool PRGBCD::keep_doing() { return !covers.empty(); }

bool PRGBCD::all_tight() const {
  for (const auto& c : covers) {
    if (sat_add(c->lb, 1) < c->cv) return false;
  }
  return true;
}

bool PRGBCD::solve_normal() {
  return CoverSteps::solve_normal(*this, covers, [this] {
    // Without a model the covers have no upper bound yet.
    if (!bounds_model) return false;
    lb = get_cv();
    ub = cover_sum(covers, &CoverPRG::ub);
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (lb != ub) return false;
    cost = lb;
    return true;
  });
}

bool PRGBCD::find_disjoint() { return CoverSteps::find_disjoint(*this); }

void PRGBCD::process_disj_cores() { CoverSteps::process_disj_cores(*this); }

void PRGBCD::update_ubs() {
  solution = oracle->solver->get_model();
  CoverSteps::reencode_covers(*this, true);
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
      std::cout << "c (prg-bcd) cores: " << cover_cores(covers) << ";" << " disj: " << covers.size() << ";"
                << " relv sz: " << rvars.size() << std::endl;
    }
    reinit_oracle();
  }
}

bool PRGBCD::process_unsat_core(bool bound) {
  calc_unsat_core();
  return CoverSteps::process_core(*this, touched, bound);
}

bool PRGBCD::relax_unsat_core_() { return CoverSteps::relax_prg_core(*this); }

void PRGBCD::update_covers(bool bound) {
  if (core_lits.empty() && touched.empty()) return;
  if (touched.empty()) {
    covers.push_back(make_cover(core_lits, core_weights, true));
    if (bound) add_constraint(*covers.back());
    return;
  }
  std::unique_ptr<CoverPRG> c = make_cover(core_lits, core_weights, false);
  const ULINT ntouched = touched.size();
  merge_covers(*c, bound);
  if (ntouched == 1 || static_cast<ULINT>(c->cv) < static_cast<ULINT>(c->ncores)) update_cover(*c, bound);
  covers.push_back(std::move(c));
}

void PRGBCD::merge_covers(CoverPRG& c, bool bound) {
  merge_touched(covers, touched, [&](CoverPRG& d) {
    absorb_cover(c, d, lit_cover);
    c.cv = sat_add(c.cv, d.lb);
    c.lb = c.start = c.cv;
    if (bound) del_constraint(d.clauses);
  });
  if (bound) add_constraint(c);
}

void PRGBCD::update_cover(CoverPRG& c, bool bound) {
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

void PRGBCD::add_constraint(CoverPRG& c) { add_bound_run(c.lits, c.weights, c.weight, c.cv, c.clauses.clauses); }

void PRGBCD::del_constraint(ClauseSet& clauses) { erase_hard_run(clauses.clauses); }

void PRGBCD::refine_solution() {
  if (verbose) std::cout << std::endl << "c starting supp solver" << std::endl;
  for (auto& c : covers) {
    // A cover whose bound never moved only knows that its cost reaches lb;
    // the supporting search reads lb as a value the cost exceeds.
    if (c->lb == c->cv) c->lb -= 1;
    c->cv = c->lb;
    del_constraint(c->clauses);
  }
  IntVector given = rvars;
  supp_solver.reset(new BinCD(hard_cls, soft_cls, wghts, id_mgr, opts, given));
  IndexMap rmap = relax_index;
  supp_solver->set_data_(bvars, assumps, ind2cl_map, rmap, covers);
  CoverSteps::run_supporting(*this);
}

void PRGBCD::reset() {
  CoverSteps::drop_prg_covers(*this);
  supp_solver.reset();
  MSU3::reset();
  lb = 0;
  ub = topw;
}

void PRGBCD::reset_stratified() {
  // The covers' constraints (and those a supporting search left) bound this
  // level's costs only; the next level starts from the covers' values.
  supp_solver.reset();
  CoverSteps::reencode_covers(*this, false);
  disj_cores.clear();
}
