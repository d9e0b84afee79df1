#include "engines/minisat-gh/minisatgh/Solver.hh"

#include <sys/resource.h>
#include <sys/time.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engines/minisat-gh/minisatgh/System.hh"

namespace MinisatGH {

#include "engines/minisat-gh/minisatgh/switches.inc"
#include "engines/minisat-gh/common/solver_core.inc"
#include "engines/minisat-gh/common/solver_analyze.inc"
#include "engines/minisat-gh/common/solver_dimacs.inc"
#include "engines/minisat-gh/common/solver_search.inc"
#include "engines/minisat-gh/common/switches_end.inc"

}  // namespace MinisatGH
