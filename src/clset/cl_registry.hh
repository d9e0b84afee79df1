#pragma once
// ClauseRegistry: the process-wide index of BasicClause objects by literal list,
// with the number of clause sets that hold each clause. The registry does not
// own the clauses.
#include <unordered_map>

#include "clset/basic_clause.hh"

class ClauseRegistry {
 public:
  using LitIndex = std::unordered_map<IntVector, BasicClause*, LitVectorHash, LitVectorEqual>;
  using RefCounts = std::unordered_map<BasicClause*, LINT, ClPtrHash, ClPtrEqual>;

  ClauseRegistry() = default;
  virtual ~ClauseRegistry() {
    lit_index.clear();
    ref_counts.clear();
  }
  ClauseRegistry(const ClauseRegistry&) = delete;
  ClauseRegistry& operator=(const ClauseRegistry&) = delete;

  // The clause registered under exactly these literals, or null.
  BasicClause* lookup(const IntVector& lits) const {
    auto it = lit_index.find(lits);
    return it == lit_index.end() ? nullptr : it->second;
  }
  // Enters a clause under its own literals (an existing entry is kept) with a
  // holder count of 0 (an existing count is kept).
  void enter(BasicClause* cl) {
    lit_index.emplace(cl->cl_lits(), cl);
    ref_counts.emplace(cl, 0);
  }
  // Looks the literals up; makes and enters a clause with the next clause
  // identifier when none is registered.
  BasicClause* find_or_create(const IntVector& lits);

  LINT holders(BasicClause* cl) const {
    auto it = ref_counts.find(cl);
    return it == ref_counts.end() ? 0 : it->second;
  }
  void incr_holders(BasicClause* cl) { ++ref_counts[cl]; }

  LitIndex lit_index;
  RefCounts ref_counts;

  static ClauseRegistry* clreg_instance;
};
