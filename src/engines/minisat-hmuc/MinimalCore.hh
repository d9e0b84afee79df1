#pragma once
// CMinimalCore: drives a MinisatHMUC::SimpSolver whose clauses are ic
// clauses: one simplification, one complete solve, then the core size, or a
// final progress line with every ic clause still undecided.
#include <cstdint>

#include "engines/minisat-hmuc/ResolutionGraph.hh"
#include "engines/minisat-hmuc/SimpSolver.hh"

namespace MinisatHMUC {

class CMinimalCore {
 public:
  explicit CMinimalCore(SimpSolver& s) : solver(s) {}

  void SetICNum(uint32_t n) { ic_num = n; }
  // "c [final ]iter %d time %g not-muc %d unknown %d muc %d".
  void PrintData(int unknown, int muc, int iteration, bool final_line);
  // The key of the largest value (0 when none is above 0).
  uint32_t GetMaxIc(Map<uint32_t, uint32_t>& map);
  // The key of the smallest value, the first of value 1 at once
  // (0xFFFFFFFF for an empty map).
  uint32_t GetMinIc(Map<uint32_t, uint32_t>& map);
  lbool Solve(bool turn_off_elim);

  bool simp_unsat = false;  // simplification proved unsatisfiability, not yet reported
  SimpSolver& solver;
  uint32_t ic_num = 0;
};

// User CPU time of the process in seconds.
double userTime();

}  // namespace MinisatHMUC
