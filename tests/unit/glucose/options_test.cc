// Engine option objects: defaults per namespace, argument parsing and help.
#include <cstring>
#include <string>

#include "engine_traits.hh"

namespace {

// Offers one argument to the Glucose option parser.
void parse_one(const char* arg, bool strict) {
    // Copies the argument so argv can hold a writable char*; argv ends with a null pointer after
    // its argc entries.
    std::string a1(arg);
    char a0[] = "prog";
    char* argv[] = {a0, a1.data(), nullptr};
    int argc = 2;
    // With strict set, an unknown flag ends the process, which the death test below relies on.
    Glucose::parseOptions(argc, argv, strict);
}

// Option objects are globals per namespace, listed in registration order; both lists have 28
// entries, and the namespaces differ here only in the incremental default.
TEST(GlucoseOptions, DefaultsAndIncrementalModePerNamespace) {
    EXPECT_FALSE((bool)Glucose::opt_incremental);
    EXPECT_TRUE((bool)Glucose30i::opt_incremental);
    EXPECT_EQ(Glucose::optionList().size(), 28);
    EXPECT_EQ(Glucose30i::optionList().size(), 28);
    EXPECT_STREQ(Glucose::optionList()[0]->optionName(), "asymm");
    EXPECT_STREQ(Glucose::optionList()[7]->optionName(), "incremental");
    EXPECT_STREQ(Glucose::optionList()[27]->optionName(), "certified-output");

    // Default-constructed solvers take these field values from the option defaults; the seed
    // 91648253 is what the help text prints as 9.16483e+07.
    Glucose::Solver plain;
    Glucose30i::Solver incr;
    EXPECT_FALSE(plain.isIncremental());
    EXPECT_TRUE(incr.isIncremental());
    EXPECT_DOUBLE_EQ(plain.K, 0.8);
    EXPECT_DOUBLE_EQ(plain.R, 1.4);
    EXPECT_EQ(plain.lbdQueue.maxSize(), 50);
    EXPECT_EQ(plain.trailQueue.maxSize(), 5000);
    EXPECT_EQ(plain.nbclausesbeforereduce, 2000);
    EXPECT_EQ(plain.incReduceDB, 300);
    EXPECT_EQ(plain.specialIncReduceDB, 1000);
    EXPECT_EQ(plain.lbLBDFrozenClause, 30u);
    EXPECT_EQ(plain.lbSizeMinimizingClause, 30);
    EXPECT_EQ(plain.lbLBDMinimizingClause, 6u);
    EXPECT_DOUBLE_EQ(plain.var_decay, 0.8);
    EXPECT_DOUBLE_EQ(plain.clause_decay, 0.999);
    EXPECT_DOUBLE_EQ(plain.random_seed, 91648253);
    EXPECT_EQ(plain.ccmin_mode, 2);
    EXPECT_EQ(plain.phase_saving, 2);
    EXPECT_DOUBLE_EQ(plain.garbage_frac, 0.2);
    EXPECT_FALSE(plain.certifiedUNSAT);
    EXPECT_STREQ((const char*)Glucose::opt_certified_file, "NULL");
}

// parse reports whether an argument names the option. Booleans accept -name and -no-name but not
// -noname or -name=1; numbers accept a value with trailing junk or an empty value.
TEST(GlucoseOptions, ParsingMatchesOnlyExactForms) {
    using namespace Glucose;
    struct Case {
        Option* opt;
        const char* arg;
        bool matches;
    };
    const Case cases[] = {
        {&opt_K, "-K=0.5", true},         {&opt_random_var_freq, "-rnd-freq=1", true},
        {&opt_grow, "-grow=12abc", true}, {&opt_grow, "-grow=", true},
        {&opt_grow, "-grow", false},      {&opt_grow, "-growth=3", false},
        {&opt_use_elim, "-no-elim", true}, {&opt_use_elim, "-elim", true},
        {&opt_use_elim, "-noelim", false}, {&opt_use_elim, "-elim=1", false},
        {&opt_certified_file, "-certified-output=proof.txt", true},
    };
    // Runs in array order, so for options listed twice the later argument sets the value checked
    // below.
    for (const Case& c : cases) EXPECT_EQ(c.opt->parse(c.arg), c.matches) << c.arg;
    // Values after the cases above (the last matching argument of each option wins).
    EXPECT_DOUBLE_EQ((double)opt_K, 0.5);
    EXPECT_DOUBLE_EQ((double)opt_random_var_freq, 1.0);
    // 0 rather than 12 because "-grow=" was parsed after "-grow=12abc"; re-parsing the latter
    // reads the digits before "abc".
    EXPECT_EQ((int)opt_grow, 0);
    EXPECT_TRUE(opt_grow.parse("-grow=12abc"));
    EXPECT_EQ((int)opt_grow, 12);
    // True because "-elim" was parsed after "-no-elim".
    EXPECT_TRUE((bool)opt_use_elim);
    EXPECT_TRUE(opt_use_elim.parse("-no-elim"));
    EXPECT_FALSE((bool)opt_use_elim);
    EXPECT_STREQ((const char*)opt_certified_file, "proof.txt");

    // Restore the defaults the engines read.
    opt_K = 0.8;
    // These globals are shared by every test in the process and by every solver constructed later,
    // so values changed above must be put back.
    opt_random_var_freq = 0;
    opt_grow = 0;
    opt_use_elim = true;
    opt_certified_file = "NULL";
}

// Non-strict parsing takes out the engine arguments and closes the gap, keeping the others in
// order. argc drops from 5 to 3, and "--helpme" is removed along with "-szLBDQueue=60".
TEST(GlucoseOptions, ParseOptionsConsumesEngineArgumentsOnly) {
    char a0[] = "prog", a1[] = "-szLBDQueue=60", a2[] = "input.cnf", a3[] = "--helpme", a4[] = "-x";
    char* argv[] = {a0, a1, a2, a3, a4, nullptr};
    int argc = 5;
    Glucose30i::parseOptions(argc, argv, false);
    ASSERT_EQ(argc, 3);
    EXPECT_STREQ(argv[1], "input.cnf");
    EXPECT_STREQ(argv[2], "-x");
    EXPECT_EQ((int)Glucose30i::opt_size_lbd_queue, 60);
    EXPECT_EQ((int)Glucose::opt_size_lbd_queue, 50);  // the namespaces share nothing
    // Restores the global changed above for later tests.
    Glucose30i::opt_size_lbd_queue = 50;
}

TEST(GlucoseOptionsDeathTest, OutOfRangeAndUnknownArgumentsEndTheProcess) {
    // An out-of-range value prints an error and exits with code 1. In the help format, parentheses
    // mark an open bound and brackets a closed one.
    EXPECT_EXIT(Glucose::opt_K.parse("-K=1"), ::testing::ExitedWithCode(1),
                "ERROR! value <1> is too large for option \"K\"\\.");
    EXPECT_EXIT(Glucose::opt_clause_lim.parse("-cl-lim=-2"), ::testing::ExitedWithCode(1),
                "ERROR! value <-2> is too small for option \"cl-lim\"\\.");
    EXPECT_EXIT(Glucose::opt_R.parse("-R=1"), ::testing::ExitedWithCode(1), "too small for option \"R\"");
    // Only strict parsing treats an unknown flag as an error.
    EXPECT_EXIT(parse_one("-bogus", true), ::testing::ExitedWithCode(1), "ERROR! Unknown flag \"bogus\"\\. Use '--help' for help\\.");
}

TEST(GlucoseOptionsDeathTest, HelpListsCategoriesAndTypesInOrder) {
    // Help exits with code 0. Within a category the booleans come first, then doubles, ints and
    // strings; ".*" skips the categories not spelt out here.
    EXPECT_EXIT(parse_one("--help", false), ::testing::ExitedWithCode(0),
        // The engine sort is not stable: equal keys come out in its own order.
        "^\nCORE OPTIONS:\n\n"
        "  -rnd-init, -no-rnd-init                 \\(default: off\\)\n"
        "  -incremental, -no-incremental           \\(default: off\\)\n"
        "\n  -gc-frac      = <double> \\(   0 \\.\\.  inf\\) \\(default: 0\\.2\\)\n"
        "  -rnd-seed     = <double> \\(   0 \\.\\.  inf\\) \\(default: 9\\.16483e\\+07\\)\n"
        "  -rnd-freq     = <double> \\[   0 \\.\\.    1\\] \\(default: 0\\)\n"
        "  -cla-decay    = <double> \\(   0 \\.\\.    1\\) \\(default: 0\\.999\\)\n"
        "  -var-decay    = <double> \\(   0 \\.\\.    1\\) \\(default: 0\\.8\\)\n"
        "\n  -phase-saving = <int32>  \\[   0 \\.\\.    2\\] \\(default: 2\\)\n"
        "  -ccmin-mode   = <int32>  \\[   0 \\.\\.    2\\] \\(default: 2\\)\n"
        "\nCORE -- CERTIFIED UNSAT OPTIONS:\n\n"
        "  -certified, -no-certified               \\(default: off\\)\n"
        "\n  -certified-output = <string>\n"
        ".*\nCORE -- MINIMIZE OPTIONS:\n"
        ".*\nCORE -- REDUCE OPTIONS:\n"
        ".*\nCORE -- RESTART OPTIONS:\n"
        ".*\nSIMP OPTIONS:\n"
        ".*  -grow         = <int32>  \\[imin \\.\\. imax\\] \\(default: 0\\)\n"
        ".*  -cl-lim       = <int32>  \\[  -1 \\.\\. imax\\] \\(default: 20\\)\n"
        ".*\nHELP OPTIONS:\n\n  --help        Print help message\\.\n"
        "  --help-verb   Print verbose help message\\.\n\n$");
}

}  // namespace
