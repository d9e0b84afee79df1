#pragma once
// MinisatAbbr::SimpSolver: the MinisatAbbr engine with preprocessing at decision
// level 0: backward subsumption, self-subsuming resolution, bounded variable
// elimination with model extension, and optional asymmetric branching.
#include "engines/minisat22/minisat-abbr/Solver.hh"

namespace MinisatAbbr {
#include "engines/minisat22/minisat-abbr/switches.inc"
#include "engines/minisat-gh/common/simp_solver_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatAbbr
