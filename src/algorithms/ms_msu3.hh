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

  // ---- shared by the searches built on MSU3; the cover steps
  // (ms_covers.hh) call these two ----

  // Cuts the hard clauses back to their first nhard: every bound constraint
  // behind them goes.
  void truncate_hard();
  // The relaxation step of the cover searches: every clause of `core` not
  // relaxed yet gets a fresh relaxation variable r, entered in index and
  // appended to lits with the clause's weight to ws; for a relaxed clause i,
  // relaxed(r, i) gets its relaxation variable r. lits and ws are emptied
  // first; true when no variable was made.
  template <class Relaxed>
  bool relax_core_into(IndexMap& index, IntVector& lits, IntVector& ws, Relaxed&& relaxed) {
    lits.clear();
    ws.clear();
    for (ULINT i : core) {
      if (i >= soft_cls.size() || i >= bvars.size() || i >= wghts.size()) continue;
      IntVector& cl = soft_cls[i];
      if (cl.empty()) continue;
      if (cl.back() != bvars[i]) {
        relaxed(cl.back(), i);
        continue;
      }
      const LINT r = new_relaxation_var(i);
      index[static_cast<ULINT>(r)] = i;
      lits.push_back(r);
      ws.push_back(wghts[i]);
    }
    return lits.empty();
  }

  ClauseSet constraint_set;  // the current constraint; copies stand in hard_cls
  IntVector relax_weights;    // weight of the clause of each relaxation variable
  IntVector residual_weights; // per soft clause: margin for dynamic hardening
  LINT global_ub = 0;         // best known upper bound for dynamic hardening
  IntVector global_ub_model;  // the model whose cost is global_ub, once lowered
  std::vector<bool> dyn_hardened;  // per soft clause: hardened by dynamic hardening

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
  // Lowers the positive residual weight of every clause of `core` by the
  // core's smallest weight (with dynamic hardening on).
  void reduce_core_residuals();

  // ---- shared by the searches built on MSU3 ----

  // Bound constraints stand behind the permanent hard clauses (the first
  // nhard), each as one run of consecutive clauses.

  // Erases from the hard clauses, behind the first nhard, the consecutive
  // copies of `run`, found by its first clause (nothing goes when it is not
  // there), and empties run.
  void erase_hard_run(std::vector<IntVector>& run);
  // Encodes that the weight of the true variables of lits (weights ws, all
  // equal to `weight`, or weight -1 when they differ) is at most k: a count
  // of k / weight for a common weight, pseudo-Boolean otherwise, nothing for
  // weight 0. The clauses go to the end of the hard clauses and to run.
  void add_bound_run(IntVector& lits, IntVector& ws, LINT weight, LINT k, std::vector<IntVector>& run);
};
