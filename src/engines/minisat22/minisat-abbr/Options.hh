#pragma once
// Option library of the MinisatAbbr engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat22/minisat-abbr/SolverTypes.hh"

namespace MinisatAbbr {
#include "engines/minisat-gh/common/options_decl.inc"

#include "engines/minisat22/minisat-abbr/switches.inc"
#include "engines/minisat-gh/common/engine_options_decl.inc"
#include "engines/minisat-gh/common/switches_end.inc"
}  // namespace MinisatAbbr
