#pragma once
// External formulas, a brute-force oracle over bit masks and a checker that
// solves through the public interface and validates every answer.
#include <random>
#include <utility>

#include "lgl_util.hh"

namespace solve_util {

using namespace lgl_util;
using Clause = std::vector<int>;
using Formula = std::vector<Clause>;

// Satisfiability of the formula under the assumptions by enumeration (n <= 20).
inline bool brute_sat(const Formula& f, int n, const std::vector<int>& assumptions = {}) {
  std::vector<std::pair<uint32_t, uint32_t>> masks;  // positive, negative
  for (const Clause& c : f) {
    uint32_t pos = 0, neg = 0;
    for (int lit : c) (lit > 0 ? pos : neg) |= 1u << (std::abs(lit) - 1);
    masks.push_back({pos, neg});
  }
  for (int lit : assumptions) masks.push_back(lit > 0 ? std::make_pair(1u << (lit - 1), 0u)
                                                      : std::make_pair(0u, 1u << (-lit - 1)));
  for (uint32_t a = 0; a < (1u << n); a++) {
    bool ok = true;
    for (const auto& m : masks)
      if (!(a & m.first) && !(~a & m.second)) {
        ok = false;
        break;
      }
    if (ok) return true;
  }
  return false;
}

// Satisfiability under the assumptions by exhaustive search with unit
// propagation, for formulas too large to enumerate (30 to 100 variables). A
// search of more than 'guard' decisions fails the test and answers false.
inline bool search_sat(const Formula& f, int n, const std::vector<int>& assumptions = {},
                       int64_t guard = 2000000) {
  std::vector<signed char> val((size_t)n + 1, 0);
  std::vector<int> trail;
  int64_t decisions = 0;
  auto value = [&](int lit) { return lit < 0 ? -val[(size_t)-lit] : val[(size_t)lit]; };
  auto assign = [&](int lit) {
    val[(size_t)std::abs(lit)] = lit < 0 ? -1 : 1;
    trail.push_back(lit);
  };
  auto undo = [&](size_t mark) {
    while (trail.size() > mark) {
      val[(size_t)std::abs(trail.back())] = 0;
      trail.pop_back();
    }
  };
  // False on a falsified clause.
  auto propagate = [&] {
    for (bool changed = true; changed;) {
      changed = false;
      for (const Clause& c : f) {
        int open = 0, last = 0;
        bool sat = false;
        for (int lit : c) {
          int v = value(lit);
          if (v > 0) sat = true;
          if (!v && last != lit) open++, last = lit;
          if (sat) break;
        }
        if (sat) continue;
        if (!open) return false;
        if (open == 1) assign(last), changed = true;
      }
    }
    return true;
  };
  for (int lit : assumptions) {
    if (value(lit) < 0) return false;
    if (!value(lit)) assign(lit);
  }
  std::function<bool()> search = [&] {
    if (!propagate()) return false;
    int v = 1;
    while (v <= n && val[(size_t)v]) v++;
    if (v > n) return true;
    if (++decisions > guard) {
      ADD_FAILURE() << "reference search took more than " << guard << " decisions";
      return false;
    }
    for (int lit : {v, -v}) {
      size_t mark = trail.size();
      assign(lit);
      if (search()) return true;
      undo(mark);
      if (decisions > guard) return false;
    }
    return false;
  };
  return search();
}

// The reference answer: enumeration up to 20 variables, search beyond.
inline bool reference_sat(const Formula& f, int n, const std::vector<int>& assumptions = {}) {
  return n <= 20 ? brute_sat(f, n, assumptions) : search_sat(f, n, assumptions);
}

inline Clause random_clause(std::mt19937& rng, int n, int len) {
  Clause c;
  for (int i = 0; i < len; i++) {
    int v = 1 + (int)(rng() % n);
    c.push_back(rng() % 2 ? v : -v);
  }
  return c;
}

inline void add(LGL* lgl, const Clause& c) {
  for (int lit : c) lgladd(lgl, lit);
  lgladd(lgl, 0);
}

// Whether the engine refuses the literal in new clauses and assumptions: on
// the way to its representative, a variable was eliminated or the literal's
// negation is a witness on the extension stack.
inline bool removed(LGL* lgl, int lit) {
  if (std::abs(lit) > lgl->maxext) return false;
  for (;;) {
    const ExtVar& e = lgl->ext[std::abs(lit)];
    if (e.eliminated || (e.blocking & (lit < 0 ? 1u : 2u))) return true;
    if (!e.equiv) return false;
    lit = lit < 0 ? -e.repr : e.repr;
  }
}

inline bool removed(LGL* lgl, const Clause& c) {
  for (int lit : c)
    if (removed(lgl, lit)) return true;
  return false;
}

// Solves with the assumptions and checks the answer against brute force: a
// model satisfies every clause and assumption, failed assumptions are
// themselves unsatisfiable with the formula. Returns the answer.
inline int solve_and_check(LGL* lgl, const Formula& f, int n, const std::vector<int>& assumptions,
                           const std::string& where) {
  for (int lit : assumptions) lglassume(lgl, lit);
  int res = lglsat(lgl);
  bool sat = reference_sat(f, n, assumptions);
  EXPECT_EQ(res, sat ? 10 : 20) << where;
  if (res == 10) {
    for (const Clause& c : f) {
      bool ok = false;
      for (int lit : c) ok = ok || lglderef(lgl, lit) > 0;
      EXPECT_TRUE(ok) << where << ": model falsifies a clause";
    }
    for (int lit : assumptions) EXPECT_EQ(lglderef(lgl, lit), 1) << where;
  } else if (res == 20 && !assumptions.empty()) {
    std::vector<int> failed;
    for (int lit : assumptions)
      if (lglfailed(lgl, lit)) failed.push_back(lit);
    EXPECT_FALSE(reference_sat(f, n, failed)) << where << ": failed assumptions are satisfiable";
  }
  return res;
}

}  // namespace solve_util
