// The MinisatGH engine's option objects and their parsing: the MiniSat-family
// option library compiled in namespace MinisatGH.
#include "engines/minisat-gh/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MinisatGH {
#include "engines/minisat-family/options_impl.inc"

#include "engines/minisat-gh/switches.inc"
#include "engines/minisat-family/engine_options_impl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatGH
