#pragma once
// MinisatGH::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, VSIDS, phase saving, per-variable user
// polarity, Luby or geometric restarts, activity-based learnt-clause
// reduction under a growing limit, and calls under assumptions.
#include <cstdio>

#include "engines/minisat-gh/Options.hh"
#include "engines/minisat-gh/SolverTypes.hh"

namespace MinisatGH {
#include "engines/minisat-gh/switches.inc"
#include "engines/minisat-family/solver_class.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatGH
