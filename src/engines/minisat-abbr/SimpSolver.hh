#pragma once
// MinisatAbbr::SimpSolver: the MinisatAbbr engine with preprocessing at decision
// level 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/minisat-abbr/Solver.hh"

namespace MinisatAbbr {
#include "engines/minisat-abbr/switches.inc"
#include "engines/minisat-family/simp_solver_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr
