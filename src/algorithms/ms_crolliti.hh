#pragma once
// MSUCRDUZEDU: the incremental OLL algorithm with iteratively extended sums,
// except that a core made only of soft clauses (no sum output) with at most
// --max-cgr clauses is resolved by MaxSAT resolution inside the same oracle
// instead of becoming a new sum.
#include "algorithms/framework/core_resolution.hh"
#include "algorithms/ms_duzedu.hh"

class MSUCRDUZEDU : public CoreResolutionOracle<MSUDUZEDU> {
 public:
  MSUCRDUZEDU(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
              IntVector& given);
  ~MSUCRDUZEDU() override;

  // Resolution for small cores of soft clauses, the sum treatment otherwise.
  // False only when the core has neither soft clauses nor sum outputs.
  bool process_unsat_core(bool add_cost) override;
  // Splits the oracle's core into soft-clause indices and sum outputs (told
  // apart by the sum assumptions) and sets `core_min`.
  void calc_unsat_core() override;
  // The resolution step on the current core, of weight `core_min`.
  void process_cgr_core();
};
