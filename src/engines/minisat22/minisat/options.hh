#pragma once
// Option library of the Minisat engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat22/minisat/solver_types.hh"

namespace Minisat {
#include "engines/minisat-gh/common/options_decl.inc"

#include "engines/minisat22/minisat/switches.inc"
#include "engines/minisat-gh/common/engine_options_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace Minisat
