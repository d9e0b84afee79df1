#pragma once
// MSUOLLI: incremental OLL core-guided MaxSAT algorithm. One oracle serves the
// whole run; every clause the algorithm makes goes to it as a permanent
// clause, and the sums' bounds are assumptions. A core of one soft clause
// hardens it; other cores become sums encoded whole when they are made.
//
// The clauses are also kept aside (never in the hard clause set), so that an
// oracle rebuilt by the base (--non-incr) gets them again.
#include "algorithms/framework/ms_oll_sums.hh"

class MSUOLLI : public MSUOLLBase {
 public:
  MSUOLLI(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
          IntVector& relax);

  void init_oracle() override;
  bool solve_normal() override;
  // Weight of the active soft clauses that the oracle's model falsifies
  // under their current weights (the model goes to `solution`).
  LINT compute_ub() override;
  bool solve_loop(bool) override;

  ClauseSet own_clauses;  // every clause given to the oracle by the algorithm

 protected:
  void give_clause(const IntVector& cl) override;
  IntVector build_sum(IntVector& lits) override;
  void harden_unit_core(ULINT idx) override;
  void relax_whole(ULINT idx, IntVector& lits) override;
  LINT hardened_blocking_unit(ULINT idx) const override { return bvars[idx]; }
  // Negated blocking variables of the switched-on active soft clauses.
  void soft_assumptions(IntVector& out) const;
  void print_progress_line();
};
