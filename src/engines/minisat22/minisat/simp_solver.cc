#include "engines/minisat22/minisat/simp_solver.hh"

#include <cstdio>

namespace Minisat {
#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/simp_solver_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat
