// LSUS: unsatisfiable answers raise the encoded bound (by one, or to the next
// subset sum of the soft weights) until the first model, which is optimal.
#include "algorithms/ms_lsus.hh"

#include <iostream>

#include "algorithms/framework/ms_subset_sum.hh"

LSUS::LSUS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoIt(hard, soft, weights, ids, options, given) {
  alg_kind = 1;
  tag = " (ls-us) ";
}

LSUS::~LSUS() = default;

void LSUS::solve_loop() {
  encode_bound(lb);
  reinit_oracle();
  if (verbose) std::cout << "c (ls-us) curr cost: " << lb << ";" << std::endl;
  while (!oracle->call()) {
    unsat_calls += 1;
    // Only sums of soft weights are costs: the next one above lb (the total
    // plus one when none is, where the bound holds whatever the model).
    lb = weighted ? next_subset_sum(wghts, lb) : lb + 1;
    if (verbose) std::cout << "c (ls-us) curr cost: " << lb << ";" << std::endl;
    encode_bound(lb);
    reinit_oracle();
  }
  sat_calls += 1;
  oracle->model(solution);
  cost = lb;
}
