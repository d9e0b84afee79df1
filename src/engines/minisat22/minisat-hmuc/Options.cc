#include "engines/minisat22/minisat-hmuc/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MinisatHMUC {
#include "engines/minisat22/minisat-hmuc/switches.inc"
#include "engines/minisat-gh/common/options_impl.inc"
#include "engines/minisat-gh/common/engine_options_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatHMUC
