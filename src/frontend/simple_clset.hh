#pragma once
// The input store: the formula as read, clause by clause, with its top weight.
#include <vector>

#include "clset/basic_types.hh"

struct ClauseData {
  LINT id = 0;      // position in the input, from 1
  IntVector lits;   // literals as read, without the closing 0
  LINT weight = 1;  // 1 for CNF
};

class SimpleClauseSet {
 public:
  std::vector<ClauseData> clauses;
  LINT declared_vars = 0;  // the variable count of the format line
  LINT top = 1;            // top weight; CNF keeps 1
  bool has_top = false;    // a WCNF format line was read
};
