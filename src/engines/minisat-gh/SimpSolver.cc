// The MinisatGH simplifying solver: subsumption, self-subsuming resolution and
// bounded variable elimination on top of the search.
#include "engines/minisat-gh/SimpSolver.hh"

#include <cstdio>

namespace MinisatGH {
#include "engines/minisat-family/simp_solver_impl.inc"
}  // namespace MinisatGH
