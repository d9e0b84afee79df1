#include "engines/glucose/core/build_ns.hh"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace GLUCOSE_NS {

//=================================================================================================
// The option objects. All of them live in this file so that their construction
// order (and therefore the order of the option list) is fixed.

static const char* _simp = "SIMP";
static const char* _cat = "CORE";
static const char* _cr = "CORE -- RESTART";
static const char* _cred = "CORE -- REDUCE";
static const char* _cm = "CORE -- MINIMIZE";
static const char* _certified = "CORE -- CERTIFIED UNSAT";

BoolOption opt_use_asymm(_simp, "asymm", "Shrink clauses by asymmetric branching.", false);
BoolOption opt_use_rcheck(_simp, "rcheck", "Check if a clause is already implied. (costly)", false);
BoolOption opt_use_elim(_simp, "elim", "Perform variable elimination.", true);
IntOption opt_grow(_simp, "grow", "Allow a variable elimination step to grow by a number of clauses.", 0);
IntOption opt_clause_lim(_simp, "cl-lim",
                         "Variables are not eliminated if it produces a resolvent with a length above this "
                         "limit. -1 means no limit",
                         20, IntRange(-1, INT32_MAX));
IntOption opt_subsumption_lim(_simp, "sub-lim",
                              "Do not check if subsumption against a clause larger than this. -1 means no limit.",
                              1000, IntRange(-1, INT32_MAX));
DoubleOption opt_simp_garbage_frac(_simp, "simp-gc-frac",
                                   "The fraction of wasted memory allowed before a garbage collection is "
                                   "triggered during simplification.",
                                   0.5, DoubleRange(0, false, HUGE_VAL, false));

BoolOption opt_incremental(_cat, "incremental", "Use incremental SAT solving", GLUCOSE_INCREMENTAL_BUILD != 0);
DoubleOption opt_K(_cr, "K", "The constant used to force restart", 0.8, DoubleRange(0, false, 1, false));
DoubleOption opt_R(_cr, "R", "The constant used to block restart", 1.4, DoubleRange(1, false, 5, false));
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
DoubleOption opt_random_var_freq(_cat, "rnd-freq",
                                 "The frequency with which the decision heuristic tries to choose a random variable",
                                 0, DoubleRange(0, true, 1, true));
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
StringOption opt_certified_file(_certified, "certified-output", "Certified UNSAT output file", "NULL");

//=================================================================================================
// Option library.

vec<Option*>& optionList() { return Option::getOptionList(); }

void setUsageHelp(const char* str) { Option::getUsageString() = str; }
void setHelpPrefixStr(const char* str) { Option::getHelpPrefixString() = str; }

void parseOptions(int& argc, char** argv, bool strict) {
    int i, j;
    for (i = j = 1; i < argc; i++) {
        const char* str = argv[i];
        size_t prefix_len = std::strlen(Option::getHelpPrefixString());
        if (std::strncmp(str, "--", 2) == 0 &&
            std::strncmp(str + 2, Option::getHelpPrefixString(), prefix_len) == 0 &&
            std::strncmp(str + 2 + prefix_len, "help", 4) == 0) {
            const char* rest = str + 2 + prefix_len + 4;
            if (*rest == '\0')
                printUsageAndExit(argc, argv, false);
            else if (std::strncmp(rest, "-verb", 5) == 0)
                printUsageAndExit(argc, argv, true);
            // any other "--help..." argument is dropped
        } else {
            bool parsed_ok = false;
            vec<Option*>& options = Option::getOptionList();
            for (int k = 0; !parsed_ok && k < options.size(); k++) parsed_ok = options[k]->parse(argv[i]);
            if (!parsed_ok) {
                if (strict && argv[i][0] == '-') {
                    std::fprintf(stderr, "ERROR! Unknown flag \"%s\". Use '--%shelp' for help.\n", argv[i] + 1,
                                 Option::getHelpPrefixString());
                    std::exit(1);
                } else
                    argv[j++] = argv[i];
            }
        }
    }
    argc -= (i - j);
}

void printUsageAndExit(int argc, char** argv, bool verbose) {
    const char* usage = Option::getUsageString();
    if (usage != nullptr) std::fprintf(stderr, usage, argv[0]);

    vec<Option*>& options = Option::getOptionList();
    sort(options, Option::OptionLt());

    const char* prev_cat = nullptr;
    const char* prev_type = nullptr;
    for (int i = 0; i < options.size(); i++) {
        const char* cat = options[i]->category;
        const char* type = options[i]->type_name;
        if (prev_cat == nullptr || std::strcmp(cat, prev_cat) != 0)
            std::fprintf(stderr, "\n%s OPTIONS:\n\n", cat);
        else if (std::strcmp(type, prev_type) != 0)
            std::fprintf(stderr, "\n");
        options[i]->help(verbose);
        prev_cat = cat;
        prev_type = type;
    }

    std::fprintf(stderr, "\nHELP OPTIONS:\n\n");
    std::fprintf(stderr, "  --%shelp        Print help message.\n", Option::getHelpPrefixString());
    std::fprintf(stderr, "  --%shelp-verb   Print verbose help message.\n", Option::getHelpPrefixString());
    std::fprintf(stderr, "\n");
    std::exit(0);
}

}  // namespace GLUCOSE_NS
