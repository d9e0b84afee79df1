// The MinisatHMUC engine's option objects and their parsing: the MiniSat-family
// option library compiled in namespace MinisatHMUC.
#include "engines/minisat-hmuc/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MinisatHMUC {
#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/options_impl.inc"
#include "engines/minisat-family/engine_options_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatHMUC
