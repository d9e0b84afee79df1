#pragma once
// MSUOLL: non-incremental OLL core-guided MaxSAT algorithm. Every clause it
// makes (relaxed copies, hardened units, the sums' clauses) goes to the hard
// clause set, and the oracle is rebuilt from the hard set and the active soft
// clauses after every core. The sums' bounds are assumptions only.
#include <string>

#include "algorithms/framework/ms_oll_sums.hh"

class MSUOLL : public MSUOLLBase {
 public:
  MSUOLL(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
         IntVector& relax);

  bool solve_normal() override;
  void reset() override;
  bool solve_loop(bool) override;

 protected:
  void give_clause(const IntVector& cl) override { hard_cls.create_clause(cl); }
  IntVector build_sum(IntVector& lits) override { return encode_sum(hard_cls, lits); }
  void harden_unit_core(ULINT idx) override;
  void relax_whole(ULINT idx, IntVector& lits) override;
  // Whether the sum assumptions are passed as a second assumption list.
  bool sums_assumed = true;
  // Text between the core-size label and its number.
  const char* core_sz_label = " core sz: ";
};
