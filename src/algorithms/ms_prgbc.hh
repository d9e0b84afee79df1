#pragma once
// PRGBC: walks the bound upward in growing steps (arithmetic, or geometric
// with --prog-geom) until a model is found, then hands the last interval to
// a supporting MSU3 or BinC.
#include <memory>

#include "algorithms/ms_binc.hh"

class PRGBC : public BinC {
 public:
  PRGBC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~PRGBC() override;

  bool solve_normal() override;
  void reset() override;
  void reset_stratified() override;
  // A core that relaxes nothing refutes the bound and moves it one step on.
  bool process_unsat_core(bool bound) override;
  bool solve_loop(bool bound) override;
  // Hardens on the last refuted bound.
  void do_dyn_hardening() override;

  // Closes the interval [lb, ub] with the supporting solver, or with one
  // more call when the interval holds only its ends.
  void refine_solution();

  LINT start = 1;     // the first bound of the progression, 1 when it was 0
  LINT prev_lb = 0;   // the last refuted bound
  LINT step = 1;      // geometric increment
  LINT prog_base = 2; // common ratio of the geometric progression
  bool prog_geom = false;
  std::unique_ptr<MSU3> supp_solver;  // the supporting solver, when built

 private:
  ULINT inactive_count() const;
  ULINT oracle_inactive = 0;  // inactive clauses when the oracle was last built
};
