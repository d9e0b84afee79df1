// PRGBCD: covers with progressions of their bounds, merging, the bounds
// phase and the hand-over of the covers to a supporting BinCD.
#include "algorithms/ms_prgbcd.hh"

#include <algorithm>
#include <iostream>

#include "clset/tool_abort.hh"
#include "encodings/ms_pbenc.hh"
#include "oracles/solver_config.hh"

using cgutil::lit_value;
using cgutil::sat_add;
using cgutil::sat_mul;

PRGBCD::PRGBCD(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
               IntVector& given)
    : MSU3(hard, soft, weights, ids, options, given) {
  prog_base = opts.prog_base;
  prog_geom = opts.prog_geom;
  // A ratio below 2 would never move the geometric bound.
  if (prog_geom && prog_base < 2) tool_abort("--prog-base must be at least 2 with --prog-geom");
  alg_kind = 14;
  tag = " (prg-bcd) ";
  lb = 0;
  ub = topw;
}

PRGBCD::~PRGBCD() = default;

LINT PRGBCD::get_cv() {
  LINT s = 0;
  for (auto& c : covers) s = sat_add(s, c->cv);
  return s;
}

bool PRGBCD::keep_doing() { return !covers.empty(); }

bool PRGBCD::all_tight() const {
  for (const auto& c : covers) {
    if (sat_add(c->lb, 1) < c->cv) return false;
  }
  return true;
}

bool PRGBCD::solve_normal() {
  if (!hard_sat) return false;
  if (use_bounds && !has_rvars) {
    if (!find_disjoint()) return false;
    if (verbose) std::cout << "c" << tag << "disj cores: " << covers.size() << std::endl;
    if (covers.empty()) return true;
    if (!bounds_model) return solve_loop(true);
    lb = get_cv();
    ub = 0;
    for (auto& c : covers) ub = sat_add(ub, c->ub);
    if (verbose) std::cout << "c" << tag << "bounds found: [" << lb << ", " << ub << "]" << std::endl;
    if (lb == ub) {
      cost = lb;
      return true;
    }
  }
  return solve_loop(true);
}

bool PRGBCD::find_disjoint() {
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

void PRGBCD::process_disj_cores() {
  for (const CoreIndices& dc : disj_cores) {
    core = dc;
    relax_unsat_core_();
    update_covers(false);
  }
  nrelaxed = disj_cores.size();
}

LINT PRGBCD::cover_cost(const CoverPRG& c) const {
  return relaxed_cover_cost(c, solution, relax_index, soft_cls);
}

void PRGBCD::update_ubs() {
  solution = oracle->solver->get_model();
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  for (auto& c : covers) {
    c->ub = cover_cost(*c);
    c->clauses.clear();
    add_constraint(*c);
  }
}

bool PRGBCD::solve_loop(bool bound) {
  (void)bound;
  reinit_oracle();
  while (true) {
    if (sat_call(assumps, -1) == SAT_True) {
      sat_calls += 1;
      solution = oracle->solver->get_model();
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
      ULINT n = 0;
      for (auto& c : covers) n += static_cast<ULINT>(c->ncores);
      std::cout << "c (prg-bcd) cores: " << n << ";" << " disj: " << covers.size() << ";"
                << " relv sz: " << rvars.size() << std::endl;
    }
    reinit_oracle();
  }
}

bool PRGBCD::process_unsat_core(bool bound) {
  calc_unsat_core();
  if (core.empty()) return false;
  nrelaxed += 1;
  const bool none_new = relax_unsat_core_();
  if (none_new && touched.size() == 1) update_cover(**touched.begin(), bound);
  else update_covers(bound);
  return true;
}

bool PRGBCD::relax_unsat_core_() {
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
    covers.emplace_back(new CoverPRG({r}, {wghts[i]}, lit_cover, true, prog_base, prog_geom));
    touched.insert(covers.back().get());
  }
  return core_lits.empty();
}

void PRGBCD::update_covers(bool bound) {
  if (core_lits.empty() && touched.empty()) return;
  if (touched.empty()) {
    covers.emplace_back(new CoverPRG(core_lits, core_weights, lit_cover, true, prog_base, prog_geom));
    if (bound) add_constraint(*covers.back());
    return;
  }
  std::unique_ptr<CoverPRG> c(new CoverPRG(core_lits, core_weights, lit_cover, false, prog_base, prog_geom));
  const ULINT ntouched = touched.size();
  merge_covers(*c, bound);
  if (ntouched == 1 || static_cast<ULINT>(c->cv) < static_cast<ULINT>(c->ncores)) update_cover(*c, bound);
  covers.push_back(std::move(c));
}

void PRGBCD::merge_covers(CoverPRG& c, bool bound) {
  std::vector<std::unique_ptr<CoverPRG>> kept;
  for (std::unique_ptr<CoverPRG>& d : covers) {
    if (touched.count(d.get()) == 0) {
      kept.push_back(std::move(d));
      continue;
    }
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
    c.lb = c.start = c.cv;
    if (bound) del_constraint(d->clauses);
  }
  covers = std::move(kept);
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

void PRGBCD::add_constraint(CoverPRG& c) {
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

void PRGBCD::del_constraint(ClauseSet& clauses) {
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
  supp_solver->solve();
  BinCD& s = *supp_solver;
  cost = s.cost;
  solution = s.solution;
  if (solution.size() > s.nvars + 1) solution.resize(s.nvars + 1);
  sat_calls += s.sat_calls;
  unsat_calls += s.unsat_calls;
  take_back_covers();
}

void PRGBCD::take_back_covers() {
  // The supporting search may have relaxed more clauses and merged covers;
  // its covers replace ours, so that a next weight level bounds every
  // relaxation variable. They are settled: the value is the cost found.
  BinCD& s = *supp_solver;
  rvars = s.rvars;
  phase_lits = s.phase_lits;
  for (const auto& kv : s.lit_to_clause) relax_index[kv.first] = kv.second;
  touched.clear();
  covers.clear();
  lit_cover.clear();
  for (const std::unique_ptr<CoverBCD>& b : s.cover_list) {
    covers.emplace_back(new CoverPRG(b->lits, b->weights, lit_cover, true, prog_base, prog_geom));
    CoverPRG& c = *covers.back();
    c.lb = b->lb;
    c.ub = b->ub;
    c.cv = b->ub;
    c.ncores = static_cast<LINT>(b->ncores);
  }
}

void PRGBCD::reset() {
  touched.clear();
  covers.clear();
  lit_cover.clear();
  supp_solver.reset();
  MSU3::reset();
  lb = 0;
  ub = topw;
}

void PRGBCD::reset_stratified() {
  // The covers' constraints (and those a supporting search left) bound this
  // level's costs only; the next level starts from the covers' values.
  hard_cls.clauses.resize(std::min<ULINT>(nhard, hard_cls.size()));
  supp_solver.reset();
  for (auto& c : covers) {
    c->clauses.clear();
    add_constraint(*c);
  }
  disj_cores.clear();
}
