// Hands an engine's clauses to a BasicClauseSet through the clause registry.
#include "oracles/clause_export.hh"

#include <algorithm>

#include "clset/cl_registry.hh"

namespace clause_export {

void add_to_set(BasicClauseSet& set, IntVector& lits) {
  auto abs_less = [](LINT a, LINT b) { return (a < 0 ? -a : a) < (b < 0 ? -b : b); };
  std::sort(lits.begin(), lits.end(), abs_less);
  lits.erase(std::unique(lits.begin(), lits.end()), lits.end());

  ClauseRegistry* registry = set.registry != nullptr ? set.registry : ClauseRegistry::clreg_instance;
  take_into_set(set, registry->find_or_create(lits));
}

void take_into_set(BasicClauseSet& set, BasicClause* cl) {
  ClauseRegistry* registry = set.registry != nullptr ? set.registry : ClauseRegistry::clreg_instance;
  const IntVector& lits = cl->cl_lits();
  if (set.clauses.insert(cl).second) {
    const int mode = set.weight_mode;
    if (mode == BasicClauseSet::kWeightTop || mode == BasicClauseSet::kWeightUnit ||
        mode == BasicClauseSet::kWeightDefault) {
      registry->incr_holders(cl);
      const LINT w = mode == BasicClauseSet::kWeightTop    ? set.top_weight
                     : mode == BasicClauseSet::kWeightUnit ? 1
                                                           : set.def_weight;
      set.set_cl_weight(cl, w);
    }
  }
  if (!lits.empty()) {
    const ULINT last = static_cast<ULINT>(lits.back() < 0 ? -lits.back() : lits.back());
    if (last > set.max_var) set.max_var = last;
  }
}

}  // namespace clause_export
