// BasicClauseSet: membership and per-clause weights of clause objects, with
// the counts of hard, weight-1 and other clauses kept up to date.
#include "clset/basic_clause_set.hh"

#include <algorithm>

BasicClauseSet::~BasicClauseSet() {
  clauses.clear();
  for (auto& entry : grouped) delete entry.second;
  grouped.clear();
}

void BasicClauseSet::set_cl_weight(BasicClause* clause, LINT w) {
  clause->set_weight(std::min(w, top_weight));
  if (w == top_weight) {
    ++num_hard;
  } else if (w == 1) {
    ++num_unit_weight;
  } else {
    ++num_other;
  }
  ++num_total;
}
