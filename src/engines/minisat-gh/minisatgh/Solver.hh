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
#include "engines/minisat-gh/common/solver_search_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
};

}  // namespace MinisatGH
