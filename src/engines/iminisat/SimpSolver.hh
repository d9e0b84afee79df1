#pragma once
// IMinisat::SimpSolver: the CDCL engine with preprocessing at decision level
// 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/iminisat/Solver.hh"

namespace IMinisat {
#include "engines/minisat-family/simp_solver_decl.inc"
}  // namespace IMinisat
