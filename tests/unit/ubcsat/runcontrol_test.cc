// Run control (stall, restarts, early termination, strikes, time limits,
// per-run seeds, distinct solutions, the weighted check), the run loop's
// success rules, the mapping from random words to draws, the random-data
// file's hand-back to the generator, and the change-tracking switch-off.
#include <cstring>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Filled by the test procedures below and cleared in Prepare: the step of each (re)initialisation,
// the first four words drawn at each run start, and the counts of step and run calculations.
std::vector<uint64_t> restartsteps;
std::vector<std::vector<uint32_t>> rundraws;
int stepcalcs, runcalcs;

// Candidate 0 is the null flip, so the assignment stays as it is.
void NullPick() { iFlipCandidate = 0; }
// Picks a variable in 1..iNumVars, drawing one random number per step.
void RandomPick() { iFlipCandidate = RandomInt(iNumVars) + 1; }
void NoteRestart() { restartsteps.push_back(iStep); }
// Four raw words taken right at run start, to be replayed later from that run's seed.
void DrawAtRunStart() {
    std::vector<uint32_t> d;
    for (int k = 0; k < 4; k++) d.push_back(RandomMax());
    rundraws.push_back(d);
}
void CountStepCalc() { stepcalcs++; }
void CountRunCalc() { runcalcs++; }
// Spends CPU time in the first step until the run clock has moved.
void BurnFirstStep() {
    // Only step 1 burns time, up to an iteration bound, so a 0.01 time limit is passed within the
    // first step and the ending of the run can be seen at step 1.
    if (iStep != 1) return;
    for (long k = 0; k < 4000000000L && RunTimeElapsed() <= 0.02; k++) {
    }
}

// A fresh engine with the data triggers and the test procedures, the
// instance installed and iCutoff steps per run.
void Prepare(TestInstance& inst, uint64_t cutoff, uint32_t runs = 1) {
    SetupUBCSAT();
    AddDataTriggers();
    // The test procedures are only registered here; each test activates the ones it needs.
    CreateTrigger("NullPick", StagePickCandidate, NullPick, "", "");
    CreateTrigger("RandomPick", StagePickCandidate, RandomPick, "", "");
    CreateTrigger("NoteRestart", StagePostInit, NoteRestart, "", "");
    CreateTrigger("DrawAtRunStart", StageRunStart, DrawAtRunStart, "", "");
    CreateTrigger("CountStepCalc", StageStepCalculation, CountStepCalc, "", "");
    CreateTrigger("CountRunCalc", StageRunCalculation, CountRunCalc, "", "");
    CreateTrigger("BurnFirstStep", StageStepStart, BurnFirstStep, "", "");
    inst.Install();
    iCutoff = cutoff;
    iNumRuns = runs;
    restartsteps.clear();
    rundraws.clear();
    stepcalcs = runcalcs = 0;
    // A fixed seed keeps the picks and restart draws the same each time the test runs.
    RandomSeed(7);
}

// The engine's own loop (step and run calculations included).
void RunAll() {
    // Unlike RunLikeAdapter, this path runs the step and run calculation stages, as
    // FindLimitAndTheAdapterStop counts.
    ubcsat_test::PrepareRuns();
    StartTotalClock();
    RunAllRuns(false);
}

// Two contradicting units: one clause is false whatever the search does.
TestInstance Unsat() { return TestInstance(1, {{1}, {-1}}); }

TEST(UbcsatRunControl, NoImproveEndsTheRunAfterTheLastImprovement) {
    TestInstance inst = Unsat();
    Prepare(inst, 1000);
    // NullPick never changes the one false clause, so the best of 1 false clause is reached at
    // step 1 and never improved; with five steps allowed without improvement, the run ends at step
    // 7.
    iNoImprove = 5;
    ActivateTriggers("DefaultProcedures,NullPick,NoImprove");
    RunLikeAdapter();
    EXPECT_EQ(iBestStepNumFalse, 1u);
    EXPECT_EQ(iStep, iNoImprove + 2);
}

TEST(UbcsatRunControl, StagnationRestartResetsTheBest) {
    TestInstance inst = Unsat();
    Prepare(inst, 14);
    // Initialisation comes at step 1, and three steps without a new best (2 to 4) bring a restart
    // at 5. The restart resets the best, so the pattern repeats at 9 and 13 within the 14 steps.
    iStagnateRestart = 3;
    ActivateTriggers("DefaultProcedures,NullPick,CheckForRestarts,BestFalse,NoteRestart");
    RunLikeAdapter();
    EXPECT_EQ(restartsteps, (std::vector<uint64_t>{1, 5, 9, 13}));
}

