// The clause-weighting algorithms: SAPS, RSAPS, SAPS/NR, the weighted SAPS
// variants, PAWS and DDFW: penalty bookkeeping against recounts over whole
// runs, the local-minimum updates on hand-built states, and the candidate,
// donor and initial-weight limits.
#include "weighting_util.hh"

namespace {

using namespace ubcsat;
using namespace weighting_test;
using ubcsat_test::TestInstance;

// Every clause-weighting registration keeps its penalty bookkeeping exact
// over a long run; the PAWS list holds exactly the raised clauses, DDFW's
// total stays fixed, and PAWS smooths once per maxinc+1 scalings.
TEST(UbcsatClauseWeighting, BookkeepingAgreesWithRecountEveryStep) {
    struct Case {
        std::vector<std::string> args;
        bool weighted, integer;
    };
    const Case cases[] = {
        {{"-alg", "saps", "-ps", "0.3", "-alpha", "3"}, false, false},
        {{"-alg", "rsaps", "-alpha", "2"}, false, false},
        {{"-alg", "sapsnr", "-ps", "0.25"}, false, false},
        {{"-alg", "saps", "-v", "winit", "-w", "-ps", "0.3"}, true, false},
        {{"-alg", "saps", "-v", "wsmooth", "-w", "-ps", "0.3"}, true, false},
        {{"-alg", "paws", "-maxinc", "3"}, false, true},
        {{"-alg", "ddfw", "-winit", "5", "-tl", "0.5"}, false, true},
    };
    std::mt19937 gen(59);
    for (const Case& c : cases) {
        TestInstance inst = RandomKSat(40, 260, 3, gen, c.weighted);
        Begin(c.args, inst, 7, "NullFlips");
        uint64_t scalings = 0;
        for (int s = 0; s < 3000; s++) {
            Step();
            if (c.integer) {
                ExpectINTConsistent(c.args[1].c_str());
            } else {
                ExpectFLConsistent(c.args[1].c_str());
            }
            if (HasFailure()) return;
            if (c.args[1] == "paws") {
                scalings += iFlipCandidate == 0 && iStep > 1;
                ASSERT_EQ(iPawsSmoothCounter, scalings % 4);
                uint32_t raised = 0;
                for (uint32_t cl = 0; cl < iNumClauses; cl++) {
                    ASSERT_GE(aClausePenaltyINT[cl], 1u);
                    if (aClausePenaltyINT[cl] > 1) {
                        raised++;
                        ASSERT_EQ(aPenClauseList[aPenClauseListPos[cl]], cl);
                    }
                }
                ASSERT_EQ(iNumPenClauseList, raised);
            }
            if (c.args[1] == "ddfw") {
                ASSERT_EQ(iTotalPenaltyINT, iNumClauses * 5);
            }
        }
        if (c.args[1] == "paws") {
            EXPECT_GT(scalings, 40u);
        }
        FreeRAM();
    }
}

// (1 2) false at the all-false assignment; -1 and -2 are critical in (-1 3)
// and (-2 3), -3 in (-3): no flip lowers the penalised objective.
TestInstance SmallSaps() { return TestInstance(3, {{1, 2}, {-1, 3}, {-2, 3}, {-3}}); }

TEST(UbcsatClauseWeighting, SapsWalkAtALocalMinimumNeitherScalesNorSmooths) {
    TestInstance inst = SmallSaps();
    Begin({"-alg", "saps", "-wp", "1", "-ps", "1"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0});
    ASSERT_EQ(iNumFalse, 1u);  // (1 2); every flip breaks as much as it makes
    std::vector<double> before(aClausePenaltyFL, aClausePenaltyFL + iNumClauses);
    iStep = 2;
    PickSAPS();
    ASSERT_NE(iFlipCandidate, 0u);
    PostFlipSAPS();
    EXPECT_EQ(std::vector<double>(aClausePenaltyFL, aClausePenaltyFL + iNumClauses), before);
    EXPECT_EQ(fBasePenaltyFL, 1.0);
    // The same minimum without the walk: smoothed (probability 1) and scaled.
    iWp = 0;
    PickSAPS();
    ASSERT_EQ(iFlipCandidate, 0u);
    PostFlipSAPS();
    EXPECT_GT(fBasePenaltyFL, 1.0);
    EXPECT_GT(aClausePenaltyFL[0], aClausePenaltyFL[1]);
    ExpectFLConsistent("saps");
}

// Without smoothing the base penalty only ever shrinks by factors of 1000.
TEST(UbcsatClauseWeighting, PsZeroNeverSmooths) {
    std::mt19937 gen(5);
    for (const char* alg : {"saps", "sapsnr"}) {
        TestInstance inst = RandomKSat(30, 200, 3, gen);
        Begin({"-alg", alg, "-ps", "0", "-alpha", "2"}, inst, 11, "NullFlips");
        for (int s = 0; s < 4000; s++) {
            Step();
            double e = std::log10(fBasePenaltyFL) / 3.0;
            ASSERT_NEAR(e, std::round(e), 1e-9) << alg << " step " << iStep;
        }
        EXPECT_LT(fBasePenaltyFL, 1.0) << alg;  // renormalised at least once
        FreeRAM();
    }
}

// A false clause above 1000: everything shrinks by 1000 before the scaling.
TEST(UbcsatClauseWeighting, RenormalisationBeforeScaling) {
    TestInstance inst = SmallSaps();
    Begin({"-alg", "saps", "-wp", "0", "-ps", "0", "-alpha", "2"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0});
    aClausePenaltyFL[0] = 1500.0;
    aClausePenaltyFL[1] = 4.0;
    fTotalPenaltyFL = 1506.0;
    InitMakeBreakPenaltyFL();
    iFlipCandidate = 0;
    PostFlipSAPS();
    EXPECT_DOUBLE_EQ(fBasePenaltyFL, 0.001);
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[0], 1.5 * 2.0);
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[1], 0.004);
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[3], 0.001);
    ExpectFLConsistent("renormalised");
    // The test comes before the scaling: 600 scaled past 1000 stays unshrunk.
    aClausePenaltyFL[0] = 600.0;
    fTotalPenaltyFL = 600.0 + 0.004 + 0.001 + 0.001;
    InitMakeBreakPenaltyFL();
    PostFlipSAPS();
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[0], 1200.0);
    EXPECT_DOUBLE_EQ(fBasePenaltyFL, 0.001);
}

