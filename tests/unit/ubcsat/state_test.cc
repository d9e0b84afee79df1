// The search-state core: occurrence lists, neighbours, initial assignments,
// the initialisation file, the candidate list, the success test, and the
// data-trigger rows with their activation.
#include <cstring>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// A fresh registry with the data triggers and the instance installed.
void Fresh(TestInstance& inst) {
    // SetupUBCSAT resets the registry, so every test starts from an empty set of triggers and
    // lists before the data triggers are added and the instance installed.
    SetupUBCSAT();
    AddDataTriggers();
    inst.Install();
}

// Each literal's occurrence list is a slice of one shared array, starting at pLitClause[lit] and
// aNumLitOcc[lit] entries long.
std::vector<uint32_t> OccurrencesOf(uint32_t lit) {
    return std::vector<uint32_t>(pLitClause[lit], pLitClause[lit] + aNumLitOcc[lit]);
}

std::vector<uint32_t> NeighboursOf(uint32_t var) {
    return std::vector<uint32_t>(pVarsShareClause[var], pVarsShareClause[var] + aNumVarsShareClause[var]);
}

// Variables are numbered from 1, so index 0 of the values is skipped.
std::vector<uint8_t> Values() { return std::vector<uint8_t>(aVarValue + 1, aVarValue + iNumVars + 1); }

