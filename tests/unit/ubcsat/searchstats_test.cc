// The search statistics: log-spaced key steps and the quality grid, windowed
// histograms, accumulation over restarts, trajectory best local minima,
// mobility against recounted distances, autocorrelation against a direct
// computation, age buckets and the fitness-distance pairs.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Picks a candidate from 0 through iNumVars; the flip-count check below counts candidate 0 as a
// null flip, at entry 0 of aFlipCounts.
void AnyPick() { iFlipCandidate = RandomInt(iNumVars + 1); }

// A fresh engine with the data triggers and the pick; the instance installed.
void Prepare(TestInstance& inst, uint64_t cutoff, uint32_t runs = 1) {
    // Resets the engine before anything else, so that triggers, the instance and the globals set
    // below start from the defaults.
    SetupUBCSAT();
    AddDataTriggers();
    CreateTrigger("AnyPick", StagePickCandidate, AnyPick, "", "");
    // The instance goes in before the cutoff and run count are set, so that those two values are
    // the ones the runs see.
    inst.Install();
    iCutoff = cutoff;
    iNumRuns = runs;
    // A fixed seed makes every run, and so every expected count in these tests, repeatable.
    RandomSeed(99);
}

void RunAll() {
    ubcsat_test::PrepareRuns();
    RunAllRuns(false);
}

// Random 3-clauses over n variables; never all satisfiable by chance alone
// within the short runs (the units 1 and -1 stay).
TestInstance Random3(uint32_t n, uint32_t m, uint32_t seed) {
    std::mt19937 gen(seed);
    TestInstance inst(n, {{1}, {-1}});
    for (uint32_t c = 0; c < m; c++) {
        std::vector<int> cl;
        for (int j = 0; j < 3; j++) {
            // Variables are 1..n; the next draw picks the sign at random.
            int v = int(1 + gen() % n);
            cl.push_back(gen() % 2 ? v : -v);
        }
        inst.clauses.push_back(cl);
    }
    return inst;
}

// Sets the cutoff and steps per decade that CreateLogDist reads, then copies its array of key
// steps into a vector for comparing.
std::vector<uint64_t> KeySteps(uint64_t cutoff, uint32_t perdecade) {
    iCutoff = cutoff;
    iLogDistStepsPerDecade = perdecade;
    CreateLogDist();
    return std::vector<uint64_t>(aLogDistValues, aLogDistValues + iNumLogDistValues);
}

TEST(UbcsatSearchStats, LogSpacedKeySteps) {
    SetupUBCSAT();
    EXPECT_EQ(KeySteps(1000, 10), (std::vector<uint64_t>{10, 12, 15, 19, 25, 31, 39, 50, 63, 79, 100, 125, 158, 199,
                                                         251, 316, 398, 501, 630, 794, 1000}));
    // Pins the float ratio used for ten steps a decade; the list above matches 10·r^k truncated,
    // e.g. 10·r² ≈ 15.85 gives 15 and 10·r³ ≈ 19.95 gives 19.
    EXPECT_EQ(double(powf(10.0f, 1.0f / 10.0f)), 1.258925437927246);
    // A cutoff below the first decade yields only the cutoff itself.
    EXPECT_EQ(KeySteps(9, 10), (std::vector<uint64_t>{9}));
    EXPECT_EQ(KeySteps(1, 3), (std::vector<uint64_t>{1}));
    // With one step per decade the list is just the powers of ten up to the cutoff.
    EXPECT_EQ(KeySteps(100, 1), (std::vector<uint64_t>{10, 100}));
    // Every list fits its allocation and ends at the cutoff.
    for (uint64_t cutoff : {10ull, 99ull, 12345ull, 1000000ull, 18446744073709551615ull}) {
        for (uint32_t perdecade : {1u, 3u, 10u, 100u, 1000u}) {
            std::vector<uint64_t> steps = KeySteps(cutoff, perdecade);
            ASSERT_FALSE(steps.empty());
            EXPECT_EQ(steps.back(), cutoff) << cutoff << " " << perdecade;
            // The bound is whole decades times steps per decade plus two; for cutoff 1000 at 10
            // per decade that is 3·10+2 = 32, against the 21 entries above. The largest uint64
            // cutoff checks that the list still ends exactly at the cutoff.
            EXPECT_LE(steps.size(), uint64_t(log10(double(cutoff))) * perdecade + 2);
        }
    }
}

