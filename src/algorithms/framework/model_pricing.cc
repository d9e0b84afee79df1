// Pricing a model over soft clauses: the test of one clause's own literals
// and the addition of the pricing loop (the loop is templated in the header).
#include "algorithms/framework/model_pricing.hh"

#include "algorithms/framework/ms_base.hh"

namespace cgutil {

bool own_literals_satisfied(const IntVector& model, const IntVector& lits, ULINT var_limit) {
  for (LINT l : lits) {
    if (static_cast<ULINT>(l < 0 ? -l : l) >= var_limit) return false;
    if (lit_value(model, l) > 0) return true;
  }
  return false;
}

LINT add_priced(LINT sum, LINT w, bool checked) { return checked ? add_weights(sum, w) : sat_add(sum, w); }

}  // namespace cgutil
