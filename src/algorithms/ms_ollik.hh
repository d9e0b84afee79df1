#pragma once
// MSUOLLIK: MSUOLLI whose sums count only as far as the upper bound can still
// matter. From the cost, the upper bound and the core's minimum weight it
// computes hTop, the most outputs of the new sum a solution within the upper
// bound can use, and builds a cardinality network that counts up to the least
// power of two above the cap instead of a full sorter or totalizer.
#include "algorithms/ms_olli.hh"

class MSUOLLIK : public MSUOLLI {
 public:
  MSUOLLIK(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
           IntVector& relax);

  // hTop for the current cost, upper bound and core minimum, and the number
  // of outputs a new sum over n inputs keeps. Without a usable upper bound
  // (none, or a quotient below 1) the sum keeps all n outputs; otherwise at
  // least two, so that output 1 exists.
  static ULINT h_top(LINT core_min, LINT cost, LINT ub, ULINT n);
  static unsigned max_rhs(ULINT htop, ULINT n);

 protected:
  IntVector build_sum(IntVector& lits) override;
  void disj_core_done() override;
};
