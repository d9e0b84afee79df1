#pragma once
// BasicClauseSet: a set of BasicClause objects with per-clause weights and
// counters of hard, weight-1 and other clauses. The set does not own its clauses.
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "clset/basic_clause.hh"
#include "clset/cl_registry.hh"

using BasicClauseVector = std::vector<BasicClause*>;

class BasicClauseSet {
 public:
  // How a clause taken into the set gets its weight.
  static constexpr int kWeightTop = 16;      // the set's top weight
  static constexpr int kWeightUnit = 32;     // weight 1
  static constexpr int kWeightDefault = 48;  // the set's default weight

  using ClauseHashSet = std::unordered_set<BasicClause*, ClPtrHash, ClPtrEqual>;

  BasicClauseSet() = default;
  virtual ~BasicClauseSet();
  BasicClauseSet(const BasicClauseSet&) = delete;
  BasicClauseSet& operator=(const BasicClauseSet&) = delete;

  // Sets the clause's weight to min(w, top) and counts the clause by w: hard when
  // w equals the top weight, weight-1 when w is 1, other otherwise.
  void set_cl_weight(BasicClause* clause, LINT w);

  size_t size() const { return clauses.size(); }
  auto begin() const { return clauses.begin(); }
  auto end() const { return clauses.end(); }

  ClauseRegistry* registry = nullptr;
  ClauseHashSet clauses;
  std::unordered_map<LINT, BasicClauseVector*> grouped;
  LINT top_weight = kMaxLINT;
  int weight_mode = 0;
  LINT def_weight = 0;
  ULINT num_hard = 0;
  ULINT num_unit_weight = 0;
  ULINT num_other = 0;
  ULINT num_total = 0;
  IntVector work_lits;
  ULINT max_var = 0;
  IntVector work_lits2;
};
