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

// Whether the engine refuses the literal in new clauses and assumptions: its
// variable was eliminated or its negation is a witness on the extension stack.
inline bool removed(LGL* lgl, int lit) {
  if (std::abs(lit) > lgl->maxext) return false;
  const ExtVar& e = lgl->ext[std::abs(lit)];
  return e.eliminated || (e.blocking & (lit < 0 ? 1u : 2u));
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
  bool sat = brute_sat(f, n, assumptions);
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
    EXPECT_FALSE(brute_sat(f, n, failed)) << where << ": failed assumptions are satisfiable";
  }
  return res;
}

// Number of random rounds, scaled by TV_LGL_ROUNDS.
inline int rounds(int quick) {
  const char* env = getenv("TV_LGL_ROUNDS");
  return env ? std::max(1, atoi(env) * quick / 300) : quick;
}

}  // namespace solve_util
