// PRGIt: the progression of refuted bounds over the encoded bound and the
// hand-over of the last interval to a supporting search.
#include "algorithms/ms_prgit.hh"

#include <iostream>

#include "algorithms/ms_bins.hh"
#include "algorithms/ms_lssu.hh"
#include "algorithms/ms_lsus.hh"
#include "clset/tool_abort.hh"

PRGIt::PRGIt(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
             IntVector& given)
    : MSAlgoIt(hard, soft, weights, ids, options, given) {
  step = 1;
  prog_base = opts.prog_base;
  prog_geom = opts.prog_geom;
  // A ratio below 2 would never move the geometric bound.
  if (prog_geom && prog_base < 2) tool_abort("--prog-base must be at least 2 with --prog-geom");
  alg_kind = 4;
  tag = " (prg-it) ";
  supp_solver.reset();
}

PRGIt::~PRGIt() = default;

void PRGIt::solve_loop() {
  if (verbose) std::cout << "c (prg-it) curr cost: " << lb << ";" << std::endl;
  encode_bound(lb);
  reinit_oracle();
  start = lb == 0 ? 1 : lb;
  bool sat = false;
  for (;;) {
    if (oracle->call()) {
      if (lb > start) {
        sat = true;
        break;
      }
      oracle->model(solution);
      cost = lb;
      sat_calls += 1;
      return;
    }
    unsat_calls += 1;
    prev_lb = lb;
    if (prog_geom) {
      step = cgutil::sat_mul(step, prog_base);
      lb = cgutil::sat_add(step, start - 1);
    } else {
      lb = cgutil::sat_add(lb, start);
    }
    if (lb >= ub) break;
    if (verbose) std::cout << "c (prg-it) curr cost: " << lb << ";" << std::endl;
    encode_bound(lb);
    reinit_oracle();
  }
  if (!sat && start >= lb) {
    cost = lb;
    return;
  }
  lb = prev_lb + 1;
  if (sat) {
    sat_calls += 1;
    oracle->model(solution);
    ub = compute_ub();
  }
  refine_solution();
}

void PRGIt::refine_solution() {
  if (lb + 1 < ub) {
    if (verbose) std::cout << std::endl << "c starting supp solver; [" << lb << ", " << ub << "]" << std::endl;
    remove_previous_bound();
    IntVector given = rvars;
    const std::string& name = opts.supp_algo;
    // Any other name (the option's default among them) has no search of this
    // family behind it: the bisection serves it, as it serves nested runs.
    if (has_rvars || name == "bins") supp_solver.reset(new BinS(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    else if (name == "lssu") supp_solver.reset(new LSSU(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    else if (name == "lsus") supp_solver.reset(new LSUS(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    else if (name == "prgit") supp_solver.reset(new PRGIt(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    else supp_solver.reset(new BinS(hard_cls, soft_cls, wghts, id_mgr, opts, given));
    MSAlgoIt& s = *supp_solver;
    s.set_bounds(ub, lb);
    // The model of cost ub: a search that finds nothing better ends with ub
    // as its cost and must have this model to give back.
    s.solution = solution;
    s.solve();
    cost = s.cost;
    solution = s.solution;
    sat_calls += s.sat_calls;
    unsat_calls += s.unsat_calls;
    return;
  }
  encode_bound(lb);
  reinit_oracle();
  if (oracle->call()) {
    sat_calls += 1;
    oracle->model(solution);
    cost = lb;
    return;
  }
  unsat_calls += 1;
  cost = ub;
}
