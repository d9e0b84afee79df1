// The MinisatGH CDCL search: construction, clause handling, propagation,
// analysis, restarts and clause-database reduction.
#include "engines/minisat-gh/Solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat-gh/System.hh"

namespace MinisatGH {

#include "engines/minisat-gh/switches.inc"
#include "engines/minisat-family/solver_core.inc"
#include "engines/minisat-family/solver_analyze.inc"
#include "engines/minisat-family/solver_dimacs.inc"
#include "engines/minisat-family/solver_search.inc"
#include "engines/minisat-family/switches_end.inc"

}  // namespace MinisatGH
