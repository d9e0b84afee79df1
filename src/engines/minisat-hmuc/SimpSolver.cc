#include "engines/minisat-hmuc/SimpSolver.hh"

#include <cstdio>

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/simp_solver_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC
