#pragma once
// BinCD2: the binary search per cover with subset-sum steps on the covers'
// lower bounds, a global upper bound with its model, refinement of that
// bound from the construction probe and dynamic hardening of soft clauses.
#include <vector>

#include "algorithms/ms_bincd.hh"

class BinCD2 : public BinCD {
 public:
  BinCD2(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~BinCD2() override;

  bool solve_normal() override;
  // Multilevel reset: also the global upper bound and its model.
  void reset() override;
  // Between weight levels: with the bounds phase the covers' constraints
  // leave; the global upper bound and its model are dropped.
  void reset_stratified() override;
  void process_disj_cores() override;
  bool solve_loop(bool bound) override;
  // Hardens every switched-on active clause whose residual weight added to
  // lb exceeds ub.
  void do_dyn_hardening() override;

  ULINT update_ubs() override;
  void update_cover(Cover& c, bool flag) override;
  void update_covers(bool flag) override;
  void merge_covers(Cover& c, bool flag) override;
  // Stop test (sums of lb and ub and gub agree), progress and hardening.
  bool keep_doing() override;

  // Takes over the covers of the progression per cover with their upper
  // bounds, the global upper bound and its model.
  virtual void set_data_(IntVector& bvs, IntVector& asms, IndexMap& bmap, IndexMap rmap, CoverList& prg_covers,
                         LINT ub_in, IntVector& model_in);
  using BinCD::set_data_;
  // Takes the construction probe's model as the incumbent; its falsified
  // clauses that are not relaxed yet join the first cover.
  virtual void refine_gub();
  // Whether the construction probe's cost may bound this search. It counts
  // every soft clause; multilevel solving counts each level on its own and
  // keeps a level's constraints hard for the lighter levels, so there the
  // probe may refine only when it falsifies no clause still switched off.
  bool probe_fits_level() const;
  // The smallest sum of the weights above m (each weight used once), or u
  // when none lies below u; m + 1 for an unweighted formula.
  virtual LINT sss(IntVector& ws, LINT m, LINT u);

  // Cuts the hard clauses back to the permanent prefix, which the clauses
  // hardened since the last call then join.
  void reset_hard_clauses();
  // Every soft clause that the construction probe's model falsifies and
  // that is not relaxed yet gets a fresh relaxation variable, entered in
  // index and appended to lits with the clause's weight to ws.
  void relax_probe_falsified(IndexMap& index, IntVector& lits, IntVector& ws);
  // The probe's model over the input variables, blocking variables false
  // and relaxation variables true.
  IntVector probe_model() const;

  LINT gub = -1;                       // cost of incumbent; -1 while none
  IntVector incumbent;                 // the model of cost gub
  std::vector<IntVector> pending_hard; // hardened since the last reset_hard_clauses
  bool refreshed = false;              // bounds renewed in this iteration

  Cover* orphan_cover(LINT r, ULINT i) override;

 protected:
  // Lowers the positive residual weight of the clause of relaxation
  // variable r by d; nothing when there are no residual weights.
  void reduce_residual_of(LINT r, LINT d);
  // The hard set's prefix keeps the clauses hardened since the last cut.
  void cut_hard() override;
  // Weight of the soft clauses the incumbent falsifies.
  LINT incumbent_cost() const;
};
