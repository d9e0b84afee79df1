#pragma once
// MSU3: core-guided MaxSAT search upward from the lower bound. Each soft
// clause gets one relaxation variable when it first shows up in a core; after
// every core the cost rises to the next value the relaxed clauses can reach
// and a single at-most constraint over all relaxation variables, bounded by
// that cost, replaces the previous one in the hard clauses. The oracle is
// rebuilt after every core. Also the base of the binary and progression
// searches, which hand their state over to a supporting MSU3 or BinC.
#include <vector>

#include "algorithms/framework/ms_basecg.hh"

class MSU3 : public MSAlgoCG {
 public:
  MSU3(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~MSU3() override;

  // Bounds (when enabled) or the handed-over constraint, then the core loop.
  bool solve_normal() override;
  // Multilevel reset: the last constraint stays in the hard clauses.
  void reset() override;
  // Between weight levels: the constraint is encoded anew behind the level's
  // hard clauses, so the next level keeps the cost reached so far.
  void reset_stratified() override;
  void process_disj_cores() override;
  // Relaxes the core and raises the cost; false for an empty core.
  bool process_unsat_core(bool bound) override;
  void relax_unsat_core() override;
  // Replaces the constraint by one bounded by `cost`.
  void bound_unsat_cores(bool in_loop) override;
  bool solve_loop(bool bound) override;
  void do_dyn_hardening() override;

  // ---- hand-over to and from a supporting solver ----

  // lb and cost := lb, global_ub := gub (ub is not used here).
  virtual void set_bounds(LINT ub, LINT lb, LINT gub);
  // Writes ub, lb and global_ub; returns global_ub.
  virtual LINT get_bounds(LINT& ub, LINT& lb, LINT& gub);
  virtual void set_data(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, IntVector rweights,
                        IntVector residual, std::vector<bool> act);
  virtual void get_data(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, IntVector& bvs,
                        IntVector& asms, IntVector& rvs, IntVector& phases, IndexMap& bmap, IndexMap& rmap,
                        IntVector& rweights, IntVector& residual, std::vector<bool>& act);

  // Lowers global_ub to the cost of `solution` over the active clauses.
  virtual void compute_global_ub();
  // Erases the copies of the current constraint from the hard clauses.
  virtual void remove_previous_constraint();
  // Encodes the constraint bounded by `cost` and copies it to the hard clauses.
  virtual void add_relax_constraint();

  ClauseSet constraint_set;  // the current constraint; copies stand in hard_cls
  IntVector relax_weights;    // weight of the clause of each relaxation variable
  IntVector residual_weights; // per soft clause: margin for dynamic hardening
  LINT global_ub = 0;         // best known upper bound for dynamic hardening
  IntVector global_ub_model;  // the model whose cost is global_ub, once lowered

 protected:
  using MSAlgoCG::set_bounds;
  // A fresh relaxation variable for every core clause not relaxed yet;
  // true when at least one clause was relaxed.
  bool relax_core_clauses();
  // Appends a fresh relaxation variable to soft clause i and records it in
  // rvars and phase_lits; the caller records which clause it relaxes.
  LINT new_relaxation_var(ULINT i);
  // Takes global_ub and its model as the upper bound when it is lower.
  void take_global_ub();
  // Lowers every positive residual weight of a relaxed clause by d.
  void reduce_residuals(LINT d);
  // Hardens every switched-on active clause whose residual weight added to
  // `base` exceeds global_ub.
  void harden_by_residual(LINT base);
};
