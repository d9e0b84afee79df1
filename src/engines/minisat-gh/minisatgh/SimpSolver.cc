#include "engines/minisat-gh/minisatgh/SimpSolver.hh"

#include <cstdio>

namespace MinisatGH {
#include "engines/minisat-gh/common/simp_solver_impl.inc"
}  // namespace MinisatGH