TEST(UbcsatState, OccurrenceListsAndNeighboursInOrderOfDiscovery) {
    // Clause 1 holds literal 1 twice, and var 3 is alone in clause 3, so the checks below cover
    // repeated literals and a unit clause.
    TestInstance inst{4, {{1, 2, -3}, {2, 1, 1}, {4, -2}, {-3}}};
    Fresh(inst);
    ActivateTriggers("VarsShareClauses");
    RunProcedures(StageCreateData);
    // Traced: literal 1 appears once in clause 0 and twice in clause 1, giving 0, 1, 1.
    EXPECT_EQ(OccurrencesOf(GetPosLit(1)), (std::vector<uint32_t>{0, 1, 1}));  // listed once per occurrence
    EXPECT_EQ(OccurrencesOf(GetNegLit(3)), (std::vector<uint32_t>{0, 3}));
    EXPECT_EQ(OccurrencesOf(GetNegLit(1)), std::vector<uint32_t>{});
    EXPECT_EQ(pLitClause[0], aLitOccData);
    // The slices are laid end to end with no gaps: each literal's list begins where the previous
    // literal's list ends, and the first begins at the start of the shared array.
    for (uint32_t lit = 0; lit + 1 < 2 * iNumVars + 2; lit++) {
        EXPECT_EQ(pLitClause[lit + 1], pLitClause[lit] + aNumLitOcc[lit]) << lit;
    }
    // Neighbour lists hold each other variable once, in order of first meeting, and never the
    // variable itself: var 1 meets 2 and 3 in clause 0 and nothing new in clause 1.
    EXPECT_EQ(NeighboursOf(1), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(NeighboursOf(2), (std::vector<uint32_t>{1, 3, 4}));
    EXPECT_EQ(NeighboursOf(3), (std::vector<uint32_t>{1, 2}));
    EXPECT_EQ(NeighboursOf(4), (std::vector<uint32_t>{2}));
}

TEST(UbcsatState, InitialValueCodes) {
    TestInstance inst{7, {{1, 2, 3, 4, 5, 6, 7}}};
    Fresh(inst);
    ActivateTriggers("DefaultProcedures");
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    // Codes for vars 1 to 7 follow index 0, which is never read: 0 sets false, 1 sets true, 2
    // draws at random, 3 and 5 are the alternating codes.
    const uint32_t codes[] = {0, 0, 1, 2, 3, 5, 2, 3};
    std::copy(codes, codes + 8, aVarInit);
    RandomSeed(77);
    // Drawing twice from seed 77 and reseeding lets the test predict the two draws that vars 3 and
    // 6 take during initialisation.
    uint8_t first = RandomInt(2) != 0, second = RandomInt(2) != 0;
    RandomSeed(77);
    RunProcedures(StageInitVars);
    // 2 draws; 3 and above alternate false, true, false, ...
    EXPECT_EQ(Values(), (std::vector<uint8_t>{0, 1, first, 0, 1, second, 0}));
    // Running initialisation again gives vars 4 and 5 the same values, so the alternation is not
    // carried over between runs.
    RunProcedures(StageInitVars);  // the alternation starts again at every initialisation
    EXPECT_EQ(aVarValue[4], 0);
    EXPECT_EQ(aVarValue[5], 1);
}

TEST(UbcsatState, GreedyInitialisationByOccurrences) {
    // var 1 more often positive, var 2 more often negative, vars 3-5 tied.
    TestInstance inst{5, {{1, -2, 3}, {1, -1, -3}, {5, 5, -5}, {-5, 2, -2}}};
    Fresh(inst);
    ActivateTriggers("DefaultProcedures");
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    // Six entries cover index 0 and vars 1 to 5.
    std::fill_n(aVarInit, 6, 1);  // codes from elsewhere are overwritten
    bVarInitGreedy = true;
    RunProcedures(StageInitVars);
    EXPECT_EQ(Values(), (std::vector<uint8_t>{1, 0, 0, 1, 0}));
    EXPECT_EQ(aVarInit[3], 3u);
}

// Fewer clauses than flipped variables: the candidate list bounds the
// selection by the variables, not by the clauses.
TEST(UbcsatState, InitialFlipsSelectDistinctVariables) {
    // Each case gives the requested flips, the count left after clamping to the 10 variables, the
    // clean-report switch and the warning expected on stderr.
    struct Case {
        uint32_t flips;
        uint32_t flipped;  // variables flipped
        bool clean;
        const char* warning;
    } cases[] = {
        {4, 4, false, ""},
        {10, 10, false, ""},
        {12, 10, false, "# Warning! -varinitflip value is greater than the number of variables\n"},
        {12, 10, true, ""},
    };
    for (const Case& c : cases) {
        TestInstance inst{10, {{1, -2}, {3}}};
        Fresh(inst);
        ActivateTriggers("DefaultProcedures");
        RunProcedures(StageCreateData);
        RunProcedures(StageCreateStateInfo);
        // The instance has 10 variables but only 3 literal occurrences, and the capacity is 11, so
        // the list has room for every variable to be drawn.
        EXPECT_EQ(iMaxCandidates, 11u);
        // All codes set false, so after initialisation exactly the drawn variables are true and
        // the expected values can be built from the candidate list.
        std::fill_n(aVarInit, 11, 0);
        iInitVarFlip = c.flips;
        bReportClean = c.clean;
        RandomSeed(5);
        ::testing::internal::CaptureStderr();
        RunProcedures(StageInitVars);
        // A request above the variable count is clamped to 10 with a warning; with clean reports
        // the same clamp happens silently.
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning) << c.flips;
        EXPECT_EQ(iInitVarFlip, c.flipped);
        ASSERT_EQ(iNumCandidates, c.flipped);
        std::vector<uint8_t> expected(10, 0);
        // Every candidate must be a real variable, 1 to 10, and none may appear twice; the set of
        // candidates must equal the set of true values.
        for (uint32_t k = 0; k < iNumCandidates; k++) {
            uint32_t v = aCandidateList[k];
            ASSERT_TRUE(v >= 1 && v <= 10);
            EXPECT_EQ(expected[v - 1], 0) << "variable " << v << " selected twice";
            expected[v - 1] = 1;
        }
        EXPECT_EQ(Values(), expected) << c.flips;
    }

    // With no variables the request is clamped to 0; clean reports keep the warning off stderr.
    TestInstance empty{0, {}};
    Fresh(empty);
    ActivateTriggers("DefaultProcedures");
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    iInitVarFlip = 3;
    bReportClean = true;
    RunProcedures(StageInitVars);  // clamped to 0: nothing is drawn
    EXPECT_EQ(iInitVarFlip, 0u);
}