TEST(UbcsatClauseWeighting, RsapsSmoothingZeroesItsProbability) {
    TestInstance inst = SmallSaps();
    Begin({"-alg", "rsaps", "-wp", "0"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0});
    iStep = 2;
    iRPs = FloatToProb(1.0);
    iLastAdaptStep = iStep;
    iLastAdaptNumFalse = iNumFalse;
    iFlipCandidate = 0;
    PostFlipRSAPS();
    EXPECT_GT(fBasePenaltyFL, 1.0);
    EXPECT_EQ(iRPs, 0u);
    // Only an improvement raises it again: by a fifth of the way to 1.
    iStep = 3;
    iLastAdaptStep = iStep;
    iLastAdaptNumFalse = iNumFalse + 1;
    iFlipCandidate = 1;
    PostFlipRSAPS();
    EXPECT_NEAR(ProbToFloat(iRPs), 0.2, 1e-6);
}

TEST(UbcsatClauseWeighting, SapsnrDrawsNoRandomNumber) {
    std::mt19937 gen(8);
    TestInstance inst = RandomKSat(30, 200, 3, gen);
    Begin({"-alg", "sapsnr", "-ps", "0.2"}, inst, 2, "NullFlips,CountRandom");
    Step();
    uint64_t draws = iNumRandomCalls;
    for (int s = 0; s < 3000; s++) Step();
    EXPECT_EQ(iNumRandomCalls, draws);
    EXPECT_GT(iNumNullFlips, 20u);
}

// Smoothing with rho 0 moves every penalty onto its clause weight.
TEST(UbcsatClauseWeighting, WeightedSmoothingMovesTowardTheWeights) {
    TestInstance inst(3, {{1, 2}, {-1, 3}, {-2, 3}, {-3}}, {4, 7, 2, 9});
    Begin({"-alg", "saps", "-v", "wsmooth", "-w", "-wp", "0"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0});
    EXPECT_EQ(aClausePenaltyFL[1], 7.0);  // initialised to the weights
    aClausePenaltyFL[0] = 40.0;
    InitMakeBreakPenaltyFL();
    fTotalPenaltyFL = 58.0;
    fRho = 0.5;
    SmoothSAPSWSmooth();
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[0], 22.0);
    EXPECT_DOUBLE_EQ(aClausePenaltyFL[1], 7.0);
    ExpectFLConsistent("wsmooth");
}

// False (1 2), (1), (1); -1 critical in (-1 3) and (-1 4): variable 1 (three
// false clauses) and 2 (one) both score -1 and 1 enters the list 3 times.
TEST(UbcsatClauseWeighting, PawsPicksByFalseClauseCount) {
    TestInstance inst(4, {{1, 2}, {1}, {1}, {-1, 3}, {-1, 4}});
    Begin({"-alg", "paws"}, inst, 3);
    Step();
    SetAssignment({0, 0, 0, 0});
    uint32_t ones = 0, twos = 0;
    for (uint32_t k = 0; k < 4000; k++) {
        RandomSeed(k);
        PickPAWS();
        ASSERT_EQ(iNumCandidates, 4u);
        ones += iFlipCandidate == 1;
        twos += iFlipCandidate == 2;
    }
    EXPECT_EQ(ones + twos, 4000u);
    EXPECT_NEAR(double(ones) / double(twos), 3.0, 0.35);
}

// (1 2) false; 1 and 2 each critical once: best score exactly 0.
TEST(UbcsatClauseWeighting, PawsFlatMoves) {
    TestInstance inst(3, {{1, 2}, {-1, 3}, {-2, 3}});
    for (const char* flat : {"0", "1"}) {
        Begin({"-alg", "paws", "-pflat", flat}, inst, 3);
        Step();
        SetAssignment({0, 0, 0});
        for (uint32_t k = 0; k < 50; k++) {
            PickPAWS();
            EXPECT_EQ(iFlipCandidate != 0, flat[0] == '1');
        }
        FreeRAM();
    }
}

// Three clauses of ten literals, all false: thirty repeated entries, ten times
// the number of clauses, fit the list.
TEST(UbcsatClauseWeighting, RepeatedCandidatesFitTheList) {
    TestInstance inst(10);
    for (int c = 0; c < 3; c++) inst.clauses.push_back({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    for (const char* alg : {"paws", "ddfw"}) {
        Begin({"-alg", alg}, inst, 3);
        Step();
        SetAssignment(std::vector<int>(10, 0));
        PickPAWS();
        EXPECT_EQ(iNumCandidates, 30u);
        EXPECT_NE(iFlipCandidate, 0u);
        for (int s = 0; s < 20; s++) Step();
        FreeRAM();
    }
}

// (1 2) false; the satisfied (1 3) and (2 3) share its literals.
TEST(UbcsatClauseWeighting, DdfwTransfersOneOrTwo) {
    TestInstance inst(3, {{1, 2}, {1, 3}, {2, 3}});
    struct Case {
        uint32_t donor;
        uint32_t given;
    };
    for (const Case& c : {Case{8, 1}, Case{9, 2}, Case{12, 2}}) {
        Begin({"-alg", "ddfw", "-tl", "1", "-winit", "8"}, inst, 3);
        Step();
        SetAssignment({0, 0, 1});
        aClausePenaltyINT[1] = c.donor;
        aClausePenaltyINT[2] = 8;  // never above the donor: (1 3) gives
        iTotalPenaltyINT = aClausePenaltyINT[0] + aClausePenaltyINT[1] + aClausePenaltyINT[2];
        InitMakeBreakPenaltyINT();
        iFlipCandidate = 0;
        uint32_t total = iTotalPenaltyINT;
        DistributeDDFW();
        EXPECT_EQ(aClausePenaltyINT[0], 8 + c.given) << c.donor;
        EXPECT_EQ(aClausePenaltyINT[0] + aClausePenaltyINT[1] + aClausePenaltyINT[2], total);
        ExpectINTConsistent("ddfw");
        FreeRAM();
    }
}

// No satisfied clause at the initial weight: the false clause gets nothing,
// and the step ends (the random donor search would never find one).
TEST(UbcsatClauseWeighting, DdfwWithoutAnyDonorSkipsTheTransfer) {
    TestInstance inst(3, {{1, 2}, {1, 3}, {2, 3}});
    Begin({"-alg", "ddfw", "-tl", "0", "-winit", "8"}, inst, 3, "CountRandom");
    Step();
    SetAssignment({0, 0, 1});
    aClausePenaltyINT[1] = 7;
    aClausePenaltyINT[2] = 7;
    InitMakeBreakPenaltyINT();
    iFlipCandidate = 0;
    DistributeDDFW();
    EXPECT_EQ(aClausePenaltyINT[0], 8u);
    EXPECT_EQ(aClausePenaltyINT[1], 7u);
    // With a donor the random search takes it, drawing as before.
    aClausePenaltyINT[2] = 8;
    iTotalPenaltyINT = 8 + 7 + 8;
    InitMakeBreakPenaltyINT();
    DistributeDDFW();
    EXPECT_EQ(aClausePenaltyINT[0], 9u);
    EXPECT_EQ(aClausePenaltyINT[2], 7u);
    ExpectINTConsistent("ddfw");
}

TEST(UbcsatClauseWeighting, DdfwRejectsInitialWeightZero) {
    TestInstance inst(3, {{1, 2}, {1, 3}, {2, 3}});
    EXPECT_EXIT(Begin({"-alg", "ddfw", "-winit", "0"}, inst, 3), ::testing::ExitedWithCode(1), "");
}

}  // namespace
