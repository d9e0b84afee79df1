#pragma once
// Hands clauses of an engine to a BasicClauseSet through the clause registry:
// the shared step of the adapters that export their engine's clauses.
#include "clset/basic_clause_set.hh"

namespace clause_export {

// Gives set the clause with the DIMACS literals lits (sorted by variable and
// rid of repeats in place). The clause is looked up in the set's registry
// (the process-wide registry when the set names none) and created there when
// new. A clause the set does not hold yet is inserted; under weight mode 16,
// 32 or 48 it is also weighed (top weight, 1, default weight) and its count
// of holding sets grows by one. The set's largest variable is raised to the
// clause's.
void add_to_set(BasicClauseSet& set, IntVector& lits);

// The second half of add_to_set for a clause object already at hand: inserted,
// weighed and counted as above when the set does not hold it yet, and the
// set's largest variable raised to that of its last literal.
void take_into_set(BasicClauseSet& set, BasicClause* cl);

}  // namespace clause_export
