#pragma once
// MinisatGH::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, VSIDS, phase saving, per-variable user
// polarity, Luby or geometric restarts, activity-based learnt-clause
// reduction under a growing limit, and calls under assumptions.
#include <cstdio>

#include "engines/minisat-gh/minisatgh/Options.hh"
#include "engines/minisat-gh/minisatgh/SolverTypes.hh"

namespace MinisatGH {

using Var = int;
constexpr Var var_Undef = -1;

class Solver {
 public:
  Solver();
  virtual ~Solver();
  Solver(const Solver&) = delete;
  Solver& operator=(const Solver&) = delete;

#include "engines/minisat-gh/minisatgh/switches.inc"
#include "engines/minisat-gh/common/solver_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"

  // ---- restarts
  bool luby_restart;
  int restart_first;
  double restart_inc;

  lbool search(int conflicts_allowed);
  lbool solve_();
  void analyze(ClauseRef confl, vec<Lit>& out_learnt, int& out_btlevel);
  void reduceDB();

  // The x-th term (from 0) of the Luby sequence, as a power of y.
  static double lubyValue(double y, int x);
  // Conflicts allowed to the search of restart number k; an interval beyond
  // the 32-bit range is clamped to the largest 32-bit integer.
  int restartInterval(int k) const;
  // A set conflict or propagation limit has been reached, or the search was
  // interrupted.
  bool limitReached() const {
    return interrupted || (conflict_limit >= 0 && conflicts >= (uint64_t)conflict_limit) ||
           (propagation_limit >= 0 && propagations >= (uint64_t)propagation_limit);
  }
};

}  // namespace MinisatGH
