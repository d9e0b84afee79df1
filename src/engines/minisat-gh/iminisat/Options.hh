#pragma once
// Option library of the IMinisat engine and the engine's option objects.
#include <cstdio>

#include "engines/minisat-gh/iminisat/SolverTypes.hh"

namespace IMinisat {
#include "engines/minisat-gh/common/options_decl.inc"

// Preprocessing options.
extern BoolOption opt_use_asymm;
extern BoolOption opt_use_rcheck;
extern BoolOption opt_use_elim;
extern IntOption opt_grow;
extern IntOption opt_clause_lim;
extern IntOption opt_subsumption_lim;
extern DoubleOption opt_simp_garbage_frac;

// Search options.
extern BoolOption opt_incremental;
extern DoubleOption opt_var_decay;
extern DoubleOption opt_clause_decay;
extern DoubleOption opt_random_var_freq;
extern DoubleOption opt_random_seed;
extern IntOption opt_ccmin_mode;
extern IntOption opt_phase_saving;
extern BoolOption opt_rnd_init_act;
extern IntOption opt_restart_first;
extern DoubleOption opt_restart_inc;
extern DoubleOption opt_garbage_frac;
extern IntOption opt_min_learnts_lim;
}  // namespace IMinisat
