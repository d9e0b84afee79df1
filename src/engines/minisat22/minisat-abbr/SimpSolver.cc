#include "engines/minisat22/minisat-abbr/SimpSolver.hh"

#include <cstdio>

namespace MinisatAbbr {
#include "engines/minisat22/minisat-abbr/switches.inc"
#include "engines/minisat-gh/common/simp_solver_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatAbbr
