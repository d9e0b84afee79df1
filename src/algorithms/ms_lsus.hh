#pragma once
// LSUS: linear search from the bottom over one encoded bound on the weighted
// sum of the relaxation variables; every unsatisfiable answer raises the
// bound to the next reachable cost until the oracle finds a model.
#include "algorithms/framework/ms_baseit.hh"

class LSUS : public MSAlgoIt {
 public:
  LSUS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~LSUS() override;
  void solve_loop() override;
};
