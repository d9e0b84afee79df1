// BinS: bisection of [lb, ub] by encoded bounds; a satisfiable probe becomes
// the upper bound, an unsatisfiable one the lower bound.
#include "algorithms/ms_bins.hh"

#include <iostream>

// Both step counters start at 1, so the biased ratio never divides by zero.
BinS::BinS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoIt(hard, soft, weights, ids, options, given) {
  alg_kind = 2;
  tag = " (bin-s) ";
  sat_steps = 1;
  unsat_steps = 1;
  biased = opts.biased;
}

BinS::~BinS() = default;

void BinS::solve_loop() {
  // Stops when ub is lb+1. For example, lb=0 and ub=10 unbiased probe 5. Biased with 3 SAT and 1
  // UNSAT steps, the ratio is 2/6, so the probe is 3.
  while (lb + 1 < ub) {
    const double ratio =
        biased ? static_cast<double>(unsat_steps) / static_cast<double>(unsat_steps + sat_steps) : 0.5;
    const LINT width = ub - lb;
    midcost = lb + static_cast<LINT>(static_cast<double>(width) * ratio);
    if (verbose)
      std::cout << "c (bin-s) curr cost: " << midcost << "; interval: [" << lb << ", " << ub << "];" << std::endl;
    encode_bound(midcost);
    reinit_oracle();
    if (oracle->call()) {
      oracle->model(solution);
      ub = midcost;
      sat_steps += 1;
    } else {
      lb = midcost;
      unsat_steps += 1;
    }
  }
  sat_calls += sat_steps - 1;
  unsat_calls += unsat_steps - 1;
  // After any UNSAT probe, ub is the cost. Otherwise lb was never tested, and one more call at lb
  // decides between lb and ub.
  if (unsat_steps > 1) {
    cost = ub;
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