TEST(UbcsatRunControl, PeriodicAndProbabilisticRestarts) {
    struct Case {
        uint32_t periodic;
        double prob;
        std::vector<uint64_t> restarts;
        uint64_t draws;  // random numbers drawn by the restart check
    };
    // A period of 4 restarts at steps 4 and 8 after the initial set-up at step 1. Probability 1
    // restarts at every step and draws once per step to decide. Probability 0 never restarts and,
    // by the expected count, draws nothing for the check.
    const Case cases[] = {
        {4, 0.0, {1, 4, 8}, 0},
        {0, 1.0, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 9},
        {0, 0.0, {1}, 0},
    };
    for (const Case& c : cases) {
        TestInstance inst = Unsat();
        Prepare(inst, 9);
        iPeriodicRestart = c.periodic;
        iProbRestart = FloatToProb(c.prob);
        ActivateTriggers("DefaultProcedures,NullPick,CheckForRestarts,NoteRestart,CountRandom");
        RunLikeAdapter();
        EXPECT_EQ(restartsteps, c.restarts) << c.periodic << " " << c.prob;
        // One more draw per (re)initialisation: the random value of the variable.
        EXPECT_EQ(iNumRandomCalls, c.draws + c.restarts.size()) << c.periodic << " " << c.prob;
    }
}

TEST(UbcsatRunControl, EarlyTerminationNeedsAQuality) {
    // Two clauses are always false: the best quality is 2, weight 10.
    struct Case {
        bool weighted;
        uint32_t qual;
        uint64_t wqual;
        uint64_t laststep;
    };
    // Quality 0 with weight 0 leaves early termination off, so the run reaches its cutoff of 20.
    // Asking for at most 1 false clause, or a weight of 9, cannot be met by the best of 2 or 10,
    // so the run ends at step 3. Asking for 2 or 10 is met, and the run goes on.
    const Case cases[] = {
        {false, 0, 0, 20}, {false, 1, 0, 3}, {false, 2, 0, 20},
        {true, 0, 0, 20},  {true, 0, 9, 3},  {true, 0, 10, 20},
    };
    for (const Case& c : cases) {
        TestInstance inst(2, {{1}, {-1}, {2}, {-2}}, {5, 5, 5, 5});
        Prepare(inst, 20);
        bWeighted = c.weighted;
        iEarlyTermSteps = 3;
        iEarlyTermQual = c.qual;
        iEarlyTermQualWeight = c.wqual;
        ActivateTriggers(c.weighted ? "DefaultProceduresW" : "DefaultProcedures");
        ActivateTriggers("NullPick,EarlyTerm,BestFalse");
        RunLikeAdapter();
        EXPECT_EQ(iStep, c.laststep) << c.weighted << " " << c.qual << " " << c.wqual;
    }
}

TEST(UbcsatRunControl, StrikesEndAllRunsAfterFailedRuns) {
    TestInstance inst = Unsat();
    Prepare(inst, 5, 10);
    // Every run of the contradicting units fails, so after the third failed run all runs end, out
    // of the ten asked for.
    iStrikes = 3;
    ActivateTriggers("DefaultProcedures,NullPick,Strikes");
    RunLikeAdapter();
    EXPECT_EQ(iRun, 3u);
    EXPECT_TRUE(bTerminateAllRuns);
}

TEST(UbcsatRunControl, WeightedBestAlsoTracksTheFalseCount) {
    TestInstance inst(2, {{1}, {2}, {1, 2}});
    inst.Install();
    bWeighted = true;
    // Driven by hand, without the run loop: at step 1 the best is set from 3 false clauses of
    // weight 10.
    iStep = 1;
    InitBestFalse();
    iNumFalse = 3;
    iSumFalseWeight = 10;
    UpdateBestFalse();
    iStep = 2;
    iNumFalse = 2;
    // Step 2 lowers the count to 2 while the weight stays at 10, so only the count's best and its
    // step move.
    UpdateBestFalse();
    EXPECT_EQ(iBestNumFalse, 2u);
    EXPECT_EQ(iBestStepNumFalse, 2u);
    EXPECT_EQ(iBestSumFalseWeight, 10u);
    EXPECT_EQ(iBestStepSumFalseWeight, 1u);
    iStep = 3;
    iSumFalseWeight = 4;
    iNumFalse = 2;
    // Step 3 lowers the weight to 4 with the count tied at 2: the weight's best step moves to 3
    // while the count's best step stays at 2, so a tie is not taken as an improvement.
    UpdateBestFalse();
    EXPECT_EQ(iBestStepNumFalse, 2u);
    EXPECT_EQ(iBestStepSumFalseWeight, 3u);
}

TEST(UbcsatRunControl, EachRunIsReproducibleFromItsStartSeed) {
    TestInstance inst = Unsat();
    Prepare(inst, 3, 4);
    iSeed = 424242;
    RandomSeed(iSeed);
    std::vector<uint32_t> seeds;
    // The trigger takes a lambda without captures, which can reach the local vector only through
    // this static pointer.
    static std::vector<uint32_t>* pseeds = &seeds;
    CreateTrigger("KeepSeed", StageRunStart, [] { pseeds->push_back(iStartSeed); }, "", "");
    ActivateTriggers("DefaultProcedures,RandomPick,StartSeed,KeepSeed,DrawAtRunStart");
    RunLikeAdapter();
    ASSERT_EQ(seeds.size(), 4u);
    ASSERT_EQ(rundraws.size(), 4u);
    EXPECT_EQ(seeds[0], 424242u);
    // Reseeding with a recorded start seed must reproduce that run's first four draws, so any run
    // can be repeated on its own.
    for (size_t k = 0; k < seeds.size(); k++) {
        RandomSeed(seeds[k]);
        std::vector<uint32_t> replay;
        for (int j = 0; j < 4; j++) replay.push_back(RandomMax());
        EXPECT_EQ(replay, rundraws[k]) << "run " << k + 1;
    }
    EXPECT_NE(seeds[1], seeds[2]);
}

TEST(UbcsatRunControl, FindUniqueEndsAfterTheSecondDistinctSolution) {
    // One clause over three variables is satisfied by seven of the eight assignments, so random
    // picks find solutions fast and the runs stop once two distinct ones are seen, before run 50.
    TestInstance inst(3, {{1, 2, 3}});
    Prepare(inst, 100, 50);
    iFindUnique = 2;
    ActivateTriggers("DefaultProcedures,RandomPick,UniqueSolutions");
    RunAll();
    EXPECT_EQ(iNumUniqueSolutions, 2u);
    EXPECT_EQ(iLastUnique, iRun);
    EXPECT_GE(iRun, 2u);
    EXPECT_LT(iRun, 50u);
    // vslUnique holds the solutions as a list: the first entry and the one after it must differ.
    ASSERT_NE(vslUnique.pNext, nullptr);
    EXPECT_FALSE(IsVarStateEqual(vslUnique.vsCurrent, vslUnique.pNext->vsCurrent));
}

TEST(UbcsatRunControlDeathTest, CheckWeightedRefusesAnUnweightedRun) {
    SetupUBCSAT();
    AddDataTriggers();
    bWeighted = false;
    ActivateTriggers("CheckWeighted");
    // CheckWeighted ends the process for an unweighted algorithm; once bWeighted is set, the same
    // stage returns normally.
    EXPECT_EXIT(RunProcedures(StageInstanceReady), ::testing::ExitedWithCode(1),
                "^Unexpected Error: some weighted features unavailable for current \\(unweighted\\) algorithm\n$");
    bWeighted = true;
    RunProcedures(StageInstanceReady);
}

TEST(UbcsatRunControl, TimeoutIsCheckedAtEveryStep) {
    TestInstance inst = Unsat();
    Prepare(inst, 1000000);
    // The first step burns past 0.02 on the run clock, above the 0.01 limit, so the check stops
    // this run at step 1 but leaves later runs allowed.
    iTimeResolution = 1000;
    fTimeOut = 0.01;
    ActivateTriggers("DefaultProcedures,NullPick,BurnFirstStep,CheckTimeout");
    RunLikeAdapter();
    EXPECT_EQ(iStep, 1u);
    EXPECT_FALSE(bTerminateAllRuns);
    // The global limit ends every run.
    Prepare(inst, 1000000, 5);
    fGlobalTimeOut = 0.01;
    ActivateTriggers("DefaultProcedures,NullPick,BurnFirstStep,CheckTimeout");
    RunAll();
    EXPECT_EQ(iRun, 1u);
    EXPECT_EQ(iStep, 1u);
    EXPECT_TRUE(bTerminateAllRuns);
}

// A tautology: every run succeeds at its first step.
TEST(UbcsatRunLoop, FindLimitAndTheAdapterStop) {
    struct Case {
        bool adapter;
        uint32_t find;
        uint32_t runs;
    };
    // Without the adapter, all four runs are made unless iFind 2 stops them after the second
    // solution; with RunLikeAdapter, one run is made whatever iFind is. Each run succeeds at step
    // 1, so under RunAll each run makes one step calculation and one run calculation, and the
    // adapter makes none.
    const Case cases[] = {{false, 0, 4}, {false, 2, 2}, {true, 0, 1}, {true, 3, 1}};
    for (const Case& c : cases) {
        TestInstance inst(1, {{1, -1}});
        Prepare(inst, 10, 4);
        iFind = c.find;
        ActivateTriggers("DefaultProcedures,NullPick,CountStepCalc,CountRunCalc");
        if (c.adapter) {
            RunLikeAdapter();
        } else {
            RunAll();
        }
        EXPECT_EQ(iRun, c.runs) << c.adapter << " " << c.find;
        EXPECT_EQ(iNumSolutionsFound, c.runs);
        EXPECT_EQ(stepcalcs, c.adapter ? 0 : int(c.runs));
        EXPECT_EQ(runcalcs, c.adapter ? 0 : int(c.runs));
    }
}

