#pragma once
// Option library of the MinisatAbbr engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-abbr/SolverTypes.hh"

namespace MinisatAbbr {
#include "engines/minisat-family/options_decl.inc"

#include "engines/minisat-abbr/switches.inc"
#include "engines/minisat-family/engine_options_decl.inc"
#include "engines/minisat-family/switches_end.inc"
}  // namespace MinisatAbbr
