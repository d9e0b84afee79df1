#pragma once
// PrefCInc: the search of PrefC with the cardinality bound over the core
// variables only (the relaxation variables of soft clauses known to take
// part in a conflict), counted by one iterative totalizer that grows with
// new core variables and with the costs tested. Needs --calc-bounds and
// -e itot.
#include "algorithms/ms_prefc.hh"
#include "encodings/totiter.hh"

class PrefCInc : public PrefC {
 public:
  PrefCInc(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
           IntVector& given);
  ~PrefCInc() override;

  LINT compute_lb() override;
  LINT recompute_ub(IntVector& model) override;
  void create_encoding(LINT k) override;
  void create_itot(LINT k, IntVector& inputs, ClauseSet& set) override;
  bool call_oracle() override;
  bool increment_cost() override;
  // Joins a totalizer over the new core variables to the tree.
  virtual void update_encoding(IntVector& new_vars);

  TotTree* tot_root = nullptr;  // owned, with every node below it
  IntVector core_vars;          // the totalizer's inputs, in order of arrival

 protected:
  // Extends the tree for `cost` and gives the new clauses to the oracle.
  void extend_to_cost();
};