TEST(UbcsatSearchStats, EqualKeyStepsLeaveTheRestToTheFinalBest) {
    SetupUBCSAT();
    TestInstance inst(2, {{1}});
    inst.Install();
    iNumRuns = 2;
    iRun = 2;
    // At 30 steps per decade the ratio is about 1.08, so 10·1.08 truncates to 10 again and the
    // first two key steps are equal.
    std::vector<uint64_t> steps = KeySteps(100, 30);
    ASSERT_GE(steps.size(), 3u);
    ASSERT_EQ(steps[0], 10u);
    ASSERT_EQ(steps[1], 10u);
    CreateSQGrid();
    InitSQGrid();
    // The best falls by one each step, so it is 90 at the first key step 10 and 0 at step 100.
    for (iStep = 1; iStep <= 100; iStep++) {
        iBestNumFalse = uint32_t(100 - iStep);
        UpdateSQGrid();
    }
    iStep = 100;
    FinishSQGrid();
    // Each grid row has one column per key step; with iRun = 2 this row belongs to the second run.
    const uint32_t* row = aSQGrid + steps.size();
    // Only the first column holds the value at step 10; every later column, from the duplicate on,
    // is expected to hold the final best, 0.
    EXPECT_EQ(row[0], 90u);
    for (size_t col = 1; col < steps.size(); col++) EXPECT_EQ(row[col], 0u) << col;
}

// Checks after the statistics of every step (activated after them).
uint64_t falsesum;
std::vector<uint64_t> lastfalse;
// Runs after the statistics triggers each step: sums the false-clause count, records the last step
// each clause was false, and checks that the false-count histogram holds exactly the steps of its
// window.
void Shadow() {
    falsesum += iNumFalse;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) lastfalse[c] = iStep;
    }
    uint64_t window = 0;
    for (uint32_t k = 0; k <= iNumClauses; k++) window += aNumFalseCounts[k];
    // Before the window fills, the histogram holds one entry per step so far; e.g. at step 5 with
    // a window of 9 the total is 5.
    EXPECT_EQ(window, std::min<uint64_t>(iStep, iReportFalseHistCount)) << "step " << iStep;
}

TEST(UbcsatSearchStats, RestartsKeepAccumulatingAndTheWindowSums) {
    TestInstance inst = Random3(6, 14, 5);
    Prepare(inst, 60);
    // Restarts every 7 steps; the restart steps are listed in the comment above the flip check.
    iPeriodicRestart = 7;
    iReportFalseHistCount = 9;
    falsesum = 0;
    lastfalse.assign(inst.clauses.size(), 0);
    CreateTrigger("Shadow", StagePostStep, Shadow, "", "");
    ActivateTriggers("DefaultProcedures,AnyPick,CheckForRestarts,FlipCounts,UnsatCounts,BiasCounts,ClauseLast,"
                     "NumFalseCounts,Shadow");
    RunAll();
    ASSERT_FALSE(HasFailure());
    ASSERT_EQ(iStep, 60u);
    uint64_t flips = 0, unsat = 0, bias = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        flips += aFlipCounts[v];
        bias += aBiasTrueCounts[v] + aBiasFalseCounts[v];
    }
    for (uint32_t c = 0; c < iNumClauses; c++) unsat += aUnsatCounts[c];
    // 9 restart steps (1, 7, ..., 56) take no pick; the other steps flip or
    // make a null flip, counted at entry 0.
    EXPECT_EQ(flips + aFlipCounts[0], 60u - 9u);
    // Each step adds one to the unsat count of every false clause, so their total equals the
    // running sum of iNumFalse.
    EXPECT_EQ(unsat, falsesum);
    // Every variable is counted once per step, either as true or as false.
    EXPECT_EQ(bias, uint64_t(iNumVars) * iStep);
    EXPECT_EQ(std::vector<uint64_t>(aClauseLast, aClauseLast + iNumClauses), lastfalse);
}

TEST(UbcsatSearchStats, TrajectoryCountsABestAtTheLastStepOnce) {
    for (bool weighted : {false, true}) {
        for (uint64_t laststep : {4ull, 5ull}) {
            SetupUBCSAT();
            bWeighted = weighted;
            // Bests at step 1 (value 9) and at step `laststep` (value 4); the
            // run ends at step 5.
            for (iStep = 1; iStep <= 5; iStep++) {
                if (iStep == 1 || iStep == laststep) {
                    // The mean of the two bests is (9 + 4) / 2 = 6.5; when laststep is 5 the
                    // second best sits at the final step and must not be counted a second time by
                    // CalcTrajBestLM.
                    iBestNumFalse = iStep == 1 ? 9 : 4;
                    iBestStepNumFalse = iStep;
                    // The weighted bests mirror the unweighted ones, so both pairs of results must
                    // agree.
                    iBestSumFalseWeight = iBestNumFalse;
                    iBestStepSumFalseWeight = iStep;
                }
                UpdateTrajBestLM();
            }
            iStep = 5;
            CalcTrajBestLM();
            EXPECT_EQ(iTrajBestLMCount, 2u) << weighted << laststep;
            EXPECT_EQ(fTrajBestLMMean, 6.5) << weighted << laststep;
            if (weighted) {
                EXPECT_EQ(iTrajBestLMCountW, 2u) << laststep;
                EXPECT_EQ(fTrajBestLMMeanW, 6.5) << laststep;
            }
        }
    }
}

// Mobility against the assignments of the last steps.
std::vector<std::vector<uint8_t>> history;
std::vector<uint32_t> flips;
void CheckMobility() {
    // Stores the whole assignment of each step, including slot 0, so that history[size − 1 − j] is
    // the assignment j steps back.
    history.emplace_back(aVarValue, aVarValue + iNumVars + 1);
    flips.push_back(iFlipCandidate);
    if (iStep < 2) return;
    // Only distances within the flip history can be checked, and never further back than the steps
    // run so far.
    uint64_t span = std::min<uint64_t>(iStep, iVarFlipHistoryLen);
    for (uint64_t j = 1; j < span; j++) {
        const std::vector<uint8_t>& then = history[history.size() - 1 - j];
        uint32_t dist = 0;
        for (uint32_t v = 1; v <= iNumVars; v++) dist += then[v] != aVarValue[v];
        EXPECT_EQ(aMobilityWindow[j], dist) << "step " << iStep << " window " << j;
        // At most one variable flips per step, so j steps can move the assignment by at most j.
        EXPECT_LE(aMobilityWindow[j], j);
        std::vector<uint32_t> recent(flips.end() - j, flips.end());
        std::sort(recent.begin(), recent.end());
        // When the last j picks are distinct real variables, none is undone, and the distance must
        // equal j.
        if (recent[0] != 0 && std::adjacent_find(recent.begin(), recent.end()) == recent.end()) {
            EXPECT_EQ(aMobilityWindow[j], j);
        }
    }
}

TEST(UbcsatSearchStats, MobilityIsTheDistanceToEarlierAssignments) {
    TestInstance inst = Random3(12, 30, 8);
    Prepare(inst, 150);
    bMobilityColNActive = true;
    history.clear();
    flips.clear();
    CreateTrigger("CheckMobility", StagePostStep, CheckMobility, "", "");
    ActivateTriggers("DefaultProcedures,AnyPick,MobilityWindow,CheckMobility");
    RunAll();
    // The history length is expected to be one more than the 12 variables.
    EXPECT_EQ(iVarFlipHistoryLen, 13u);
    EXPECT_EQ(iStep, 150u);
}

std::vector<double> series;
void KeepQuality() { series.push_back(double(iNumFalse)); }

TEST(UbcsatSearchStats, AutocorrelationMatchesADirectComputation) {
    // Cutoff 5 is below the largest lag of 8, so lags 5 through 8 have no pairs and must read 0.
    for (uint64_t cutoff : {5ull, 40ull}) {
        TestInstance inst = Random3(8, 30, 3);
        Prepare(inst, cutoff);
        iAutoCorrMaxLen = 8;
        series.clear();
        CreateTrigger("KeepQuality", StagePostStep, KeepQuality, "", "");
        ActivateTriggers("DefaultProcedures,AnyPick,AutoCorr,AutoCorrOne,KeepQuality");
        RunAll();
        uint64_t T = series.size();
        ASSERT_EQ(T, cutoff);
        for (uint64_t lag = 1; lag <= 8; lag++) {
            double expect = 0.0;
            if (lag < T) {
                double sx = 0, sx2 = 0, sy = 0, sy2 = 0, sxy = 0;
                // Pairs each value with the one lag steps later, giving T − lag pairs for the
                // coefficient.
                for (uint64_t t = 0; t + lag < T; t++) {
                    double x = series[t], y = series[t + lag];
                    sx += x, sx2 += x * x, sy += y, sy2 += y * y, sxy += x * y;
                }
                expect = CorrelationCoeff(sx, sx2, sy, sy2, sxy, uint32_t(T - lag));
            }
            EXPECT_NEAR(aAutoCorrValues[lag - 1], expect, 1e-9) << "lag " << lag << " of " << T;
        }
        // The lag-one statistic must equal the first entry of the full table.
        EXPECT_NEAR(fAutoCorrOneVal, aAutoCorrValues[0], 1e-9);
    }
}

TEST(UbcsatSearchStats, OldVariablesLandInTheLastAgeBucket) {
    SetupUBCSAT();
    TestInstance inst(3, {{1, 2, 3}});
    inst.Install();
    iMaxVarAgeFrequency = 3;
    CreateVarAgeFrequencies();
    CreateVarLastChange();
    // Every variable, slot 0 included, was last changed at step 0, so at step 10 each has age 10.
    std::fill_n(aVarLastChange, 4, 0);
    iStep = 10;
    // Variables 1 and 2, aged 10, go past the largest bucket 3 and land in it; the null candidate
    // 0 adds nothing, per the expected counts.
    for (uint32_t v : {1u, 2u, 0u}) {
        iFlipCandidate = v;
        UpdateVarAgeFrequencies();
    }
    // Age 10 − 8 = 2 puts variable 3 in bucket 2.
    aVarLastChange[3] = 8;
    iFlipCandidate = 3;
    UpdateVarAgeFrequencies();
    EXPECT_EQ(std::vector<uint64_t>(aVarAgeFrequency, aVarAgeFrequency + 4), (std::vector<uint64_t>{0, 0, 1, 2}));
}

// The fitness-distance pairs: each local minimum with the distance of the
// step before.
std::vector<bool> minima;
std::vector<double> heights;
std::vector<uint32_t> distances;
void NoteMinimum() {
    // Records at each state update whether the current assignment is a local minimum, and its
    // number of false clauses as the height.
    minima.push_back(IsLocalMinimum(false));
    heights.push_back(double(iNumFalse));
}
void NoteDistance() { distances.push_back(iSolutionDistance); }

TEST(UbcsatSearchStats, FitnessDistancePairsThePreviousDistance) {
    TestInstance inst = Random3(10, 35, 11);
    std::string path = TempPath("solutions");
    // Holds a comment line, two 10-digit lines with a blank line between them, and a 2-digit line
    // that is too short for 10 variables.
    WriteFile(path, "# known\n0110100101\n\n1111100000\n10\n");
    Prepare(inst, 300);
    SetString(&sFilenameSoln, path.c_str());
    minima.clear();
    heights.clear();
    distances.clear();
    CreateTrigger("NoteMinimum", StageUpdateStateInfo, NoteMinimum, "", "");
    CreateTrigger("NoteDistance", StagePostStep, NoteDistance, "", "");
    ActivateTriggers("DefaultProcedures,AnyPick,FDCRun,NoteMinimum,NoteDistance");
    RunAll();
    // The solution file is only needed while the runs load it.
    remove(path.c_str());
    EXPECT_TRUE(bKnownSolutions);
    ASSERT_NE(vslKnownSoln.pNext, nullptr);
    EXPECT_EQ(vslKnownSoln.pNext->pNext, nullptr);  // the short line is refused
    // NoteMinimum runs at flip steps only; pair each with the distance
    // recorded at the end of the step before.
    double sh = 0, sh2 = 0, sd = 0, sd2 = 0, shd = 0;
    uint32_t n = 0;
    size_t k = 0;
    // Step 1 takes no flip, so minima[k] belongs to step k + 2 and is paired with distances[k],
    // the distance left at the end of step k + 1.
    for (uint64_t step = 2; step <= iStep && k < minima.size(); step++, k++) {
        if (!minima[k]) continue;
        double d = distances[step - 2];
        sh += heights[k], sh2 += heights[k] * heights[k], sd += d, sd2 += d * d, shd += heights[k] * d;
        n++;
    }
    ASSERT_GT(n, 3u);
    // The run totals must match the pairs formed here: their count, distance sum, height-distance
    // product sum and coefficient.
    EXPECT_EQ(iFDCRunCount, n);
    EXPECT_EQ(fFDCRunDistanceSum, sd);
    EXPECT_EQ(fFDCRunHeightDistanceSum, shd);
    EXPECT_EQ(fFDCRun, CorrelationCoeff(sh, sh2, sd, sd2, shd, n));
}

}  // namespace
