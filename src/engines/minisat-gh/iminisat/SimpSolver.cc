#include "engines/minisat-gh/iminisat/SimpSolver.hh"

#include <cstdio>

namespace IMinisat {
#include "engines/minisat-gh/common/simp_solver_impl.inc"
}  // namespace IMinisat
