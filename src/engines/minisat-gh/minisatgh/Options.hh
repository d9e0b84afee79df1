#pragma once
// Option library of the MinisatGH engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-gh/minisatgh/SolverTypes.hh"

namespace MinisatGH {
#include "engines/minisat-gh/common/options_decl.inc"

#include "engines/minisat-gh/minisatgh/switches.inc"
#include "engines/minisat-gh/common/engine_options_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatGH
