#pragma once
// MSU1: core-guided MaxSAT search that relaxes every clause of a core with a
// fresh relaxation variable (a clause in several cores collects several) and
// allows at most one relaxation variable of each core to be true, through
// the bitwise at-most-one encoding. The oracle is rebuilt after every core.
#include <vector>

#include "algorithms/framework/ms_basecg.hh"
#include "algorithms/framework/ms_model_cost.hh"

class MSU1 : public MSAlgoCG {
 public:
  MSU1(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~MSU1() override;

  void reset() override;
  void reset_stratified() override {}
  // Cost of the oracle's model on the soft clauses as received; stores the
  // model in `solution`.
  LINT compute_ub() override;
  void process_disj_cores() override;
  // One fresh relaxation variable per clause of `core`, appended to the clause.
  void relax_unsat_core() override;
  // At-most-one over the last relaxed core (`last_only`) or over every core
  // relaxed since the last call.
  void bound_unsat_cores(bool last_only) override;
  // Rebuilds the levels first when a core clause was split, so that the
  // lighter levels still to come hold the split copies.
  void harden_clauses(ULINT& level, ULINT& next, ULINT nassumps) override;
  // Switches the levels from `next` to `last` on (clauses on stay on).
  void turn_on_clauses(ULINT last, ULINT& next) override;
  void do_dyn_hardening() override {}

  // Bitwise at-most-one over `lits`, written to the hard clauses.
  void bound_unsat_core(const IntVector& lits);

  // Per relaxed core: the length of `rvars` after it was relaxed (starts {0}).
  std::vector<ULINT> core_ends;
  // Position in `core_ends` of the last core that has its at-most-one.
  ULINT bounded_cores = 0;
  // The soft clauses as received, to price models.
  InputSoftClauses input_soft;

 private:
  // Relaxation variables of core g (1-based position in `core_ends`).
  IntVector core_rvars(ULINT g) const;
};
