#include "engines/minisat22/minisat-hmuc/SimpSolver.hh"

#include <cstdio>

namespace MinisatHMUC {
#include "engines/minisat22/minisat-hmuc/switches.inc"
#include "engines/minisat-gh/common/simp_solver_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatHMUC
