// The Minisat simplifying solver: subsumption, self-subsuming resolution and
// bounded variable elimination on top of the search.
#include "engines/minisat/SimpSolver.hh"

#include <cstdio>

namespace Minisat {
#include "engines/minisat/switches.inc"
#include "engines/minisat-family/simp_solver_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace Minisat