TEST(UbcsatRandom, DrawsOfAFixedSeed) {
    // Pins the draws of one seed: integers below 10, integers below 1000003 and even-odds tests.
    // Any change to the generator, or to how words become draws, shows up here.
    RandomSeed(20261215);
    std::vector<uint32_t> ints, wide;
    std::vector<bool> probs;
    for (int k = 0; k < 6; k++) ints.push_back(RandomInt(10));
    for (int k = 0; k < 6; k++) wide.push_back(RandomInt(1000003));
    for (int k = 0; k < 8; k++) probs.push_back(RandomProb(FloatToProb(0.5)));
    EXPECT_EQ(ints, (std::vector<uint32_t>{7, 9, 5, 0, 1, 2}));
    EXPECT_EQ(wide, (std::vector<uint32_t>{840399, 520982, 385686, 312788, 66090, 746771}));
    EXPECT_EQ(probs, (std::vector<bool>{false, false, true, true, false, true, true, false}));
}

// Random words from a file: draws are the word modulo n, and a probability
// holds up to and including its own value.
TEST(UbcsatRandom, DrawsFromKnownWordsAndTheGeneratorComesBack) {
    std::string path = TempPath("words");
    const unsigned char words[] = {0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x11,
                                   0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00};
    WriteFile(path, std::string(reinterpret_cast<const char*>(words), sizeof(words)));
    SetupUBCSAT();
    SetString(&sFilenameRandomData, path.c_str());
    // From here on the draws take the file's five words in order, one word per draw, instead of
    // using the generator.
    CreateFileRandom();
    EXPECT_TRUE(RandomProb(2147483647u));
    EXPECT_FALSE(RandomProb(2147483646u));
    EXPECT_EQ(RandomInt(5), 17u % 5);
    EXPECT_EQ(RandomInt(1000), 4294967295u % 1000);
    EXPECT_EQ(RandomMax(), 0x80000000u);
    // A new set-up frees the file's buffer; the generator serves the seed.
    SetupUBCSAT();
    RandomSeed(20261215);
    EXPECT_EQ(RandomMax(), 52789217u);
    // Closing the file hands back the generator as well.
    SetString(&sFilenameRandomData, path.c_str());
    CreateFileRandom();
    CloseFileRandom();
    // Must give the same first word as after the set-up above.
    RandomSeed(20261215);
    EXPECT_EQ(RandomMax(), 52789217u);
    remove(path.c_str());
}

TEST(UbcsatDataTriggers, PromisingFlipSwitchesOffTheChangeRecord) {
    SetupUBCSAT();
    AddDataTriggers();
    ActivateTriggers("DefaultProcedures,Flip+DecPromVars+FCL");
    // The combined flip switches off the change tracking and the separate flip and update
    // procedures: each stays registered but disabled, and none of their procedures is active in
    // its stage.
    for (const char* name : {"CreateTrackChanges", "InitTrackChanges", "UpdateTrackChanges", "DefaultFlip",
                             "UpdateVarScore", "UpdateFalseClauseList"}) {
        const typeTRIGGER& t = aTriggers[FindItem(&listTriggers, name)];
        EXPECT_TRUE(t.bDisabled) << name;
        for (uint32_t j = 0; j < aNumActiveProcedures[t.eEventPoint]; j++) {
            EXPECT_NE(aActiveProcedures[t.eEventPoint][j], t.pProcedure) << name;
        }
    }
    // StageFlip then runs the combined flip alone.
    EXPECT_EQ(aNumActiveProcedures[StageFlip], 1u);
    EXPECT_EQ(aActiveProcedures[StageFlip][0], FlipDecPromVarsFCL);
    // The promising-list structures that the combined flip keeps stay active and enabled.
    for (const char* name : {"CreateDecPromVars", "InitDecPromVars", "UpdateDecPromVars"}) {
        const typeTRIGGER& t = aTriggers[FindItem(&listTriggers, name)];
        EXPECT_TRUE(t.bActive && !t.bDisabled) << name;
    }
}

}  // namespace
