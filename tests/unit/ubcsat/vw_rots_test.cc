// Variable weighting (VW1, VW2, VW2 with redrawn settings) and robust tabu
// search (RoTS, IRoTS): choices on hand-built states, the tenure intervals
// and their redraws, the phase control with its restores, and comparisons
// of whole trajectories.
#include "weighting_util.hh"

namespace {

using namespace ubcsat;
using namespace weighting_test;
using ubcsat_test::TestInstance;

// (1 2 3) false; 1 and 2 break one clause, 3 breaks two.
TEST(UbcsatVW, Vw1TieGoesToTheLeastFlipped) {
    TestInstance inst(5, {{1, 2, 3}, {-1, 4}, {-2, 4}, {-3, 4}, {-3, 5}});
    Begin({"-alg", "vw1", "-wp", "0"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0, 0, 0});
    aFlipCounts[1] = 5, aFlipCounts[2] = 3, aFlipCounts[3] = 0;
    for (uint32_t k = 0; k < 20; k++) {
        RandomSeed(k);
        PickVW1();
        EXPECT_EQ(iFlipCandidate, 2u);
    }
    // The walk takes a random literal of the clause.
    iWp = FloatToProb(1.0);
    std::set<uint32_t> seen;
    for (uint32_t k = 0; k < 60; k++) {
        RandomSeed(k);
        PickVW1();
        seen.insert(iFlipCandidate);
    }
    EXPECT_EQ(seen, (std::set<uint32_t>{1, 2, 3}));
}

// (1 2 3) false; 1 and 2 break nothing: both candidates whatever their counts.
TEST(UbcsatVW, Vw1BreakFreeLiteralsAreAllCandidates) {
    TestInstance inst(4, {{1, 2, 3}, {-3, 4}});
    Begin({"-alg", "vw1", "-wp", "1"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0, 0});
    aFlipCounts[1] = 9, aFlipCounts[2] = 1;
    PickVW1();
    EXPECT_EQ(iNumCandidates, 2u);
    EXPECT_EQ(iBestScore, 0);
    EXPECT_TRUE(iFlipCandidate == 1 || iFlipCandidate == 2);
}

std::vector<uint32_t> Trajectory(const std::vector<std::string>& args, TestInstance& inst, int steps) {
    Begin(args, inst, 17);
    std::vector<uint32_t> flips;
    for (int s = 0; s < steps; s++) {
        Step();
        flips.push_back(iFlipCandidate);
    }
    FreeRAM();
    return flips;
}

TEST(UbcsatVW, Vw2WithoutWeightingFactorIsWalkSat) {
    std::mt19937 gen(3);
    TestInstance inst = RandomKSat(50, 300, 3, gen);
    auto vw2 = Trajectory({"-alg", "vw2", "-c", "0", "-wp", "0.3", "-cutoff", "5000"}, inst, 2000);
    auto walksat = Trajectory({"-alg", "walksat", "-wp", "0.3", "-cutoff", "5000"}, inst, 2000);
    EXPECT_EQ(vw2, walksat);
    // The default factor departs from it.
    auto weighted = Trajectory({"-alg", "vw2", "-wp", "0.3", "-cutoff", "5000"}, inst, 2000);
    EXPECT_NE(weighted, walksat);
}

TEST(UbcsatVW, Vw2AutoRedrawSteps) {
    std::mt19937 gen(4);
    TestInstance inst = RandomKSat(60, 400, 3, gen);
    Begin({"-alg", "vw2", "-v", "2005", "-cutoff", "10000"}, inst, 5);
    std::vector<uint64_t> redraws;
    uint64_t next = 0;
    for (int s = 0; s < 3300; s++) {
        Step();
        if (iStep <= 1000) {
            ASSERT_EQ(iMaxExpProbability, 1u);
            ASSERT_EQ(fVW2Smooth, double(0.1f));
        }
        if (iNextVW2AutoAdjustStep != next) redraws.push_back(iStep), next = iNextVW2AutoAdjustStep;
    }
    // Set at the first step, then redrawn at 1001 and 1101 steps later.
    EXPECT_EQ(redraws, (std::vector<uint64_t>{1, 1001, 2102}));
    EXPECT_EQ(iNextVW2AutoAdjustStep, 2102u + 1210u);
}

// The second visited literal breaks more but weighs less: it replaces the
// first with probability 1/2 (the exponent capped at 1).
TEST(UbcsatVW, Vw2AutoBoundedReplacement) {
    TestInstance inst(5, {{1, 2}, {-1, 3}, {-2, 4}, {-2, 5}, {-2, 3}});
    Begin({"-alg", "vw2", "-v", "2005"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0, 0, 0});
    aVW2Weights[1] = 10, aVW2Weights[2] = 2;
    uint32_t second = 0, runs = 0;
    for (uint32_t k = 0; k < 4000; k++) {
        RandomSeed(k);
        iNumRandomCalls = 0;
        // Visits starting at literal 1 only.
        PickVW2Auto();
        if (iBestScore != 1) continue;
        runs++;
        second += iFlipCandidate == 2;
    }
    ASSERT_GT(runs, 1000u);
    // Started at 2 it is always 1 (fewer breaks); started at 1, half the time 2.
    EXPECT_NEAR(double(second) / double(runs), 0.25, 0.04);
}

TEST(UbcsatRoTS, TenureIntervalAndRedraws) {
    std::mt19937 gen(6);
    TestInstance inst = RandomKSat(20, 150, 3, gen);
    Begin({"-alg", "rots"}, inst, 9);
    EXPECT_EQ(iTabuTenureLow, 8u);
    EXPECT_EQ(iTabuTenureHigh, 12u);
    std::set<uint32_t> tenures;
    for (int s = 0; s < 4000; s++) {
        Step();
        tenures.insert(iTabuTenure);
    }
    EXPECT_EQ(tenures, (std::set<uint32_t>{8, 9, 10, 11}));
}

// (1 2) and (3 4) false, (-3 5) and (-4 5) make 3 and 4 worse than 1 and 2.
TEST(UbcsatRoTS, StaleAndAspiringVariables) {
    TestInstance inst(5, {{1, 2}, {3, 4}, {-3, 5}, {-4, 5}, {-1, -2, 5}});
    Begin({"-alg", "rots", "-tabu", "3", "-tabuinterval", "0"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0, 0, 0});
    iStep = 200;
    for (uint32_t v = 1; v <= 5; v++) aVarLastChange[v] = 190;
    iBestNumFalse = 2;
    PickRoTS();
    EXPECT_TRUE(iFlipCandidate == 1 || iFlipCandidate == 2);
    // Variable 4, not flipped for more than 10n steps, is taken at once.
    aVarLastChange[4] = 200 - 51;
    PickRoTS();
    EXPECT_EQ(iFlipCandidate, 4u);
    // Everything tabu and no flip below the best of the run: a null flip.
    for (uint32_t v = 1; v <= 5; v++) aVarLastChange[v] = 199;
    iBestNumFalse = 1;
    PickRoTS();
    EXPECT_EQ(iFlipCandidate, 0u);
    // Flipping 1 leaves one false clause, a new best: taken despite the tabu.
    iBestNumFalse = 2;
    PickRoTS();
    EXPECT_EQ(iFlipCandidate, 1u);
}

TEST(UbcsatRoTS, IrotsDerivedSettings) {
    std::mt19937 gen(7);
    TestInstance inst = RandomKSat(100, 420, 3, gen);
    Begin({"-alg", "irots"}, inst, 3);
    EXPECT_EQ(iLSTabuTenure, 14u);
    EXPECT_EQ(iLSTabuTenureLow, 11u);
    EXPECT_EQ(iLSTabuTenureHigh, 17u);
    EXPECT_EQ(iIrotsEscapeSteps, 2500u);
    EXPECT_EQ(iIrotsPerturbSteps, 90u);
    EXPECT_EQ(iPerturbTabuTenure, 45u);
    EXPECT_EQ(iPerturbTabuTenureLow, 34u);
    EXPECT_EQ(iPerturbTabuTenureHigh, 56u);
    EXPECT_EQ(iTabuTenure, 14u);
}

// Score of every variable counted from scratch.
std::vector<int32_t> Scores() {
    std::vector<int32_t> score(iNumVars + 1, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        uint32_t t = TrueLits(c);
        if (t == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) score[GetVar(pClauseLits[c][j])]--;
        } else if (t == 1) {
            score[OnlyTrueVar(c)]++;
        }
    }
    return score;
}

// With -pnoise 0 a worse local optimum is undone (the state rebuilt from the
// saved assignment) and a no-worse one kept; phases follow their lengths.
TEST(UbcsatRoTS, IrotsAcceptanceWithoutNoise) {
    std::mt19937 gen(8);
    TestInstance inst = RandomKSat(30, 200, 3, gen);
    Begin({"-alg", "irots", "-pnoise", "0", "-esteps", "40", "-psteps", "10"}, inst, 3);
    uint32_t restores = 0, keeps = 0;
    std::vector<uint8_t> saved;
    uint64_t savedvalue = 0;
    for (int s = 0; s < 6000; s++) {
        uint32_t mode = iIrotsMode;
        Step();
        if (mode == 0 && iIrotsMode == 1) {
            EXPECT_EQ(iStep, iVarLastChangeReset);
            saved.assign(aIrotsBackup + 1, aIrotsBackup + 1 + iNumVars);
            savedvalue = iIrotsSavedValue;
        }
        if (mode == 2 && iIrotsMode == 1) {
            std::vector<uint8_t> now(aVarValue + 1, aVarValue + 1 + iNumVars);
            if (now == saved && iNumFalse == savedvalue && iIrotsSavedValue == savedvalue) {
                // Restored (or kept an identical optimum): every structure recounted.
                restores++;
                ASSERT_EQ(Scores(), std::vector<int32_t>(aVarScore, aVarScore + iNumVars + 1));
                uint32_t falsecount = 0;
                for (uint32_t c = 0; c < iNumClauses; c++) falsecount += TrueLits(c) == 0;
                ASSERT_EQ(iNumFalse, falsecount);
            } else {
                keeps++;
                ASSERT_LE(iIrotsSavedValue, savedvalue);  // only a no-worse optimum is kept
                ASSERT_EQ(iIrotsSavedValue, iNumFalse);
            }
            saved.assign(aIrotsBackup + 1, aIrotsBackup + 1 + iNumVars);
            savedvalue = iIrotsSavedValue;
        }
        if (mode == 1 && iIrotsMode == 2) {
            EXPECT_EQ(iStep, iIrotsLSBestStep);
        }
    }
    EXPECT_GT(restores, 0u);
    EXPECT_GT(keeps, 0u);
}

}  // namespace
