#pragma once
// MSAlgoIt: the base of the MaxSAT algorithms that search over an encoded
// bound on the cost. Every soft clause gets a relaxation variable; the
// subclass's search repeatedly encodes "the weight of the true relaxation
// variables is at most k" at the end of the hard clause set and calls the
// oracle. The base provides the construction (with the upper-bound probe),
// the initial bounds and the bound encoding.
#include <ostream>

#include "algorithms/framework/ms_base.hh"

class MSAlgoIt : public MSAlgo {
 public:
  // `given` is empty when the algorithm is built on its own; otherwise it
  // holds relaxation variables already present in the soft clauses.
  MSAlgoIt(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
           IntVector& given);
  ~MSAlgoIt() override;

  // True when an optimum was found or the search ran; false when the hard
  // clauses are unsatisfiable.
  bool solve() override;
  // Lower bound from disjoint cores under every soft clause enforced.
  virtual LINT compute_lb();
  // Weight of the soft clauses the oracle's model falsifies.
  virtual LINT compute_ub();
  // The subclass's search.
  virtual void solve_loop() = 0;

  void set_bounds(LINT upper, LINT lower);
  // Initial bounds; true when they already settle the answer (an optimum, or
  // hard clauses found unsatisfiable: hard_sat false).
  bool manipulate_bounds();
  // Drops the bound clauses from the end of the hard clause set.
  void remove_previous_bound();
  // Replaces the bound clauses by an encoding of "cost at most k".
  void encode_bound(LINT k);

  // WCNF dump of the working formula (soft clauses with their relaxation
  // variables).
  void dump_clause(std::ostream& os, IntVector& clause, unsigned long weight);
  void dump_formula(std::ostream& os);

  ClauseSet bound_cls;  // the bound now encoded; also the last hard clauses

 private:
  // Handles an unsatisfiable answer; false when it has no core, i.e. the
  // hard clauses alone are unsatisfiable (then hard_sat becomes false).
  bool core_found(IntVector& core);
};
