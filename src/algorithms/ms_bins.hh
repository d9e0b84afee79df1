#pragma once
// BinS: binary search over one encoded bound on the weighted sum of the
// relaxation variables, between the lower and the upper bound; with
// --biased the probe leans towards the side that answered less often.
#include "algorithms/framework/ms_baseit.hh"

class BinS : public MSAlgoIt {
 public:
  BinS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~BinS() override;
  void solve_loop() override;

  LINT midcost = 0;     // the current probe value
  ULINT sat_steps = 1;  // satisfiable probes, plus one
  ULINT unsat_steps = 1;  // unsatisfiable probes, plus one
  bool biased = false;
};
