#pragma once
// Option library of the MinisatHMUC engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-hmuc/SolverTypes.hh"

namespace MinisatHMUC {
#include "engines/minisat-family/options_decl.inc"

#include "engines/minisat-hmuc/switches.inc"
#include "engines/minisat-family/engine_options_decl.inc"
#include "engines/minisat-family/switches_end.inc"

// The minimal-core driver's removal order (read by nothing).
extern IntOption remove_order;
// Interesting-constraint machinery.
extern BoolOption opt_ic_simplify;
extern IntOption opt_bind_as_orig;
extern BoolOption opt_post_ic_imp;
extern BoolOption opt_ic_as_dec;
extern BoolOption opt_full_bck;
extern BoolOption opt_dec_l1;
extern BoolOption opt_local_restart;
extern BoolOption opt_glucose;
}  // namespace MinisatHMUC
