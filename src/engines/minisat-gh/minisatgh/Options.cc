#include "engines/minisat-gh/minisatgh/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace MinisatGH {
#include "engines/minisat-gh/common/options_impl.inc"

#include "engines/minisat-gh/minisatgh/switches.inc"
#include "engines/minisat-gh/common/engine_options_impl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatGH
