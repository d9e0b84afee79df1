#pragma once
// MinisatHMUC::Solver: the Minisat CDCL engine extended with interesting
// constraints (ic clauses) that carry uids. Clauses derived from ic clauses
// are ic clauses themselves and the resolution graph records their parents,
// so after an unsatisfiable answer GetUnsatCore names the original ic
// clauses the refutation used. Facts of the background clauses stay at
// decision level 0; everything that depends on an ic clause lives at level 1
// or above, so a conflict at level 1 is the final one.
#include <cstdio>

#include "engines/minisat-hmuc/Options.hh"
#include "engines/minisat-hmuc/ResolutionGraph.hh"
#include "engines/minisat-hmuc/SolverTypes.hh"

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/solver_class.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC
