#pragma once
// Minisat::Solver: CDCL SAT engine with two watched literals, first-UIP
// learning with minimisation, activity-based branching with phase saving,
// Luby or geometric restarts, activity-based learnt-clause reduction under a
// growing limit, and calls under assumptions.
#include <cstdio>

#include "engines/minisat22/minisat/options.hh"
#include "engines/minisat22/minisat/solver_types.hh"

namespace Minisat {
#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/solver_class.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat
