// The IMinisat simplifying solver: subsumption, self-subsuming resolution and
// bounded variable elimination on top of the search.
#include "engines/iminisat/SimpSolver.hh"

#include <cstdio>

namespace IMinisat {
#include "engines/minisat-family/simp_solver_impl.inc"
}  // namespace IMinisat
