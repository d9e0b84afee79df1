#pragma once
// PrefC: the interval search of Pref with every soft clause not known to
// take part in a conflict assumed satisfied; cores over those clauses drop
// them from the assumptions and, where that proves it, raise the cost.
#include "algorithms/ms_pref.hh"

class PrefC : public Pref {
 public:
  PrefC(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options, IntVector& given);
  ~PrefC() override;

  LINT compute_lb() override;
  LINT recompute_ub(IntVector& model) override;
  bool check_range(const Range& r) override;
  // True after a satisfiable answer, and when the cost reached ub (the check
  // is then settled without a model); false after a core that holds no
  // assumed soft clause.
  virtual bool call_oracle();
  // Raises the cost by one; true when it has reached ub.
  virtual bool increment_cost();

  IntVector relax_assumptions;  // -r of the soft clauses assumed satisfied

 protected:
  // Number of disjoint cores found over assumed soft clauses that left the
  // assumptions: a lower bound on the cost of every model.
  LINT disjoint_cores = 0;
  // The disjoint cores under every soft clause assumed satisfied: `a` ends
  // with +r for the clauses of the cores, relax_assumptions with the rest;
  // returns the bound (hard_sat false when a core holds no soft clause).
  LINT disjoint_core_bound(IntVector& a);
  // Removes the literals whose variable is in `vars`; returns how many went.
  size_t drop_assumptions(const std::vector<LINT>& vars);
  // Variables of the latest core that are relaxation variables.
  std::vector<LINT> core_relax_vars() const;
  // Whether the core of the last call holds the cost assumption's variable.
  bool core_holds_cost_output() const;
};
