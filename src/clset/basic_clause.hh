#pragma once
// BasicClause: a clause object with its literals, weight, identifier and group.
// Used where clauses are handled by pointer (oracle clause export, clause-pointer
// oracles, the pseudo-Boolean translator). Creators store the literals sorted by
// variable without repeats and take the identifier from ClauseIdManager.
#include <cstddef>
#include <functional>
#include <utility>

#include "clset/basic_types.hh"

class BasicClause {
 public:
  BasicClause(const IntVector& lits, LINT id) : lits_(lits), id_(id) {}
  BasicClause(IntVector&& lits, LINT id) : lits_(std::move(lits)), id_(id) {}
  virtual ~BasicClause() = default;

  BasicClause(const BasicClause&) = delete;
  BasicClause& operator=(const BasicClause&) = delete;

  const IntVector& cl_lits() const { return lits_; }
  size_t size() const { return lits_.size(); }
  auto begin() const { return lits_.begin(); }
  auto end() const { return lits_.end(); }

  LINT get_weight() const { return weight_; }
  void set_weight(LINT w) { weight_ = w; }
  LINT get_id() const { return id_; }
  LINT get_grp_id() const { return group_; }
  void set_grp_id(LINT g) { group_ = g; }

 private:
  IntVector lits_;
  LINT weight_ = 0;
  LINT id_;
  LINT group_ = -1;
};

// Hashing and equality of clause pointers by address.
struct ClPtrHash {
  size_t operator()(const BasicClause* cl) const { return std::hash<const BasicClause*>()(cl); }
};
struct ClPtrEqual {
  bool operator()(const BasicClause* a, const BasicClause* b) const { return a == b; }
};

// Hashing and equality of literal lists by content.
struct LitVectorHash {
  size_t operator()(const IntVector& lits) const {
    size_t h = 1469598103934665603ull;
    for (LINT l : lits) {
      h ^= static_cast<size_t>(l) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    }
    return h;
  }
};
struct LitVectorEqual {
  bool operator()(const IntVector& a, const IntVector& b) const { return a == b; }
};
