#pragma once
// Minisat::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, activity-based branching with phase saving,
// Luby or geometric restarts, activity-based learnt-clause reduction under a
// growing limit, and calls under assumptions.
#include <cstdio>

#include "engines/minisat/Options.hh"
#include "engines/minisat/SolverTypes.hh"

namespace Minisat {
#include "engines/minisat/switches.inc"
#include "engines/minisat-family/solver_class.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace Minisat
