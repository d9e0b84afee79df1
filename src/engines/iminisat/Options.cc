// The IMinisat engine's option objects and their parsing: the MiniSat-family
// option library compiled in namespace IMinisat.
#include "engines/iminisat/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace IMinisat {
#include "engines/minisat-family/options_impl.inc"

#include "engines/iminisat/switches.inc"
#include "engines/minisat-family/engine_options_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace IMinisat
