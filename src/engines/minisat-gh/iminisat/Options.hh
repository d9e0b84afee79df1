#pragma once
// Option library of the IMinisat engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-gh/iminisat/SolverTypes.hh"

namespace IMinisat {
#include "engines/minisat-gh/common/options_decl.inc"

#include "engines/minisat-gh/iminisat/switches.inc"
#include "engines/minisat-gh/common/engine_options_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace IMinisat
