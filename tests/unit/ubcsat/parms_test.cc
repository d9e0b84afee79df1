// Algorithm registry, parameter groups and the command line, parameter files,
// dynamic values, the set-up, the global switches, the fatal parameter
// messages and the run loop of the command-line entry.
#include <malloc.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

#if defined(__SANITIZE_ADDRESS__)
// Bytes the sanitizer's allocator holds for the program.
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// A no-op procedure for triggers that only need to exist so they can be named and activated.
void Nothing() {}

// Targets written by the test algorithm's parameters and by the report "out" parameters.
uint32_t iTestWp;
uint32_t iTestTabu;
int32_t iTestSigned;
uint32_t iReportSteps;
double fReportLimit;
bool bReportFlag;

// The set-up of the command-line entry with the data triggers, stand-ins for
// the report triggers that the global switches name, an unweighted algorithm
// "testalg" with its own probability and integer switches, and a report
// "out" with parameters.
void SetupWithTestAlgorithm() {
    // Set before SetupUBCSAT, so the -seed default printed in DefaultsLabelsAndOrder is 1234.
    iSeed = 1234;
    SetupUBCSAT();
    AddDataTriggers();
    // Created so that switches whose trigger lists name these entries find them when activated.
    for (const char* name : {"SolveMode", "SetupCSV"}) CreateTrigger(name, StageSetup, Nothing, "", "");
    // The last two strings are the algorithm's default columns and stats. "found,steps" becomes
    // the default columns of report "out".
    typeALGORITHM* alg = CreateAlgorithm("testalg", "", false, "Test", "", "", "", "found,steps", "percentsolve");
    // The defaults 0.5, 10 and -3 are what PrintAlgParmSettings shows for this list.
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]", "", "", iTestWp, 0.5);
    AddParmUInt(&alg->parmList, "-tabu", "tabu tenure [default %s]", "", "", iTestTabu, 10);
    AddParmSInt(&alg->parmList, "-sint", "signed value", "", "", iTestSigned, -3);
    AddParameters();
    pRepOut = CreateReport("out", "Output", "", "stdout", "");
    // Report parameters fill the positional slots after the output file, in this order: columns,
    // steps, limit, flag.
    AddReportParmString(pRepOut, "columns", "default");
    AddReportParmUInt(pRepOut, "steps", &iReportSteps, 1);
    AddReportParmFloat(pRepOut, "limit", &fReportLimit, 0.5);
    AddReportParmBool(pRepOut, "flag", &bReportFlag, false);
}

// Parses the arguments as the command-line entry does; the argument strings
// live until the next call.
void Parse(const std::vector<std::string>& args) {
    // Static storage keeps the argument strings alive after return, since the parsed results keep
    // pointers into them, as the aTotalParms checks show. argv starts with a program name and ends
    // with null.
    static std::vector<std::string> store;
    static std::vector<char*> argv;
    store.assign(1, "ubcsat");
    store.insert(store.end(), args.begin(), args.end());
    argv.clear();
    for (std::string& s : store) argv.push_back(s.data());
    argv.push_back(nullptr);
    ParseAllParameters(int(store.size()), argv.data());
}

// Builds a regex for the end of the fatal banner for the given parameter, with its brackets
// escaped and the match anchored at the end.
std::string BadParm(const std::string& text) {
    return "\nFATAL ERROR ENCOUNTERED: \n   Parameter \\[" + text + "\\] is unrecognized or invalid\n\n$";
}

