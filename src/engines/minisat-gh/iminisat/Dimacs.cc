// DIMACS dump of the current problem and the statistics block.
#include <sys/resource.h>
#include <sys/time.h>

#include <cstdio>
#include <cstdlib>

#include "engines/minisat-gh/iminisat/Solver.hh"
#include "engines/minisat-gh/iminisat/System.hh"

namespace IMinisat {

#include "engines/minisat-gh/common/solver_dimacs.inc"
}  // namespace IMinisat
