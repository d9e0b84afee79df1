#include "engines/minisat22/minisat/options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace Minisat {
#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/options_impl.inc"
#include "engines/minisat-gh/common/engine_options_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat
