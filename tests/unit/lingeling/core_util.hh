#pragma once
// Small formulas over internal literals, clause addition through the clause
// store and brute-force oracles for the propagation and analysis tests.
#include <algorithm>
#include <random>
#include <set>

#include "lgl_util.hh"

namespace core_util {

using namespace lgl_util;
using Clause = std::vector<int>;
using Formula = std::vector<Clause>;

// An instance with external variables 1..n imported as internal 2..n+1.
inline LGL* make_instance(int n, CountingMem* mem = nullptr) {
  LGL* lgl = mem ? mem->init() : lglinit();
  for (int v = 1; v <= n; v++) lglimport(lgl, v);
  return lgl;
}

inline int ilit(int ext) { return ext < 0 ? ext - 1 : ext + 1; }

// Adds a clause of internal literals through the clause store.
inline int add_clause(LGL* lgl, const Clause& c, int red = 0, int glue = 0, int force = 0) {
  lgl->clause.top = lgl->clause.start;
  for (int lit : c) lglpushstk(lgl, &lgl->clause, lit);
  lglpushstk(lgl, &lgl->clause, 0);
  int res = lgladdcls(lgl, red ? REDCS : 0, glue, force);
  lgl->clause.top = lgl->clause.start;
  return res;
}

// A random clause of distinct variables over internal literals 2..n+1.
inline Clause random_clause(std::mt19937& rng, int n, int len) {
  std::vector<int> vars(n);
  for (int i = 0; i < n; i++) vars[i] = i + 2;
  std::shuffle(vars.begin(), vars.end(), rng);
  Clause c;
  for (int i = 0; i < len && i < n; i++) c.push_back(rng() % 2 ? vars[i] : -vars[i]);
  return c;
}

// Truth value of a literal under assignment bits (bit v-2 for variable v).
inline bool holds(int lit, uint32_t a) {
  bool v = (a >> (std::abs(lit) - 2)) & 1;
  return lit > 0 ? v : !v;
}

// True when every model of the formula satisfies the clause.
inline bool implied(const Formula& f, int n, const Clause& c) {
  for (uint32_t a = 0; a < (1u << n); a++) {
    bool model = true;
    for (const Clause& d : f) {
      bool sat = false;
      for (int lit : d) sat = sat || holds(lit, a);
      if (!sat) {
        model = false;
        break;
      }
    }
    if (!model) continue;
    bool sat = false;
    for (int lit : c) sat = sat || holds(lit, a);
    if (!sat) return false;
  }
  return true;
}

// Unit propagation of the formula under the given literals. Returns false on
// a conflict; otherwise 'assigned' holds every implied literal.
inline bool unit_propagate(const Formula& f, const std::vector<int>& assumed, std::set<int>& assigned) {
  assigned = std::set<int>(assumed.begin(), assumed.end());
  for (int lit : assumed)
    if (assigned.count(-lit)) return false;
  for (bool changed = true; changed;) {
    changed = false;
    for (const Clause& c : f) {
      int open = 0, unit = 0;
      bool sat = false;
      for (int lit : c) {
        if (assigned.count(lit)) sat = true;
        else if (!assigned.count(-lit)) open++, unit = lit;
      }
      if (sat) continue;
      if (!open) return false;
      if (open == 1) {
        assigned.insert(unit);
        changed = true;
      }
    }
  }
  return true;
}

inline std::set<int> trail_of(LGL* lgl) {
  return std::set<int>(lgl->trail.start, lgl->trail.top);
}

}  // namespace core_util