TEST(UbcsatStateDeathTest, CandidateListCapacity) {
    TestInstance inst{10, {{1, -2}, {3}}};
    Fresh(inst);
    CreateCandidateList();
    // Eleven appends, variables 0 to 10, fill the list exactly; the twelfth exits with code 1 and
    // reports the capacity.
    EXPECT_EQ(iMaxCandidates, 11u);  // one more than the variables
    for (uint32_t v = 0; v < 11; v++) AppendCandidate(v);
    EXPECT_EXIT(AppendCandidate(1), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase iMaxCandidates \\[11\\]\n$");

    // Two variables but seven literal occurrences: here the capacity follows the occurrences
    // instead of the variables plus one.
    TestInstance many{2, {{1, 2, 1, 2}, {-1, -2, -1}}};
    Fresh(many);
    CreateCandidateList();
    EXPECT_EQ(iMaxCandidates, 7u);  // one per literal occurrence
}

TEST(UbcsatState, CodesStartRandomOnReusedHeapSpace) {
    TestInstance inst{6, {{1, 2}}};
    Fresh(inst);
    // Leave written-over bytes where the state arrays will be placed.
    void* dirty = AllocateRAM(4096, HeapSearchData);
    memset(dirty, 0xab, 4096);
    AdjustLastRAM(0);
    ActivateTriggers("DefaultProcedures");
    RunProcedures(StageCreateStateInfo);
    EXPECT_EQ(std::vector<uint32_t>(aVarInit + 1, aVarInit + 7), std::vector<uint32_t>(6, 2));
    EXPECT_EQ(Values(), std::vector<uint8_t>(6, 0));
}

// Traced through the file: the line starting with # is skipped, so its 5, 6 and 7 count for
// nothing; -1 and -4 give false, 3 and 9 true; 2 then -2 leaves 2 false; 0 is dropped with no
// warning; +5 gives true; the padded -8 line, 16382 characters, still fits and sets 8 false; x7,
// 12 (above 10), - and 6x are warned about; the carriage return changes nothing.
TEST(UbcsatState, InitialisationFile) {
    std::string path = TempPath("varinit");
    WriteFile(path,
              "# 5 6 7\n"
              "-1 3  -4 9\n"
              "\n"
              "2 0 -2\r\n"
              "x7 12 +5 - 6x\n" +
                  std::string(MAXPARMLINELEN - 5, ' ') + "-8\n");  // 16382 characters with the line feed
    TestInstance inst{10, {{1, 2}}};
    Fresh(inst);
    ActivateTriggers("InitVarsFromFile,DefaultProcedures");
    SetString(&sFilenameVarInit, path.c_str());
    RunProcedures(StageCreateData);
    RunProcedures(StageCreateStateInfo);
    // Zeroed first so that the check shows variables the file does not name (6, 7, 10) being reset
    // to the random code 2, not kept at 0.
    std::fill_n(aVarInit, 11, 0);
    ::testing::internal::CaptureStderr();
    RunProcedures(StageBeforeRuns);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "# Warning! Ignoring invalid variable in initialization file: x7\n"
              "# Warning! Ignoring invalid variable in initialization file: 12\n"
              "# Warning! Ignoring invalid variable in initialization file: -\n"
              "# Warning! Ignoring invalid variable in initialization file: 6x\n");
    // negative false, positive true, the last mention wins, others random
    EXPECT_EQ(std::vector<uint32_t>(aVarInit + 1, aVarInit + 11),
              (std::vector<uint32_t>{0, 0, 1, 0, 1, 2, 2, 0, 1, 2}));

    // With no file named, reading again sets every code back to random.
    SetString(&sFilenameVarInit, "");
    RunProcedures(StageBeforeRuns);
    EXPECT_EQ(std::vector<uint32_t>(aVarInit + 1, aVarInit + 11), std::vector<uint32_t>(10, 2));
    remove(path.c_str());
}

TEST(UbcsatStateDeathTest, InitialisationFileLineLimitAndMissingFile) {
    std::string path = TempPath("varinit_long");
    // One character more than the accepted line of the previous test: 16383 characters with the
    // line feed exit with code 1.
    WriteFile(path, "1" + std::string(MAXPARMLINELEN - 3, ' ') + "\n");  // 16383 characters with the line feed
    TestInstance inst{3, {{1, 2}}};
    Fresh(inst);
    ActivateTriggers("InitVarsFromFile");
    RunProcedures(StageCreateStateInfo);
    SetString(&sFilenameVarInit, path.c_str());
    EXPECT_EXIT(RunProcedures(StageBeforeRuns), ::testing::ExitedWithCode(1),
                "^Unexpected Error: increase constant MAXPARMLINELEN \\[16384\\]\n$");
    SetString(&sFilenameVarInit, "none.init");
    // A missing file ends the program with a fatal message on stdout instead of the exit text on
    // stderr.
    std::string out = StdoutOfFatal("varinit_missing", [] { RunProcedures(StageBeforeRuns); });
    EXPECT_EQ(out, "Fatal Error: Invalid filename [none.init] specified \n");
    remove(path.c_str());
}

