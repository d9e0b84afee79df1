#pragma once
// ClauseSet: an ordered list of clauses (vectors of DIMACS literals). The sink of
// the front end, the algorithms and every encoder. Nothing sorts, deduplicates or
// checks the literals; clauses keep the order in which they were added.
#include <cstddef>
#include <vector>

#include "clset/basic_types.hh"

class ClauseSet {
 public:
  std::vector<IntVector> clauses;

  void create_clause(const IntVector& lits) { clauses.push_back(lits); }
  void create_unit_clause(LINT a) { clauses.push_back(IntVector{a}); }
  void create_binary_clause(LINT a, LINT b) { clauses.push_back(IntVector{a, b}); }
  void create_ternary_clause(LINT a, LINT b, LINT c) { clauses.push_back(IntVector{a, b, c}); }

  size_t size() const { return clauses.size(); }
  bool empty() const { return clauses.empty(); }
  IntVector& operator[](size_t i) { return clauses[i]; }
  const IntVector& operator[](size_t i) const { return clauses[i]; }
  void clear() { clauses.clear(); }
  void pop_back() { clauses.pop_back(); }
  auto begin() { return clauses.begin(); }
  auto end() { return clauses.end(); }
  auto begin() const { return clauses.begin(); }
  auto end() const { return clauses.end(); }
};
