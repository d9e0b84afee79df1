#pragma once
// MSUDUZEDUS: the stratified variant of MSUDUZEDU for weighted formulas. The
// framework switches weight levels on one after another; what a core makes
// lighter than the current level (the rest of a split clause, a sum output
// whose assumption weight fell) is filed under a level of its new weight and
// comes back when the loop reaches that level.
#include <utility>
#include <vector>

#include "algorithms/ms_duzedu.hh"

class MSUDUZEDUS : public MSUDUZEDU {
 public:
  MSUDUZEDUS(ClauseSet& hard, ClauseSet& soft, IntVector& weights, IDManager& ids, Options& options,
             IntVector& relax);
  ~MSUDUZEDUS() override;

  LINT compute_bounds() override;
  void update_stratified_weights() override;
  void turn_on_clauses(ULINT end, ULINT& next) override;
  void relax_harden_split(IntVector& lits) override;

  // Files an item (soft-clause index, or negated sum output) under the level
  // of its weight, searched from the current level on; a new level goes last.
  void insert_inactive(LINT item, LINT weight);
  // Index of the level with that weight, from the current level on, or
  // 4294967295 when there is none.
  ULINT find_inactive_weight(LINT weight);
  static bool pair_cmp2(const std::pair<LINT, IntVector>& a, const std::pair<LINT, IntVector>& b);

 protected:
  void set_aside_item(LINT item, LINT weight) override { insert_inactive(item, weight); }
};
