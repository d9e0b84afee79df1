#pragma once
// CGR: core-guided MaxSAT resolution. Each core clause is tied to a literal
// that is true exactly when the clause is falsified; a hard clause says that
// one of them is, the cost rises by the core's weight, and the core's k soft
// clauses are rewritten into k - 1 soft clauses that charge again for every
// further falsified clause. The oracle is rebuilt after every core.
#include <vector>

#include "algorithms/framework/core_resolution.hh"
#include "algorithms/framework/ms_basecg.hh"
#include "algorithms/framework/ms_model_cost.hh"

class CGR : public MSAlgoCG {
 public:
  CGR(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~CGR() override;

  // Cost of the oracle's model on the soft clauses as received; stores the
  // model in `solution`.
  LINT compute_ub() override;
  void process_disj_cores() override;
  // Resolves the current core; adds its weight to the cost when `add_cost`.
  // False only for an empty core.
  bool process_unsat_core(bool add_cost) override;
  void relax_unsat_core() override {}
  void bound_unsat_cores(bool) override {}
  // One loop for both kinds of formula: the cost rises by the core's weight.
  bool solve_loop(bool add_cost) override;
  bool solve_loop_w(bool add_cost) override { return solve_loop(add_cost); }

  // Hand-over operations (argument lists of the other core-guided searches).
  virtual void set_bounds(LINT ub_in, LINT lb_in, LINT gub);
  virtual LINT get_bounds(LINT& ub_out, LINT& lb_out, LINT& gub);
  virtual void set_data(IntVector& bv, IntVector& as, IndexMap& bmap, IndexMap rmap, IntVector rw, IntVector resw,
                        std::vector<bool> act);
  virtual void get_data(ClauseSet& hard, ClauseSet& soft, IntVector& w, IDManager& ids, IntVector& bv, IntVector& as,
                        IntVector& rv, IntVector& rp, IndexMap& bmap, IndexMap& rmap, IntVector& rw, IntVector& resw,
                        std::vector<bool>& act);
  // One literal per core clause, true exactly when the clause is falsified.
  virtual void reify_core(IntVector& r);

  // The soft clauses as received, to price models.
  InputSoftClauses input_soft;
};