// Lookup needs an exact, case-sensitive name, the same variant and the same weighted flag. A
// prefix, an empty name or a different flag finds nothing.
TEST(UbcsatAlgorithmsDeathTest, RegistryFindsByNameVariantAndWeight) {
    SetupUBCSAT();
    typeALGORITHM* plain = CreateAlgorithm("walk", "", false, "d", "r", "Pick", "Data", "out", "stats");
    typeALGORITHM* variant = CreateAlgorithm("walk", "tabu", false, "", "", "", "", "", "");
    typeALGORITHM* weighted = CreateAlgorithm("walk", "", true, "", "", "", "", "", "");
    struct Case {
        const char* name;
        const char* variant;
        bool weighted;
        typeALGORITHM* found;
    } cases[] = {{"walk", "", false, plain},    {"walk", "tabu", false, variant}, {"walk", "", true, weighted},
                 {"walk", "tabu", true, nullptr}, {"Walk", "", false, nullptr},  {"", "", false, nullptr},
                 {"wal", "", false, nullptr}};
    for (const Case& c : cases) EXPECT_EQ(FindAlgorithm(c.name, c.variant, c.weighted), c.found) << c.name;
    EXPECT_STREQ(plain->sHeuristicTriggers, "Pick");
    EXPECT_STREQ(plain->sDefaultStats, "stats");
    EXPECT_EQ(plain->parmList.iNumParms, 0u);
    // GetAlgorithm uses sAlgName and sVarName, and returns null while no name is set.
    EXPECT_EQ(GetAlgorithm(), nullptr);  // no -alg given
    SetString(&sAlgName, "walk");
    SetString(&sVarName, "tabu");
    EXPECT_EQ(GetAlgorithm(), variant);

    while (iNumAlg < MAXNUMALG - 1) CreateAlgorithm("x", "", false, "", "", "", "", "", "");
    EXPECT_EXIT(CreateAlgorithm("x", "", false, "", "", "", "", "", ""), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXNUMALG \\[128\\]\n$");
}

TEST(UbcsatAlgorithmsDeathTest, CopiedParametersAndInheritedDataTriggers) {
    SetupUBCSAT();
    CreateTrigger("A", StageCreateData, Nothing, "", "");
    CreateTrigger("B", StageCreateStateInfo, Nothing, "", "");
    uint32_t wp = 0;
    typeALGORITHM* base = CreateAlgorithm("base", "", false, "", "", "", "A,B", "", "");
    AddParmProbability(&base->parmList, "-wp", "wp", "", "", wp, 0.25);
    typeALGORITHM* derived = CreateAlgorithm("base", "nonull", false, "", "", "", "", "", "");
    // The copied entry points at the same variable wp and keeps the 0.25 default.
    CopyParameters(derived, "base", "", false);
    InheritDataTriggers(derived, "base", "", false);
    ASSERT_EQ(derived->parmList.iNumParms, 1u);
    EXPECT_STREQ(derived->parmList.aParms[0].sSwitch, "-wp");
    EXPECT_EQ(derived->parmList.aParms[0].pParmValue, &wp);
    EXPECT_EQ(derived->parmList.aParms[0].defDefault.iProb, FloatToProb(0.25));
    // Appending to an empty list leaves a leading comma, which trigger activation skips.
    EXPECT_STREQ(derived->sDataTriggers, ",A,B");
    pActiveAlgorithm = derived;
    ActivateAlgorithmTriggers();  // the leading comma is skipped
    EXPECT_EQ(aNumActiveProcedures[StageCreateData], 1u);
    EXPECT_EQ(aNumActiveProcedures[StageCreateStateInfo], 1u);

    EXPECT_EXIT(CopyParameters(derived, "nothere", "", false), ::testing::ExitedWithCode(1),
                "^Unexpected Error: Can't find algorithm nothere\n$");
    // base was created unweighted, so asking for its weighted form fails like a missing name.
    EXPECT_EXIT(InheritDataTriggers(derived, "base", "", true), ::testing::ExitedWithCode(1),
                "^Unexpected Error: Can't find algorithm base\n$");
    EXPECT_EXIT(InheritDataTriggers(derived, "", "", false), ::testing::ExitedWithCode(1),
                "^Unexpected Error: Can't find algorithm \n$");

    // The joined list must stay within 1023 characters.
    std::string own(1019, 'x');  // with ",A,B" exactly 1023
    SetString(&derived->sDataTriggers, own.c_str());
    InheritDataTriggers(derived, "base", "", false);
    EXPECT_EQ(strlen(derived->sDataTriggers), 1023u);
    EXPECT_EXIT(InheritDataTriggers(derived, "base", "", false), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXITEMLISTSTRINGLENGTH \\[1024\\] \n$");
}

// A word matches only a whole element of the list: "-rep" does not match "-report", and "-b" does
// not match inside "x-b". "-b" is found after "|" in "-a|-b".
TEST(UbcsatParameters, MatchParameterTakesWholeElementsOnly) {
    struct Case {
        const char* list;
        const char* word;
        bool match;
    } cases[] = {
        {"-report,-r", "-r", true},   {"-rclean", "-r", false},      {"-report,-r", "-report", true},
        {"-report,-r", "-rep", false}, {"-a|-b", "-b", true},         {"-ab,-b", "-b", true},
        {"x-b,-c", "-b", false},       {"-help,--help,-h", "-h", true}, {"-help,--help,-h", "help", false},
        {"-r", "", false},
    };
    for (const Case& c : cases) EXPECT_EQ(MatchParameter(c.list, c.word), c.match) << c.list << " " << c.word;
    SetupWithTestAlgorithm();
    // "-q" finds entry 10 and "x,-report,-r" finds entry 5, the report switch, while the single
    // alias "-report" finds nothing.
    EXPECT_EQ(FindParm(&parmIO, "-q"), &parmIO.aParms[10]);
    EXPECT_EQ(FindParm(&parmIO, "x,-report,-r"), &parmIO.aParms[5]);
    EXPECT_EQ(FindParm(&parmIO, "-report"), nullptr);
}

TEST(UbcsatParameters, ValuesByKind) {
    struct Case {
        std::vector<std::string> args;
        std::function<void()> check;
    };
    const std::vector<Case> cases = {
        {{"-cutoff", "max", "-runs", "max", "-seed", "max"},
         [] {
             EXPECT_EQ(iCutoff, UINT64_MAX);
             EXPECT_EQ(iNumRuns, UINT32_MAX);
             EXPECT_EQ(iSeed, UINT32_MAX);
         }},
        {{"-sint", "max", "-noimprove", "max"},
         [] {
             EXPECT_EQ(iTestSigned, INT32_MAX);
             EXPECT_EQ(iNoImprove, UINT64_MAX);
         }},
        {{"-sint", "-12", "-cutoff", "18446744073709551615", "-runs", "4294967295"},
         [] {
             EXPECT_EQ(iTestSigned, -12);
             EXPECT_EQ(iCutoff, UINT64_MAX);
             EXPECT_EQ(iNumRuns, UINT32_MAX);
         }},
        {{"-wp", "70", "100"}, [] { EXPECT_EQ(iTestWp, FloatToProb(0.7)); }},
        {{"-wp", "0.05", "-prestart", "1", "3"},
         [] {
             // A decimal probability is read as a float first, so 0.05 becomes the float nearest
             // to 0.05 before conversion.
             EXPECT_EQ(iTestWp, FloatToProb(double(0.05f)));
             EXPECT_EQ(iProbRestart, FloatToProb(1.0 / 3.0));
         }},
        {{"-rclean", "0", "-recho", "7", "-q"},
         [] {
             EXPECT_FALSE(bReportClean);
             EXPECT_TRUE(bReportEcho);
             EXPECT_TRUE(bReportQuiet);
         }},
        {{"-timeout", "2.5", "-gtimeout", "1e2"},
         [] {
             EXPECT_EQ(fTimeOut, 2.5);
             EXPECT_EQ(fGlobalTimeOut, 100.0);
         }},
        {{"-runs", "3", "-runs", "9", "-inst", "a.cnf", "-i", "b.cnf"},
         [] {
             EXPECT_EQ(iNumRuns, 9u);
             EXPECT_STREQ(sFilenameIn, "b.cnf");
         }},
        {{"-r", "out", "result.txt", "found,best", "50", "0.25", "1", "-runs", "2"},
         [] {
             EXPECT_TRUE(pRepOut->bRequested);
             EXPECT_STREQ(pRepOut->sOutputFile, "result.txt");
             EXPECT_STREQ(static_cast<char*>(pRepOut->aParameters[0]), "found,best");
             EXPECT_EQ(iReportSteps, 50u);
             EXPECT_EQ(fReportLimit, 0.25);
             EXPECT_TRUE(bReportFlag);
             EXPECT_EQ(iNumRuns, 2u);
         }},
        {{"-r", "out", "-runs", "4"},
         [] {
             EXPECT_TRUE(pRepOut->bRequested);
             EXPECT_STREQ(pRepOut->sOutputFile, "stdout");
             EXPECT_STREQ(static_cast<char*>(pRepOut->aParameters[0]), "found,steps");  // algorithm default
             EXPECT_EQ(iNumRuns, 4u);
         }},
    };
    for (const Case& c : cases) {
        SetupWithTestAlgorithm();
        std::vector<std::string> args = {"-alg", "testalg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Parse(args);
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        c.check();
        // -tabu is never given, and the setup before each case restores its default of 10.
        EXPECT_EQ(iTestTabu, 10u);  // unspecified: the default
    }
}

TEST(UbcsatParameters, FlagConsumesOnlyANumber) {
    SetupWithTestAlgorithm();
    // A weighted variant of testalg must exist for -w to find an algorithm.
    CreateAlgorithm("testalg", "", true, "", "", "", "", "", "");
    // "-alg" is not a number, so -w takes no value here and is set.
    Parse({"-w", "-alg", "testalg"});
    EXPECT_TRUE(bWeighted);
    EXPECT_TRUE(pActiveAlgorithm->bWeighted);
    SetupWithTestAlgorithm();
    CreateAlgorithm("testalg", "", true, "", "", "", "", "", "");
    // The last -w wins, so the unweighted testalg is chosen.
    Parse({"-alg", "testalg", "-w", "1", "-w", "0"});
    EXPECT_FALSE(bWeighted);
    EXPECT_FALSE(pActiveAlgorithm->bWeighted);
}

TEST(UbcsatParameters, DynamicValuesResolveWhenTheInstanceIsKnown) {
    SetupWithTestAlgorithm();
    // A value ending in "n" is stored as a factor and counted as a dynamic parameter; the target
    // holds 0 until the instance size is known. -drestart is set twice, first as 2n and then as
    // the plain 7.
    Parse({"-alg", "testalg", "-noimprove", "1000n", "-tabu", "0.5n", "-timeout", "n", "-drestart", "2n",
           "-drestart", "7", "-r", "out", "stdout", "x", "3n"});
    EXPECT_EQ(iNoImprove, 0u);
    EXPECT_EQ(iTestTabu, 0u);
    EXPECT_EQ(iStagnateRestart, 7u);
    EXPECT_EQ(iNumDynamicParms, 5u);
    EXPECT_EQ(aNumActiveProcedures[StageInstanceReady], 1u);
    iNumVars = 51;
    // Each factor is multiplied by iNumVars = 51. 1000n gives 51000, 0.5n gives 25.5 stored as 25,
    // n gives 51.0 and 3n gives 153.
    RunProcedures(StageInstanceReady);
    EXPECT_EQ(iNoImprove, 51000u);
    EXPECT_EQ(iTestTabu, 25u);  // truncated toward zero
    EXPECT_EQ(fTimeOut, 51.0);
    EXPECT_EQ(iStagnateRestart, 7u);  // the later plain value wins
    EXPECT_EQ(iReportSteps, 153u);
}

TEST(UbcsatParametersDeathTest, DynamicLimitAndStrings) {
    SetupWithTestAlgorithm();
    uint64_t v[16];
    // Fifteen entries fit after setup, and the sixteenth ends the process.
    for (int k = 0; k < 15; k++) AddDynamicParm(&v[k], CDataUBigInt, &iNumVars, 1.0);
    EXPECT_EXIT(AddDynamicParm(&v[15], CDataUBigInt, &iNumVars, 1.0), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXDYNAMICPARMS \\[16\\] \n$");
    SetupWithTestAlgorithm();
    char* s = nullptr;
    // A string target is accepted when added, but is fatal when activation resolves it.
    AddDynamicParm(&s, CDataString, &iNumVars, 1.0);
    EXPECT_EXIT(ActivateDynamicParms(), ::testing::ExitedWithCode(1),
                "^Unexpected Error: String Dynamic Parameter\n$");
}

TEST(UbcsatParametersDeathTest, RejectedValues) {
    struct Case {
        std::vector<std::string> args;
        std::string rejected;
        // The expected pattern is these messages, then the six-line banner and the fatal message
        // naming the rejected word.
        std::string before;  // messages ahead of the banner
    };
    const std::string prob_warning =
        "\nWARNING: UBCSAT parameter behaviour has changed for probabilities:\n   enter a value between 0..1 or a "
        "numerator and denominator \\(eg: 70 100\\)\n\nERROR: BAD PROBABILITY: \\(probability can't be above "
        "1\\)\n\n";
    // Integers refuse non-digits, signs, spaces, empty text, hex, fractions and values past the
    // target's width. Floats refuse words, 1e99 and nan, and a dynamic value needs a number before
    // "n".
    const std::vector<Case> cases = {
        {{"-cutoff", "abc"}, "-cutoff", ""},
        {{"-cutoff", "12x"}, "-cutoff", ""},
        {{"-cutoff", "-5"}, "-cutoff", ""},
        {{"-cutoff", "18446744073709551616"}, "-cutoff", ""},
        {{"-runs", "4294967296"}, "-runs", ""},
        {{"-runs", "-1"}, "-runs", ""},
        {{"-runs", " 5"}, "-runs", ""},
        {{"-runs", ""}, "-runs", ""},
        {{"-seed", "1.5"}, "-seed", ""},
        {{"-seed", "0x10"}, "-seed", ""},
        {{"-timeout", "fast"}, "-timeout", ""},
        {{"-timeout", "1e99"}, "-timeout", ""},
        {{"-timeout", "nan"}, "-timeout", ""},
        {{"-timeout", "xn"}, "-timeout", ""},
        {{"-runs", "-2n"}, "-runs", ""},
        {{"-sint", "2147483648"}, "-sint", ""},
        {{"-runs"}, "-runs", ""},
        {{"-wp", "70"}, "-wp", prob_warning},
        {{"-wp", "1", "0"}, "-wp", "\n\nERROR: BAD PROBABILITY: Divide by zero \\(2nd parameter can't be 0\\)\n\n"},
        {{"-wp", "3", "2"},
         "-wp",
         "\n\nERROR: BAD PROBABILITY: Probability above 1 \\(numerator > denominator\\)\n\n"},
        {{"-wp", "-0.5"}, "-wp", ""},
        {{"-wp", "half"}, "-wp", ""},
        {{"-r", "nosuchreport"}, "-r", ""},
        {{"-r", "out", "stdout", "x", "many"}, "many", ""},
        {{"-r", "out", "stdout", "x", "1", "0.5", "2", "extra"}, "extra", ""},
        {{"bogus1", "-runs", "3", "bogus2"}, "bogus1", ""},
        {{"-q", "0x"}, "0x", ""},
    };
    for (const Case& c : cases) {
        SetupWithTestAlgorithm();
        std::vector<std::string> args = {"-alg", "testalg"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EXIT(Parse(args), ::testing::ExitedWithCode(1),
                    "^" + c.before + "# \n(# .*\n){5}# \n" + BadParm(c.rejected))
            << c.args[0] << " " << (c.args.size() > 1 ? c.args[1] : "");
    }
}

TEST(UbcsatParametersDeathTest, AlgorithmSelectionMessages) {
    SetupWithTestAlgorithm();
    // No weighted testalg exists in this setup, so -w leaves no matching algorithm.
    EXPECT_EXIT(Parse({"-alg", "testalg", "-w"}), ::testing::ExitedWithCode(1),
                "\nFATAL ERROR ENCOUNTERED: \n   Invalid algorithm specified\n   ubcsat -ha for a list of valid "
                "algorithms\n$");
    EXPECT_EXIT(Parse({"-alg", "testalg", "-v", "other"}), ::testing::ExitedWithCode(1),
                "   Invalid algorithm specified\n");
    // Without -alg, the full banner is printed and then the missing-algorithm message.
    EXPECT_EXIT(Parse({"-runs", "2"}), ::testing::ExitedWithCode(1),
                "^# \n# UBCSAT version 1.2-b17 BETA -- avoid using for published results\n# \n# .*\n# \n# "
                "ubcsat -h for help\n# \n\nFATAL ERROR ENCOUNTERED: \n   UBCSAT requires you to specify an "
                "algorithm with -alg\n   ubcsat -ha for a list of valid algorithms\n$");
}

TEST(UbcsatParametersDeathTest, CleanAndEchoedFatalMessages) {
    SetupWithTestAlgorithm();
    // -rclean drops the banner.
    EXPECT_EXIT(Parse({"-alg", "testalg", "-rclean", "bogus"}), ::testing::ExitedWithCode(1), "^" + BadParm("bogus"));
    // -rcomment replaces "#" as the banner prefix and is printed literally, without being used as
    // a format.
    EXPECT_EXIT(Parse({"-alg", "testalg", "-rcomment", "c%s", "bogus"}), ::testing::ExitedWithCode(1),
                "^c%s \n(c%s .*\n){5}c%s \n" + BadParm("bogus"));
    std::string out = TempPath("echo_out");
    // -recho also writes the banner and message to stdout, which is redirected to a file and
    // checked after the child exits.
    EXPECT_EXIT(
        {
            StdoutToFile(out);
            Parse({"-alg", "testalg", "-recho", "bogus"});
        },
        ::testing::ExitedWithCode(1), "^# \n(# .*\n){5}# \n" + BadParm("bogus"));
    std::string echoed = ReadFile(out);
    EXPECT_NE(echoed.find("# ubcsat -h for help\n# \n\nFATAL ERROR ENCOUNTERED: \n   Parameter [bogus] is "
                          "unrecognized or invalid\n\n"),
              std::string::npos)
        << echoed;
    remove(out.c_str());
}

TEST(UbcsatParameterFilesDeathTest, FilesFirstThenTheCommandLine) {
    std::string file = TempPath("params");
    // Comment lines and blank lines are skipped, runs of spaces separate words, and "\r\n" endings
    // are removed.
    WriteFile(file,
              "# a comment line\n\n-alg testalg -runs 5 -cutoff 10\n-timeout  2\n  -noimprove 9  \r\n-inst x.cnf\r\n");
    SetupWithTestAlgorithm();
    // The file's words come before the command line, so "-runs 7" overrides the file's 5.
    Parse({"-fp", file, "-runs", "7"});
    EXPECT_EQ(iNumRuns, 7u);
    EXPECT_EQ(iCutoff, 10u);
    EXPECT_EQ(fTimeOut, 2.0);
    EXPECT_EQ(iNoImprove, 9u);
    EXPECT_STREQ(sFilenameParms, file.c_str());
    // The arguments of the files come first, those of the command line after.
    ASSERT_EQ(iNumTotalParms, 16u);
    EXPECT_STREQ(aTotalParms[0], "-alg");
    EXPECT_STREQ(aTotalParms[8], "-noimprove");
    EXPECT_STREQ(aTotalParms[9], "9");
    EXPECT_STREQ(aTotalParms[11], "x.cnf");  // the last word of a line loses its line end
    EXPECT_STREQ(aTotalParms[12], "-fp");
    EXPECT_STREQ(aTotalParms[15], "7");
    EXPECT_STREQ(sFilenameIn, "x.cnf");

    WriteFile(file, "-alg testalg\n-runs\t5\n");
    SetupWithTestAlgorithm();
    // A tab is not a separator, so "-runs\t5" is one unknown word.
    EXPECT_EXIT(Parse({"-param", file}), ::testing::ExitedWithCode(1), BadParm("-runs\t5"));

    // A line of MAXPARMLINELEN - 3 characters plus its newline fits, while MAXPARMLINELEN - 1 is
    // too long.
    WriteFile(file, std::string(MAXPARMLINELEN - 3, 'x') + "\n");  // fits the buffer
    SetupWithTestAlgorithm();
    EXPECT_EXIT(Parse({"-fp", file, "-alg", "testalg"}), ::testing::ExitedWithCode(1),
                BadParm(std::string(MAXPARMLINELEN - 3, 'x')));
    WriteFile(file, std::string(MAXPARMLINELEN - 1, 'x') + "\n");
    SetupWithTestAlgorithm();
    EXPECT_EXIT(Parse({"-fp", file}), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXPARMLINELEN \\[16384\\]\n$");

    std::string many;
    for (int k = 0; k < 123; k++) many += "-q ";
    // The process exits with 0 once parsing returns, showing that 127 words are accepted.
    WriteFile(file, many + "\n");  // 123 and the four of the command line: 127
    SetupWithTestAlgorithm();
    EXPECT_EXIT(
        {
            Parse({"-fp", file, "-alg", "testalg"});
            exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // One more "-q" makes 128 words, which ends the process.
    WriteFile(file, many + "-q\n");
    SetupWithTestAlgorithm();
    EXPECT_EXIT(Parse({"-fp", file, "-alg", "testalg"}), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXTOTALPARMS \\[128\\]\n$");
    remove(file.c_str());
}

TEST(UbcsatGlobalParameters, DefaultsLabelsAndOrder) {
    SetupWithTestAlgorithm();
    // The four global groups hold 48 parameters between them.
    EXPECT_EQ(parmAlg.iNumParms + parmHelp.iNumParms + parmUBCSAT.iNumParms + parmIO.iNumParms, 48u);
    SetDefaultParms(&parmAlg);
    SetDefaultParms(&parmHelp);
    SetDefaultParms(&parmUBCSAT);
    SetDefaultParms(&parmIO);
    ::testing::internal::CaptureStdout();
    PrintAlgParmSettings(pRepHelp, &parmAlg);
    PrintAlgParmSettings(pRepHelp, &parmUBCSAT);
    PrintAlgParmSettings(pRepHelp, &parmIO);
    std::string out = ::testing::internal::GetCapturedStdout();
    // Entries with several aliases print the whole switch list, and unset strings print as [null].
    EXPECT_EQ(out,
              "#  -alg [null] \n#  -v [null] \n#  -w 0\n"
              "#  -runs 1 \n#  -cutoff 100000 \n#  -timeout 0 \n#  -gtimeout 0 \n#  -abstime 0\n#  -systime 0\n"
              "#  -timeres 1000 \n#  -noimprove 0 \n#  -earlysteps 0 \n#  -earlyqual 0 \n#  -earlywqual 0 \n"
              "#  -strikes 0 \n#  -target 0 \n#  -wtarget 0 \n#  -seed 1234 \n#  -solve 0\n#  -find,-numsol 0 \n"
              "#  -findunique 0 \n#  -srestart 0 \n#  -prestart 0 \n#  -drestart 0 \n"
              "#  -inst,-i [null] \n#  -varinitfile [null] \n#  -varinitflip 0 \n#  -varinitgreedy 0\n"
              "#  -param,-fp [null] \n#  -report,-r \n#  -recho 0\n#  -rflush 0\n#  -rclean 0\n#  -rcsv 0\n"
              "#  -q 0\n#  -rcomment # \n#  -filesol,-fs [null] \n#  -filerand,-fr [null] \n"
              "#  -fileabort,-fa [null] \n");

    const char* help_switches[] = {"-help,--help,-h", "-helpparam,-hp",   "-helpalg,-ha",
                                   "-helpalg,-hw",    "-helpreports,-hr", "-helpcolumns,-hc",
                                   "-helpstats,-hs",  "-helpverbose,-hv", "-helpterse,-ht"};
    // The nine help switches in order; "-helpalg" appears in two entries, with -ha and with -hw.
    for (uint32_t j = 0; j < 9; j++) EXPECT_STREQ(parmHelp.aParms[j].sSwitch, help_switches[j]);
    EXPECT_STREQ(parmUBCSAT.aParms[1].sName, "maximum number of search steps per run [default %s]");
    EXPECT_STREQ(parmUBCSAT.aParms[1].sDescription, "you can specify \"-cutoff max\" for largest integer limit");
    EXPECT_STREQ(parmUBCSAT.aParms[2].sTriggers, "CheckTimeout");
    EXPECT_STREQ(parmUBCSAT.aParms[20].sTriggers, "CheckForRestarts,BestFalse");
    EXPECT_EQ(parmUBCSAT.aParms[19].eType, ParmProbability);
    EXPECT_EQ(parmIO.aParms[5].eType, ParmReport);
    EXPECT_STREQ(parmIO.aParms[14].sName, "specify a signal file to terminate all remaining runs");
    EXPECT_STREQ(parmAlg.aParms[2].sDescription,
                 "weighted algorithms solve weighted instances with static~clause weights (weights are specified "
                 "in .wcnf files)");

    // Every kind prints in its own form; -rclean prints nothing.
    ::testing::internal::CaptureStdout();
    // After SetupWithTestAlgorithm, entry 0 is testalg. Each kind prints its own form, such as 0.5
    // for the probability and -3 for the signed value.
    SetDefaultParms(&aAlgorithms[0].parmList);
    PrintAlgParmSettings(pRepHelp, &aAlgorithms[0].parmList);
    bReportClean = true;
    PrintAlgParmSettings(pRepHelp, &parmUBCSAT);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "#  -wp 0.5 \n#  -tabu 10 \n#  -sint -3 \n");
}

TEST(UbcsatSetup, ResetsTheRegistriesAndReleasesTheHeap) {
    // Counts the bytes in use, either from the sanitizer's allocator or from mallinfo2 (in-use
    // plus mapped blocks).
    auto allocated = [] {
#if defined(__SANITIZE_ADDRESS__)
        return uint64_t(__sanitizer_get_current_allocated_bytes());
#else
        struct mallinfo2 mi = mallinfo2();
        return uint64_t(mi.uordblks + mi.hblkhd);
#endif
    };
    SetupWithTestAlgorithm();
    Parse({"-alg", "testalg", "-w", "0"});
    uint64_t before = allocated();
    // Each round leaves a full heap block. Unless setup releases the heap, twenty blocks would
    // pile up, far past the three-block bound.
    for (int k = 0; k < 20; k++) {
        AllocateRAM(HEAPBLOCKSIZE, HeapSearchData);  // as a solve would
        SetupWithTestAlgorithm();
        Parse({"-alg", "testalg"});
    }
    EXPECT_LT(allocated(), before + 3 * HEAPBLOCKSIZE);
    // Setup also rebuilds the registries: 3 reports, 1 algorithm, and 211 data triggers plus the 2
    // created by SetupWithTestAlgorithm.
    EXPECT_EQ(iNumReports, 3u);
    EXPECT_EQ(iNumAlg, 1u);
    EXPECT_EQ(listTriggers.iNumItems, 211u + 2u);  // the data triggers and two stand-ins
    EXPECT_STREQ(sCommentString, "#");
    EXPECT_STREQ(pRepErr->sID, "err");
    EXPECT_EQ(pRepErr->fileOutput, stderr);
    EXPECT_STREQ(pRepHelp->sVerboseDescription, " All help messages that are displayed (Defaults to stdout)");
    EXPECT_TRUE(pRepHelp->bActive);
}

// Counts the event points as the loop reaches them.
std::vector<int> points;
// Records the event point each time the loop runs this trigger.
template <EVENTPOINT E>
void Mark() {
    points.push_back(E);
}
// Marks a solution at step 2 when the termination check runs.
void SolveAtSecondStep() {
    if (iStep == 2) bSolutionFound = true;
}

// Fold expressions create a trigger named "Mark<n>" for each event point, then activate each one
// by name.
template <EVENTPOINT... E>
void MarkAll() {
    (CreateTrigger(("Mark" + std::to_string(int(E))).c_str(), E, Mark<E>, "", ""), ...);
    (ActivateTriggers(("Mark" + std::to_string(int(E))).c_str()), ...);
}

void SetupLoop() {
    SetupUBCSAT();
    points.clear();
    MarkAll<StageSetup, StageRunStart, StagePickCandidate, StageInitVars, StagePostRun, StageFinalCalculation,
            StageFinalReports>();
}

// How often the loop reached the event point e.
int Count(EVENTPOINT e) { return int(std::count(points.begin(), points.end(), int(e))); }

TEST(UbcsatRunLoop, RunsStepsAndRestartSteps) {
    SetupLoop();
    iNumRuns = 0;
    iCutoff = 10;
    // With zero runs, only the setup and the two final stages run.
    RunEventLoop();
    EXPECT_EQ(points, (std::vector<int>{StageSetup, StageFinalCalculation, StageFinalReports}));

    SetupLoop();
    iNumRuns = 3;
    iCutoff = 1;
    // With a cutoff of 1, each run's only step initialises the variables, so no candidate is
    // picked.
    RunEventLoop();
    EXPECT_EQ(Count(StageRunStart), 3);
    EXPECT_EQ(Count(StageInitVars), 3);  // every run is its restart step only
    EXPECT_EQ(Count(StagePickCandidate), 0);

    SetupLoop();
    iNumRuns = 2;
    iCutoff = 5;
    // Step 1 of each run initialises and steps 2 to 5 pick, so 4 picks × 2 runs = 8, and iStep
    // ends at 5.
    RunEventLoop();
    EXPECT_EQ(Count(StageInitVars), 2);
    EXPECT_EQ(Count(StagePickCandidate), 8);
    EXPECT_EQ(iStep, 5u);

    SetupLoop();
    CreateTrigger("Solve", StageTerminationCheck, SolveAtSecondStep, "", "");
    ActivateTriggers("Solve");
    iNumRuns = 5;
    iCutoff = 100;
    iFind = 2;
    // Each run solves at step 2. After the second solution, iFind = 2 ends the loop and sets
    // bTerminateAllRuns, so only 2 of the 5 runs finish.
    RunEventLoop();
    EXPECT_EQ(Count(StagePostRun), 2);
    EXPECT_EQ(iRun, 2u);
    EXPECT_EQ(iStep, 2u);
    EXPECT_EQ(iNumSolutionsFound, 2u);
    EXPECT_TRUE(bTerminateAllRuns);
}

}  // namespace
