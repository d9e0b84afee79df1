#pragma once
// Option library of the MinisatGH engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-gh/SolverTypes.hh"

namespace MinisatGH {
#include "engines/minisat-family/options_decl.inc"

#include "engines/minisat-gh/switches.inc"
#include "engines/minisat-family/engine_options_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatGH
