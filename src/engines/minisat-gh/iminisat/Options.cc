#include "engines/minisat-gh/iminisat/Options.hh"

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace IMinisat {
#include "engines/minisat-gh/common/options_impl.inc"

// All option objects live in this one file so that their order of
// construction (and thus the order of the option list) is fixed: the
// preprocessing options first, then the search options.
static const char* const kSimp = "SIMP";
static const char* const kCore = "CORE";

BoolOption opt_use_asymm(kSimp, "asymm", "Shrink clauses by asymmetric branching.", false);
BoolOption opt_use_rcheck(kSimp, "rcheck", "Check if a clause is already implied. (costly)", false);
BoolOption opt_use_elim(kSimp, "elim", "Perform variable elimination.", true);
IntOption opt_grow(kSimp, "grow", "Allow a variable elimination step to grow by a number of clauses.", 0);
IntOption opt_clause_lim(kSimp, "cl-lim",
                         "Variables are not eliminated if it produces a resolvent with a length above this "
                         "limit. -1 means no limit",
                         20, IntRange(-1, INT32_MAX));
IntOption opt_subsumption_lim(kSimp, "sub-lim",
                              "Do not check if subsumption against a clause larger than this. -1 means no limit.",
                              1000, IntRange(-1, INT32_MAX));
DoubleOption opt_simp_garbage_frac(
    kSimp, "simp-gc-frac",
    "The fraction of wasted memory allowed before a garbage collection is triggered during simplification.", 0.5,
    DoubleRange(0, false, HUGE_VAL, false));

BoolOption opt_incremental(kCore, "incremental", "Use incremental SAT solving", true);
DoubleOption opt_var_decay(kCore, "var-decay", "The variable activity decay factor", 0.8,
                           DoubleRange(0, false, 1, false));
DoubleOption opt_clause_decay(kCore, "cla-decay", "The clause activity decay factor", 0.999,
                              DoubleRange(0, false, 1, false));
DoubleOption opt_random_var_freq(kCore, "rnd-freq",
                                 "The frequency with which the decision heuristic tries to choose a random variable",
                                 0, DoubleRange(0, true, 1, true));
DoubleOption opt_random_seed(kCore, "rnd-seed", "Used by the random variable selection", 91648253,
                             DoubleRange(0, false, HUGE_VAL, false));
IntOption opt_ccmin_mode(kCore, "ccmin-mode", "Controls conflict clause minimization (0=none, 1=basic, 2=deep)", 2,
                         IntRange(0, 2));
IntOption opt_phase_saving(kCore, "phase-saving", "Controls the level of phase saving (0=none, 1=limited, 2=full)",
                           2, IntRange(0, 2));
BoolOption opt_rnd_init_act(kCore, "rnd-init", "Randomize the initial activity", false);
IntOption opt_restart_first(kCore, "rfirst", "The base restart interval", 100, IntRange(1, INT32_MAX));
DoubleOption opt_restart_inc(kCore, "rinc", "Restart interval increase factor", 2,
                             DoubleRange(1, false, HUGE_VAL, false));
DoubleOption opt_garbage_frac(kCore, "gc-frac",
                              "The fraction of wasted memory allowed before a garbage collection is triggered", 0.20,
                              DoubleRange(0, false, HUGE_VAL, false));
IntOption opt_min_learnts_lim(kCore, "min-learnts", "Minimum learnt clause limit", 0, IntRange(0, INT32_MAX));
}  // namespace IMinisat
