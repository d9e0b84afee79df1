#pragma once
// BinC: binary search on the cost over the relaxation of MSU3. A soft clause
// gets its relaxation variable when it first shows up in a core; each step
// bounds the relaxation variables found so far by the probe value and asks
// the oracle once: a model lowers the upper bound to its cost, a core of
// relaxed clauses only refutes the probe value.
#include <cstdint>

#include "algorithms/ms_msu3.hh"

class BinC : public MSU3 {
 public:
  BinC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~BinC() override;

  bool solve_normal() override;
  // Multilevel reset: also the bounds and the step counters.
  void reset() override;
  // Between weight levels: a fresh upper bound (this level's models do not
  // bound the next one) and fresh step counters.
  void reset_stratified() override;
  LINT compute_bounds() override;
  // A core that relaxes nothing refutes the probe value and raises lb.
  bool process_unsat_core(bool bound) override;
  bool solve_loop(bool bound) override;
  // ub, lb and global_ub.
  void set_bounds(LINT ub, LINT lb, LINT gub) override;
  // Adds the weight of the levels after `level` to ub (without bounds from
  // --calc-bounds) and, when that weight is below curr_wght, moves every
  // switched-on active clause heavier than it to the hard clauses as it
  // stands. No driver calls it for this algorithm.
  void harden_clauses(ULINT& level, ULINT& next, ULINT nassumps) override;

  // The relaxation step of MSU3; true when a clause was relaxed.
  virtual bool relax_unsat_core_();

  // Probe value of the next step.
  LINT get_updated_midcost();
  // Cost of `solution` over the relaxed clauses.
  LINT get_ub();
  // Ends a search whose interval holds only c and ub: one call bounded by c
  // decides; on refutation the cost is ub (whose model `solution` holds).
  // The constraint left stands for the cost taken.
  void settle(LINT c);

  bool biased = false;
  uint32_t sat_steps = 1;    // 1 + satisfiable answers of the search
  uint32_t unsat_steps = 1;  // 1 + unsatisfiable answers of the search
  bool bound_moved = false;  // ub lowered or lb raised in this step
};
