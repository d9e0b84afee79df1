// LSSU: satisfiable answers lower the encoded bound until the first
// unsatisfiable one; the last model is optimal.
#include "algorithms/ms_lssu.hh"

#include <iostream>

LSSU::LSSU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given)
    : MSAlgoIt(hard, soft, weights, ids, options, given) {
  alg_kind = 0;
  tag = " (ls-su) ";
}

LSSU::~LSSU() = default;

void LSSU::solve_loop() {
  encode_bound(ub);
  reinit_oracle();
  if (verbose) std::cout << "c (ls-su) curr cost: " << ub << ";" << std::endl;
  while (oracle->call()) {
    sat_calls += 1;
    oracle->model(solution);
    const LINT b = compute_ub();
    ub = b - 1;
    encode_bound(b - 1);
    reinit_oracle();
    if (verbose) std::cout << "c (ls-su) curr cost: " << ub << ";" << std::endl;
  }
  unsat_calls += 1;
  cost = ub + 1;
}
