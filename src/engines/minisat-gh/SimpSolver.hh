#pragma once
// MinisatGH::SimpSolver: the CDCL engine with preprocessing at decision level
// 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/minisat-gh/Solver.hh"

namespace MinisatGH {
#include "engines/minisat-family/simp_solver_decl.inc"
}  // namespace MinisatGH
