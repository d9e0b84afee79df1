// The MinisatAbbr simplifying solver: subsumption, self-subsuming resolution and
// bounded variable elimination on top of the search.
#include "engines/minisat-abbr/SimpSolver.hh"

#include <cstdio>

namespace MinisatAbbr {
#include "engines/minisat-abbr/switches.inc"
#include "engines/minisat-family/simp_solver_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr
