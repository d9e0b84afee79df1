#include "engines/iminisat/SimpSolver.hh"

#include <cstdio>

namespace IMinisat {
#include "engines/minisat-family/simp_solver_impl.inc"
}  // namespace IMinisat
