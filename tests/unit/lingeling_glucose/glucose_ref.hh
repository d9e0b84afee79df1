#pragma once
// The Glucose engine as the reference answer for the Lingeling agreement
// tests: satisfiability of a formula (DIMACS literals over 1..n) under
// optional assumptions.
#include <cstdlib>
#include <vector>

#include "engines/glucose/Glucose.hh"

namespace glucose_ref {

using Formula = std::vector<std::vector<int>>;

inline bool glucose_sat(const Formula& f, int n, const std::vector<int>& assumptions = {}) {
  Glucose::Solver s;
  for (int v = 0; v < n; v++) s.newVar();
  for (const auto& c : f) {
    Glucose::vec<Glucose::Lit> ps;
    for (int lit : c) ps.push(Glucose::mkLit(std::abs(lit) - 1, lit < 0));
    if (!s.addClause_(ps)) return false;
  }
  for (int lit : assumptions) s.assumptions.push(Glucose::mkLit(std::abs(lit) - 1, lit < 0));
  return s.solve_() == Glucose::l_True;
}

}  // namespace glucose_ref
