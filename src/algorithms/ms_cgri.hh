#pragma once
// CGRI: core-guided MaxSAT resolution on one incremental oracle. A core of k
// soft clauses is replaced, inside the same oracle, by a hard clause saying
// that one of them is falsified, chain definitions, and k - 1 new soft
// clauses that charge the core's weight for every further falsified clause
// (the step is CoreResolutionOracle's, in the framework).
#include "algorithms/framework/core_resolution.hh"

class CGRI : public CoreResolutionOracle<MSAlgoCG> {
 public:
  CGRI(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~CGRI() override;

  // Bounds phase (when enabled), then the core loop; the oracle is kept.
  bool solve_normal() override;
  void process_disj_cores() override { core_resolution::resolve_disj_cores(*this); }
  // Resolves the current core; adds its weight to the cost when `add_cost`.
  // False only for an empty core.
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  bool solve_loop(bool add_cost) override;
};
