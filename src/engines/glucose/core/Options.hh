// No include guard (see engine.hh). The engine's option objects; the option
// library (named options with defaults, ranges and help lines, and a parser for
// "-name=value" arguments) is the MiniSat-family one, with string options.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace GLUCOSE_NS {

#define TV_ENGINE_STRING_OPTION 1
#include "engines/minisat-family/options_decl.inc"
#undef TV_ENGINE_STRING_OPTION

// The engine's option objects, constructed in this order at start-up.
extern BoolOption opt_use_asymm;
extern BoolOption opt_use_rcheck;
extern BoolOption opt_use_elim;
extern IntOption opt_grow;
extern IntOption opt_clause_lim;
extern IntOption opt_subsumption_lim;
extern DoubleOption opt_simp_garbage_frac;

extern BoolOption opt_incremental;
extern DoubleOption opt_K;
extern DoubleOption opt_R;
extern IntOption opt_size_lbd_queue;
extern IntOption opt_size_trail_queue;
extern IntOption opt_first_reduce_db;
extern IntOption opt_inc_reduce_db;
extern IntOption opt_spec_inc_reduce_db;
extern IntOption opt_lb_lbd_frozen_clause;
extern IntOption opt_lb_size_minimzing_clause;
extern IntOption opt_lb_lbd_minimzing_clause;
extern DoubleOption opt_var_decay;
extern DoubleOption opt_clause_decay;
extern DoubleOption opt_random_var_freq;
extern DoubleOption opt_random_seed;
extern IntOption opt_ccmin_mode;
extern IntOption opt_phase_saving;
extern BoolOption opt_rnd_init_act;
extern DoubleOption opt_garbage_frac;
extern BoolOption opt_certified;
extern StringOption opt_certified_file;

}  // namespace GLUCOSE_NS
