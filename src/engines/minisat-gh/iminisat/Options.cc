#include "engines/minisat-gh/iminisat/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace IMinisat {
#include "engines/minisat-gh/common/options_impl.inc"

#include "engines/minisat-gh/iminisat/switches.inc"
#include "engines/minisat-gh/common/engine_options_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace IMinisat
