#pragma once
// MSUOLL2: MSUOLL with the assumption on each sum output kept as a soft
// clause of its own, (-o, b) with a fresh blocking variable b. Cores then
// hold soft clauses only, and the oracle is called with one assumption list.
// Sums are always sorting networks.
#include <set>

#include "algorithms/ms_oll.hh"

class MSUOLL2 : public MSUOLL {
 public:
  MSUOLL2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
          IntVector& relax);

  void reset() override;
  void relax_harden_split(IntVector& lits) override;

  std::set<unsigned> sum_cls;  // soft indices of the live sum clauses

 protected:
  IntVector build_sum(IntVector& lits) override;
  // Makes the sum clause of output `o` (index `k` of sum `s`) with weight `w`.
  void assume_output(LINT o, unsigned s, unsigned k, LINT w) override;
  // The weight of output `o` is that of its sum clause.
  LINT output_weight(LINT o) override;
  void set_output_weight(LINT o, LINT w) override;
};