TEST(UbcsatState, SuccessTestComparesUnsigned) {
    const uint64_t high = uint64_t(1) << 63;
    // Success means the false value is at most the target; the weighted cases put the top bit in
    // the 64-bit sums, so high + 1 must still count as larger than 5.
    struct Case {
        bool weighted;
        uint64_t value, target;
        bool found;
    } cases[] = {
        {true, high + 1, high, false}, {true, high, high + 5, true}, {true, UINT64_MAX, UINT64_MAX, true},
        {true, high + 1, 5, false},    {true, 0, 0, true},           {false, 0, 0, true},
        {false, 1, 0, false},          {false, 3, 3, true},
    };
    for (const Case& c : cases) {
        bWeighted = c.weighted;
        iSumFalseWeight = c.weighted ? c.value : 0;
        iTargetWeight = c.weighted ? c.target : 0;
        // In the weighted cases the false count 9 is above target 0, so any success there must
        // come from the weight comparison.
        iNumFalse = c.weighted ? 9 : uint32_t(c.value);
        iTarget = c.weighted ? 0 : uint32_t(c.target);
        CheckTermination();
        EXPECT_EQ(bSolutionFound, c.found) << c.weighted << " " << c.value << " " << c.target;
    }
}

// Every variable drawn at random, null flips included.
void RandomPick() { iFlipCandidate = RandomInt(iNumVars + 1); }

bool Satisfies(const TestInstance& inst) {
    for (const auto& clause : inst.clauses) {
        bool sat = false;
        // A clause holds when any of its literals agrees with its variable's value: true for a
        // positive literal, false for a negative one.
        for (int x : clause) sat = sat || (aVarValue[x > 0 ? x : -x] == (x > 0 ? 1 : 0));
        if (!sat) return false;
    }
    return true;
}

std::vector<FXNPTR> ProceduresAt(EVENTPOINT e) {
    return std::vector<FXNPTR>(aActiveProcedures[e], aActiveProcedures[e] + aNumActiveProcedures[e]);
}

// The container alone fills only these points; the pick point stays empty until RandomPick is
// activated, and the adapter's run then flips random variables, null flips included, until the
// success test stops it within the cutoff.
TEST(UbcsatState, DefaultProceduresAloneFlipAndTestSuccess) {
    TestInstance inst{5, {{1, 2}, {-1, 3}, {-3, -2}, {4, -5}, {5, 2, -4}, {-1, -4}}};
    Fresh(inst);
    CreateTrigger("RandomPick", StagePickCandidate, RandomPick, "", "");
    ActivateTriggers("DefaultProcedures");
    for (uint32_t e = 0; e < NUMEVENTPOINTS; e++) {
        std::vector<FXNPTR> want;
        switch (e) {
            case StageCreateData: want = {CreateLitOccurence, CreateCandidateList}; break;
            case StageCreateStateInfo: want = {CreateDefaultStateInfo}; break;
            case StageInitVars: want = {DefaultInitVars}; break;
            case StageInitStateInfo: want = {InitDefaultStateInfo}; break;
            case StageFlip: want = {DefaultFlip}; break;
            case StageTerminationCheck: want = {CheckTermination}; break;
            default: break;
        }
        EXPECT_EQ(ProceduresAt(EVENTPOINT(e)), want) << "event point " << e;
    }
    ActivateTriggers("RandomPick");
    iNumRuns = 1;
    iCutoff = 10000;
    RandomSeed(3);
    RunLikeAdapter();
    ASSERT_TRUE(bSolutionFound);
    EXPECT_EQ(iNumFalse, 0u);
    EXPECT_TRUE(Satisfies(inst));
    // More than one step shows that the random start did not already satisfy the instance.
    EXPECT_GT(iStep, 1u);

    // The combined flip takes DefaultFlip's place at StageFlip and puts nothing at the update
    // point, since one procedure does both.
    ActivateTriggers("Flip+VarScore");
    EXPECT_EQ(ProceduresAt(StageFlip), std::vector<FXNPTR>{FlipVarScore});
    EXPECT_EQ(ProceduresAt(StageUpdateStateInfo), std::vector<FXNPTR>{});
}

// The combined make/break flips bring the false-clause list they keep.
TEST(UbcsatState, CombinedFlipsActivatedAlone) {
    struct Case {
        const char* name;
        FXNPTR flip, create, init;
    } cases[] = {
        {"Flip+MakeBreak", FlipMakeBreak, CreateMakeBreak, InitMakeBreak},
        {"Flip+MakeBreakW", FlipMakeBreakW, CreateMakeBreakW, InitMakeBreakW},
        {"Flip+VarInFalse", FlipVarInFalse, CreateMakeBreak, InitMakeBreak},
    };
    for (const Case& c : cases) {
        TestInstance inst{2, {{1, 2}}};
        Fresh(inst);
        ActivateTriggers(c.name);
        EXPECT_EQ(ProceduresAt(StageFlip), std::vector<FXNPTR>{c.flip}) << c.name;
        EXPECT_EQ(ProceduresAt(StageUpdateStateInfo), std::vector<FXNPTR>{}) << c.name;
        std::vector<FXNPTR> create = ProceduresAt(StageCreateStateInfo);
        std::vector<FXNPTR> init = ProceduresAt(StageInitStateInfo);
        EXPECT_NE(std::find(create.begin(), create.end(), c.create), create.end()) << c.name;
        EXPECT_NE(std::find(init.begin(), init.end(), c.init), init.end()) << c.name;
        // Each combined flip brings the false-clause list except the VarInFalse one.
        bool fcl = c.flip != FlipVarInFalse;
        EXPECT_EQ(std::find(create.begin(), create.end(), CreateFalseClauseList) != create.end(), fcl) << c.name;
        EXPECT_EQ(std::find(init.begin(), init.end(), InitFalseClauseList) != init.end(), fcl) << c.name;
        // Default state information must be initialised before the data that builds on it.
        EXPECT_EQ(init.front(), InitDefaultStateInfo) << c.name;
    }
}

