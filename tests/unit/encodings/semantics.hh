#pragma once
// Semantic checks of counting encodings by enumeration of the input values.
// The encodings only imply outputs upwards, so with the inputs fixed the
// clauses are decided by unit propagation: propagation either finds a
// conflict, or setting every variable it leaves open to false gives a model
// (checked clause by clause, so a wrong answer cannot slip through).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "clset/clause_set.hh"

namespace enctest {

using Vals = std::vector<signed char>;

inline signed char lit_val(const Vals& v, long long l) {
  signed char x = v[static_cast<size_t>(std::llabs(l))];
  return l < 0 ? static_cast<signed char>(-x) : x;
}
inline void set_lit(Vals& v, long long l) { v[static_cast<size_t>(std::llabs(l))] = l < 0 ? -1 : 1; }

// Sets the fixed literals; false when two of them clash.
inline bool fix(Vals& v, const std::vector<long long>& fixed) {
  for (long long l : fixed) {
    if (lit_val(v, l) < 0) return false;
    set_lit(v, l);
  }
  return true;
}

// Unit propagation to a fixed point; false on a conflict. `branch` gets an
// open literal of a clause with two or more open literals (0 when none).
inline bool propagate(const ClauseSet& cls, Vals& v, long long& branch) {
  bool changed = true;
  while (changed) {
    changed = false;
    branch = 0;
    for (const auto& cl : cls) {
      long long open = 0;
      int nopen = 0;
      bool sat = false;
      for (long long l : cl) {
        signed char x = lit_val(v, l);
        if (x > 0) sat = true;
        else if (x == 0) open = l, ++nopen;
      }
      if (sat) continue;
      if (nopen == 0) return false;
      if (nopen == 1) set_lit(v, open), changed = true;
      else if (branch == 0) branch = open;
    }
  }
  return true;
}

// True when the clauses are satisfiable together with the fixed literals.
inline bool satisfiable(const ClauseSet& cls, size_t nvars, const std::vector<long long>& fixed) {
  Vals v(nvars + 1, 0);
  long long branch = 0;
  if (!fix(v, fixed) || !propagate(cls, v, branch)) return false;
  for (auto& x : v)
    if (x == 0) x = -1;
  for (const auto& cl : cls) {
    bool sat = false;
    for (long long l : cl) sat = sat || lit_val(v, l) > 0;
    EXPECT_TRUE(sat) << "propagation left an open clause the check cannot decide";
    if (!sat) return false;
  }
  return true;
}

// True when the clauses are satisfiable together with the values in v,
// decided by a complete search (propagation, then branching on a variable of
// an open clause). For encodings whose clauses are not all decided by
// propagation once the inputs are fixed.
inline bool satisfiable_search(const ClauseSet& cls, Vals& v) {
  long long branch = 0;
  if (!propagate(cls, v, branch)) return false;
  if (branch == 0) return true;
  for (long long l : {branch, -branch}) {
    Vals w = v;
    set_lit(w, l);
    if (satisfiable_search(cls, w)) return true;
  }
  return false;
}

inline bool satisfiable_search(const ClauseSet& cls, size_t nvars, const std::vector<long long>& fixed) {
  Vals v(nvars + 1, 0);
  return fix(v, fixed) && satisfiable_search(cls, v);
}

// For every assignment of the input literals: output i (i < outs.size()) must
// be forced true when at least i+1 inputs are true, and all outputs whose
// count is not reached must be able to be false together.
inline void check_counting(const ClauseSet& cls, size_t nvars, const std::vector<long long>& ins,
                           const std::vector<long long>& outs, const std::string& what) {
  const size_t n = ins.size();
  for (unsigned mask = 0; mask < (1u << n); ++mask) {
    std::vector<long long> fixed;
    size_t count = 0;
    for (size_t i = 0; i < n; ++i) {
      bool t = (mask >> i) & 1u;
      count += t;
      fixed.push_back(t ? ins[i] : -ins[i]);
    }
    std::vector<long long> low = fixed;
    for (size_t i = 0; i < outs.size(); ++i) {
      if (count >= i + 1) {
        std::vector<long long> f = fixed;
        f.push_back(-outs[i]);
        EXPECT_FALSE(satisfiable(cls, nvars, f)) << what << ": output " << i << " not forced, mask " << mask;
      } else {
        low.push_back(-outs[i]);
      }
    }
    EXPECT_TRUE(satisfiable(cls, nvars, low)) << what << ": outputs over-constrained, mask " << mask;
  }
}

}  // namespace enctest
