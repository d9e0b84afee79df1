// DIMACS dump of the current problem and the statistics block.
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engines/iminisat/Solver.hh"
#include "engines/iminisat/System.hh"

namespace IMinisat {

#include "engines/minisat-family/solver_dimacs.inc"
}  // namespace IMinisat
