#pragma once
// MinisatHMUC::SimpSolver: the MinisatHMUC engine with preprocessing at
// decision level 0 (backward subsumption without strengthening, optional
// asymmetric branching and bounded variable elimination) that keeps the
// derivation record of ic clauses intact.
#include "engines/minisat-hmuc/Solver.hh"

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/simp_solver_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC
