// The option objects of one Glucose namespace, in their fixed order, and the
// shared option library compiled for it.
#include "engines/glucose/core/build_ns.hh"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace GLUCOSE_NS {

//=================================================================================================
// The option objects. All of them live in this file so that their construction
// order (and therefore the order of the option list) is fixed.

static const char* _simp = "SIMP";
// The first argument of every option is one of these category strings; in the MiniSat-family
// option library options are grouped by it in the help listing, so options sharing a string print
// together.
static const char* _cat = "CORE";
static const char* _cr = "CORE -- RESTART";
static const char* _cred = "CORE -- REDUCE";
static const char* _cm = "CORE -- MINIMIZE";
static const char* _certified = "CORE -- CERTIFIED UNSAT";

// SimpSolver copies this and the other SIMP values into its own members when it is constructed, so
// changing an option later affects only solvers built afterwards.
BoolOption opt_use_asymm(_simp, "asymm", "Shrink clauses by asymmetric branching.", false);
BoolOption opt_use_rcheck(_simp, "rcheck", "Check if a clause is already implied. (costly)", false);
BoolOption opt_use_elim(_simp, "elim", "Perform variable elimination.", true);
IntOption opt_grow(_simp, "grow", "Allow a variable elimination step to grow by a number of clauses.", 0);
// eliminateVar gives up on a variable when one of its resolvents would be longer than this; with
// the default 20, a 21-literal resolvent keeps the variable. At -1 the length test is skipped.
IntOption opt_clause_lim(_simp, "cl-lim",
                         "Variables are not eliminated if it produces a resolvent with a length above this "
                         "limit. -1 means no limit",
                         20, IntRange(-1, INT32_MAX));
// backwardSubsumptionCheck skips any candidate clause whose size is at least this value, so with
// 1000 a clause of 1000 or more literals is never subsumed or strengthened; -1 turns the skip off.
IntOption opt_subsumption_lim(_simp, "sub-lim",
                              "Do not check if subsumption against a clause larger than this. -1 means no limit.",
                              1000, IntRange(-1, INT32_MAX));
// Both bounds are exclusive, so 0 itself is rejected. The value is passed to checkGarbage after
// each variable of the elimination loop.
DoubleOption opt_simp_garbage_frac(_simp, "simp-gc-frac",
                                   "The fraction of wasted memory allowed before a garbage collection is "
                                   "triggered during simplification.",
                                   0.5, DoubleRange(0, false, HUGE_VAL, false));

// The default comes from the build macro: off in the Glucose namespace, on in Glucose30i, from the
// same source line.
BoolOption opt_incremental(_cat, "incremental", "Use incremental SAT solving", GLUCOSE_INCREMENTAL_BUILD != 0);
// K and R have exclusive ranges at both ends, so neither 0 nor 1 is accepted for K, and neither 1
// nor 5 for R.
DoubleOption opt_K(_cr, "K", "The constant used to force restart", 0.8, DoubleRange(0, false, 1, false));
DoubleOption opt_R(_cr, "R", "The constant used to block restart", 1.4, DoubleRange(1, false, 5, false));
// Queue sizes below 10 fail the range check.
IntOption opt_size_lbd_queue(_cr, "szLBDQueue", "The size of moving average for LBD (restarts)", 50,
                             IntRange(10, INT32_MAX));
IntOption opt_size_trail_queue(_cr, "szTrailQueue", "The size of moving average for trail (block restarts)",
                               5000, IntRange(10, INT32_MAX));
IntOption opt_first_reduce_db(_cred, "firstReduceDB", "The number of conflicts before the first reduce DB", 2000,
                              IntRange(0, INT32_MAX));
IntOption opt_inc_reduce_db(_cred, "incReduceDB", "Increment for reduce DB", 300, IntRange(0, INT32_MAX));
IntOption opt_spec_inc_reduce_db(_cred, "specialIncReduceDB", "Special increment for reduce DB", 1000,
                                 IntRange(0, INT32_MAX));
IntOption opt_lb_lbd_frozen_clause(_cred, "minLBDFrozenClause",
                                   "Protect clauses if their LBD decrease and is lower than (for one turn)", 30,
                                   IntRange(0, INT32_MAX));
IntOption opt_lb_size_minimzing_clause(_cm, "minSizeMinimizingClause", "The min size required to minimize clause",
                                       30, IntRange(3, INT32_MAX));
IntOption opt_lb_lbd_minimzing_clause(_cm, "minLBDMinimizingClause", "The min LBD required to minimize clause", 6,
                                      IntRange(3, INT32_MAX));
DoubleOption opt_var_decay(_cat, "var-decay", "The variable activity decay factor", 0.8,
                           DoubleRange(0, false, 1, false));
DoubleOption opt_clause_decay(_cat, "cla-decay", "The clause activity decay factor", 0.999,
                              DoubleRange(0, false, 1, false));
// Unlike the other double options, both ends of this range are inclusive, so 0 (the default, no
// random picks) and 1 are accepted.
DoubleOption opt_random_var_freq(_cat, "rnd-freq",
                                 "The frequency with which the decision heuristic tries to choose a random variable",
                                 0, DoubleRange(0, true, 1, true));
// The seed is held as a double and must be strictly positive.
DoubleOption opt_random_seed(_cat, "rnd-seed", "Used by the random variable selection", 91648253,
                             DoubleRange(0, false, HUGE_VAL, false));
IntOption opt_ccmin_mode(_cat, "ccmin-mode", "Controls conflict clause minimization (0=none, 1=basic, 2=deep)", 2,
                         IntRange(0, 2));
IntOption opt_phase_saving(_cat, "phase-saving", "Controls the level of phase saving (0=none, 1=limited, 2=full)",
                           2, IntRange(0, 2));
BoolOption opt_rnd_init_act(_cat, "rnd-init", "Randomize the initial activity", false);
DoubleOption opt_garbage_frac(_cat, "gc-frac",
                              "The fraction of wasted memory allowed before a garbage collection is triggered",
                              0.20, DoubleRange(0, false, HUGE_VAL, false));
BoolOption opt_certified(_certified, "certified", "Certified UNSAT using DRUP format", false);
// The default is the four-character text "NULL", not a null pointer.
StringOption opt_certified_file(_certified, "certified-output", "Certified UNSAT output file", "NULL");

//=================================================================================================
// Option library: text that is no number reads as 0, int values are narrowed
// to 32 bits before their range check.

#define TV_ENGINE_STRING_OPTION 1
// Both selector macros are defined only around the include and removed right after it, so they do
// not leak into later includes of this namespace.
#define TV_ENGINE_LENIENT_NUMBERS 2
#include "engines/minisat-family/options_impl.inc"
#undef TV_ENGINE_STRING_OPTION
#undef TV_ENGINE_LENIENT_NUMBERS

}  // namespace GLUCOSE_NS