TEST(UbcsatStateDeathTest, RegistrationOrder) {
    SetupUBCSAT();
    AddDataTriggers();
    const char* order[] = {
        "LitOccurence", "CandidateList", "InitVarsFromFile", "DefaultInitVars", "CreateDefaultStateInfo",
        "InitDefaultStateInfo", "DefaultStateInfo", "DefaultFlip", "DefaultFlipW", "CheckTermination",
        "DefaultProcedures", "DefaultProceduresW", "CreateFalseClauseList", "InitFalseClauseList",
        "UpdateFalseClauseList", "FalseClauseList", "Flip+FalseClauseList", "Flip+FalseClauseListW",
        "CreateVarScore", "InitVarScore", "UpdateVarScore", "VarScore", "Flip+VarScore", "CreateVarScoreW",
        "InitVarScoreW", "UpdateVarScoreW", "VarScoreW", "Flip+VarScoreW", "CreateMakeBreak", "InitMakeBreak",
        "UpdateMakeBreak", "MakeBreak", "Flip+MakeBreak", "CreateMakeBreakW", "InitMakeBreakW", "UpdateMakeBreakW",
        "MakeBreakW", "Flip+MakeBreakW", "CreateVarInFalse", "InitVarInFalse", "UpdateVarInFalse", "VarInFalse",
        "Flip+VarInFalse", "CreateVarLastChange", "InitVarLastChange", "UpdateVarLastChange", "VarLastChange",
        "CreateTrackChanges", "InitTrackChanges", "UpdateTrackChanges", "TrackChanges", "Flip+TrackChanges",
        "Flip+TrackChanges+FCL", "CreateTrackChangesW", "InitTrackChangesW", "UpdateTrackChangesW", "TrackChangesW",
        "Flip+TrackChangesW", "Flip+TrackChanges+FCL+W", "CreateDecPromVars", "InitDecPromVars", "UpdateDecPromVars",
        "DecPromVars", "Flip+DecPromVars+FCL", "CreateDecPromVarsW", "InitDecPromVarsW", "UpdateDecPromVarsW",
        "DecPromVarsW", "CreateBestScoreList", "InitBestScoreList", "UpdateBestScoreList", "BestScoreList",
        "CreateClausePenaltyFL", "InitClausePenaltyFL", "ClausePenaltyFL", "InitClausePenaltyFLW",
        "CreateMakeBreakPenaltyFL", "InitMakeBreakPenaltyFL", "UpdateMakeBreakPenaltyFL", "MakeBreakPenaltyFL",
        "Flip+MBPFL+FCL+VIF", "Flip+MBPFL+FCL+VIF+W", "CreateClausePenaltyINT", "InitClausePenaltyINT",
        "ClausePenaltyINT", "InitClausePenaltyINTW", "CreateMakeBreakPenaltyINT", "InitMakeBreakPenaltyINT",
        "UpdateMakeBreakPenaltyINT", "MakeBreakPenaltyINT", "Flip+MBPINT+FCL+VIF", "Flip+MBPINT+FCL+VIF+W",
        "InitNullFlips", "UpdateNullFlips", "NullFlips", "InitLocalMins", "UpdateLocalMins", "LocalMins", "LogDist",
        "InitBestFalse", "UpdateBestFalse", "BestFalse", "CreateSaveBest", "UpdateSaveBest", "SaveBest",
        "StartFalse", "ImproveMean", "InitFirstLM", "UpdateFirstLM", "FirstLM", "FirstLMRatio", "UpdateTrajBestLM",
        "CalcTrajBestLM", "TrajBestLM", "NoImprove", "EarlyTerm", "Strikes", "StartSeed", "SetupCountRandom",
        "InitCountRandom", "CountRandom", "CheckTimeout", "CheckForRestarts", "CreateFlipCounts", "InitFlipCounts",
        "UpdateFlipCounts", "FlipCounts", "FlipCountStats", "CreateBiasCounts", "PreInitBiasCounts",
        "UpdateBiasCounts", "FinalBiasCounts", "BiasCounts", "BiasStats", "CreateUnsatCounts", "InitUnsatCounts",
        "UpdateUnsatCounts", "UnsatCounts", "UnsatCountStats", "CreateNumFalseCounts", "InitNumFalseCounts",
        "UpdateNumFalseCounts", "NumFalseCounts", "CreateDistanceCounts", "InitDistanceCounts",
        "UpdateDistanceCounts", "DistanceCounts", "UnsatCountStats", "CreateClauseLast", "InitClauseLast",
        "UpdateClauseLast", "ClauseLast", "CreateSQGrid", "InitSQGrid", "UpdateSQGrid", "FinishSQGrid", "SQGrid",
        "CreatePenaltyStats", "InitPenaltyStats", "UpdatePenaltyStatsStep", "UpdatePenaltyStatsRun", "PenaltyStats",
        "CreateVarFlipHistory", "UpdateVarFlipHistory", "VarFlipHistory", "CreateMobilityWindow",
        "InitMobilityWindow", "UpdateMobilityWindow", "MobilityWindow", "CreateMobilityFixedFrequencies",
        "InitMobilityFixedFrequencies", "UpdateMobilityFixedFrequencies", "MobilityFixedFrequencies",
        "CreateVarAgeFrequencies", "InitVarAgeFrequencies", "UpdateVarAgeFrequencies", "VarAgeFrequencies",
        "CreateAutoCorr", "InitAutoCorr", "UpdateAutoCorr", "CalcAutoCorr", "AutoCorr", "InitAutoCorrOne",
        "UpdateAutoCorrOne", "CalcAutoCorrOne", "AutoCorrOne", "BranchFactor", "BranchFactorW",
        "InitStepsUpDownSide", "UpdateStepsUpDownSide", "StepsUpDownSide", "NumRestarts", "LoadKnownSolutions",
        "CreateSolutionDistance", "UpdateSolutionDistance", "SolutionDistance", "InitFDCRun", "UpdateFDCRun",
        "CalcFDCRun", "FDCRun", "CreateFileRandom", "CloseFileRandom", "FileRandom", "FileAbort", "DynamicParms",
        "FlushBuffers", "CheckWeighted", "CreateUniqueSolutions", "UpdateUniqueSolutions", "UniqueSolutions",
        "VarsShareClauses",
    };
    // Items are kept in registration order, so the list's indices match this table one for one.
    ASSERT_EQ(listTriggers.iNumItems, std::size(order));
    for (uint32_t k = 0; k < listTriggers.iNumItems; k++) EXPECT_STREQ(listTriggers.aItems[k].sID, order[k]);
    EXPECT_TRUE(listTriggers.aItems[FindItem(&listTriggers, "DefaultProcedures")].bContainer);
    // The second registration of "UnsatCountStats" is never found.
    uint32_t first = FindItem(&listTriggers, "UnsatCountStats");
    EXPECT_EQ(first, uint32_t(std::find_if(std::begin(order), std::end(order),
                                           [](const char* n) { return strcmp(n, "UnsatCountStats") == 0; }) -
                              std::begin(order)));
    EXPECT_EXIT(ActivateTriggers("NoSuchTrigger"), ::testing::ExitedWithCode(1),
                "^Error: reference to \\(NoSuchTrigger\\) is unknown\n$");
}

}  // namespace
