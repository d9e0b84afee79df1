#include "engines/minisat22/minisat/solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat22/minisat/system.hh"

namespace Minisat {
#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/solver_core.inc"
#include "engines/minisat-gh/common/solver_analyze.inc"
#include "engines/minisat-gh/common/solver_dimacs.inc"
#include "engines/minisat-gh/common/solver_search.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat
