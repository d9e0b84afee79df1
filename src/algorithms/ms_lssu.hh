#pragma once
// LSSU: linear search from the top over one encoded bound on the weighted
// sum of the relaxation variables; every model lowers the bound below its
// cost until the oracle answers unsatisfiable.
#include "algorithms/framework/ms_baseit.hh"

class LSSU : public MSAlgoIt {
 public:
  LSSU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~LSSU() override;
  void solve_loop() override;
};
