#pragma once
// Option library of the IMinisat engine and the engine's option objects.
#include <cstdio>

#include "engines/iminisat/SolverTypes.hh"

namespace IMinisat {
#include "engines/minisat-family/options_decl.inc"

#include "engines/iminisat/switches.inc"
#include "engines/minisat-family/engine_options_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace IMinisat
