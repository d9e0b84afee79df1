#pragma once
// Minisat::SimpSolver: the Minisat engine with preprocessing at decision
// level 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/minisat/Solver.hh"

namespace Minisat {
#include "engines/minisat/switches.inc"
#include "engines/minisat-family/simp_solver_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace Minisat
