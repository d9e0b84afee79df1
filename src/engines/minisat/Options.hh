#pragma once
// Option library of the Minisat engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat/SolverTypes.hh"

namespace Minisat {
#include "engines/minisat-family/options_decl.inc"

#include "engines/minisat/switches.inc"
#include "engines/minisat-family/engine_options_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace Minisat
