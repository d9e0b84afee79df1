#pragma once
// PRGIt: raises one encoded bound on the weighted sum of the relaxation
// variables in growing steps (arithmetic, or geometric with --prog-geom)
// until a model is found or the upper bound is passed, then hands the last
// interval to a supporting search (BinS, LSSU, LSUS or another PRGIt).
#include <memory>

#include "algorithms/framework/ms_baseit.hh"

class PRGIt : public MSAlgoIt {
 public:
  PRGIt(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~PRGIt() override;
  void solve_loop() override;
  // Closes [lb, ub] with the supporting search, or with one more call when
  // the interval holds only its ends.
  void refine_solution();

  LINT start = 1;      // the first bound, 1 when it was 0
  LINT prev_lb = 0;    // the last refuted bound
  LINT step = 1;       // geometric increment
  LINT prog_base = 2;  // common ratio of the geometric progression
  bool prog_geom = false;
  std::unique_ptr<MSAlgoIt> supp_solver;  // the supporting search, when built
};
