#pragma once
// Pricing a model over soft clauses: the weight of the clauses a model
// falsifies. Every upper bound, model cost and global bound of the
// algorithms is this one loop; the callers choose which clauses count,
// where a clause's own literals end and whether the sum may stop early.
#include <optional>

#include "clset/basic_types.hh"

namespace cgutil {

// A clause to price: its literals (null when the clause does not count for
// this model) and its weight.
struct PricedClause {
  const IntVector* lits = nullptr;
  LINT weight = 0;
};

// Where pricing stops.
struct PricingCutoff {
  // A clause's own literals end at its first literal whose variable is
  // var_limit or larger (the blocking and relaxation variables that follow
  // the input variables): the scan of the clause stops there. Pass the
  // first blocking variable, or the number of input variables + 1.
  ULINT var_limit = ~ULINT{0};
  // Looked at after each clause: once the sum has reached this value the
  // loop ends and returns it as it stands (at least stop_at), so a result
  // below stop_at is the whole sum. Without it every clause is priced.
  std::optional<LINT> stop_at;
  // Sums with add_weights (an overflow ends the run) instead of adding
  // with saturation at the 64-bit limits.
  bool checked_add = false;
};

// Whether `model` makes one of the own literals of `lits` true.
bool own_literals_satisfied(const IntVector& model, const IntVector& lits, ULINT var_limit);

// One addition of falsified_weight.
LINT add_priced(LINT sum, LINT w, bool checked);

// The weights of the clauses clause(0) .. clause(n - 1) whose own literals
// the model (indexed by variable) all leaves untrue, summed under `cut`.
template <class ClauseAt>
LINT falsified_weight(const IntVector& model, ULINT n, const PricingCutoff& cut, ClauseAt&& clause) {
  LINT sum = 0;
  for (ULINT k = 0; k < n; ++k) {
    const PricedClause c = clause(k);
    if (c.lits != nullptr && !own_literals_satisfied(model, *c.lits, cut.var_limit))
      sum = add_priced(sum, c.weight, cut.checked_add);
    if (cut.stop_at && sum >= *cut.stop_at) return sum;
  }
  return sum;
}

}  // namespace cgutil
