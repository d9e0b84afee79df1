// Random walks and derandomized algorithms: the walk picks, the restart
// period of the restarted walk and its warning, the literal-by-literal walk,
// the deterministic walk's clause order and the counted noise of the
// deterministic Adaptive Novelty+.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace sls_hand;

const char* kFcl = "DefaultProcedures,Flip+FalseClauseList,VarLastChange";
const char* kDet = "DefaultProcedures,Flip+FalseClauseList,VarLastChange,ClausePickCount,NextClauseLit,UnsatCounts";

TEST(UbcsatWalks, UniformAndConflictDirectedWalks) {
    TestInstance inst(5, {{1, 2}, {3, 4}, {-5}});
    HandState(inst, {0, 0, 1, 0, 1}, kFcl);  // (1 2) and (-5) false
    std::map<uint32_t, int> seen = Tally(PickURWalk, 500);
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(iNumRandomCalls, 500u);
    iNumRandomCalls = 0;
    seen = Tally(PickCRWalk, 600);
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_GT(seen[5], 200);  // half of the clause draws
    EXPECT_EQ(iNumRandomCalls, 1200u);
    HandState(inst, {1, 0, 1, 0, 0}, kFcl);
    iFlipCandidate = 0;
    PickCRWalk();
    EXPECT_EQ(iFlipCandidate, 0u);
    EXPECT_EQ(iNumRandomCalls, 0u);
}

// 40 variables: the restart period is 3n = 120; a -srestart given with it
// is overridden after one warning.
TEST(UbcsatWalks, RestartedWalkPeriod) {
    std::vector<std::vector<int>> clauses;
    for (int v = 1; v <= 40; v++) clauses.push_back({v, -(v % 40 + 1)});
    struct Case {
        std::vector<std::string> args;
        const char* warning;
    };
    const Case cases[] = {
        {{"-alg", "crwalk", "-v", "schoening"}, ""},
        {{"-alg", "crwalk", "-v", "schoening", "-w"}, ""},
        {{"-alg", "crwalk", "-v", "schoening", "-srestart", "7"},
         "# Warning! Changing -prestart value to match Schoening's Algorithm\n"},
    };
    for (const Case& c : cases) {
        TestInstance inst(40, clauses);
        Parse(c.args);
        inst.Install();
        ::testing::internal::CaptureStderr();
        RunProcedures(StageCreateData);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.warning);
        EXPECT_EQ(iPeriodicRestart, 120u);
        for (uint64_t step : {119ull, 120ull, 121ull, 240ull}) {
            iStep = step;
            bRestart = false;
            RunProcedures(StageRestartCheck);
            EXPECT_EQ(bRestart, step % 120 == 0) << step;
        }
    }
}

TEST(UbcsatWalks, LiteralByLiteralWalk) {
    TestInstance inst(4, {{1, 2, 3}, {4}});
    for (double vfp : {1.0, 0.0}) {
        HandState(inst, {0, 0, 0, 1}, "DefaultProcedures,Flip+FalseClauseList,InitLLLWalk");
        iLLLWalkVarFlipProb = FloatToProb(vfp);
        ASSERT_EQ(iLLLWalkClausePosition, 0u);
        std::vector<uint32_t> flips;
        for (int k = 0; k < 7; k++) {
            PickLLLWalk();
            flips.push_back(iFlipCandidate);
        }
        if (vfp == 1.0) {
            // One clause draw per pass over the clause's three literals.
            EXPECT_EQ(flips, (std::vector<uint32_t>{1, 2, 3, 1, 2, 3, 1}));
            EXPECT_EQ(iNumRandomCalls, 3u + 7u);
        } else {
            EXPECT_EQ(flips, (std::vector<uint32_t>(7, 0)));
            EXPECT_EQ(iNumRandomCalls, 3u);  // no draw for probability 0
        }
    }
}

TEST(UbcsatWalks, DeterministicWalkServesTheLeastPickedClause) {
    // All three clauses false at 0 0 0 0.
    TestInstance inst(4, {{4, 1}, {2, 3}, {3, 4}});
    HandState(inst, {0, 0, 0, 0}, kDet);
    ASSERT_EQ(iNumFalse, 3u);
    // The list order is not the index order: ties still go to the index.
    std::reverse(aFalseList, aFalseList + 3);
    for (uint32_t k = 0; k < 3; k++) aFalseListPos[aFalseList[k]] = k;
    PickDCRWalk();
    EXPECT_EQ(iClausePick, 0u);  // every ratio 0: the smallest index
    EXPECT_EQ(iFlipCandidate, 4u);
    EXPECT_EQ(aNextClauseLit[0], 1u);
    EXPECT_EQ(aClausePickCount[0], 1u);
    EXPECT_EQ(aUnsatCounts[1], 1u);
    PickDCRWalk();
    EXPECT_EQ(iClausePick, 1u);
    EXPECT_EQ(iFlipCandidate, 2u);
    PickDCRWalk();
    EXPECT_EQ(iClausePick, 2u);
    PickDCRWalk();
    EXPECT_EQ(iClausePick, 0u);  // every ratio 1/4: the smallest index
    EXPECT_EQ(iFlipCandidate, 1u);
    EXPECT_EQ(aNextClauseLit[0], 0u);  // wrapped
    EXPECT_EQ(iNumRandomCalls, 0u);
}

// (1 2) false: 1 breaks nothing (best), 2 breaks (-2 3); 1 is the youngest.
TEST(UbcsatWalks, DeterministicNoveltyCountsItsNoise) {
    TestInstance inst(3, {{1, 2}, {-2, 3}});
    HandState(inst, {0, 0, 0}, "DefaultProcedures,Flip+FalseClauseList,VarLastChange,NextClauseLit");
    aVarLastChange[1] = 4;
    iWp = FloatToProb(0.01);
    EXPECT_EQ(ProbToInvInt(iWp), 100u);
    // The first noise increase: 1/5 of the range, counters 51 and 205.
    iNovNoise = 0;
    iCountNovNoise0 = iCountNovNoise1 = 1;
    iLastAdaptStep = 0;
    iLastAdaptNumFalse = iNumFalse;
    uint32_t clauses = iNumClauses;
    iNumClauses = 60;
    iStep = 11;
    AdaptNoveltyNoiseDet();
    iNumClauses = clauses;
    ASSERT_EQ(iNovNoise, 858993459u);
    EXPECT_EQ(iCountNovNoise1, 51u);
    EXPECT_EQ(iCountNovNoise0, 205u);
    std::vector<uint32_t> flips;
    for (uint64_t step = 201; step <= 206; step++) {
        iStep = step;
        PickDANOVP();
        flips.push_back(iFlipCandidate);
    }
    EXPECT_EQ(flips, (std::vector<uint32_t>{2, 1, 1, 1, 1, 2}));
    EXPECT_EQ(iCountNovNoise1, 53u);
    EXPECT_EQ(iCountNovNoise0, 209u);
    // Every hundredth step a pseudo-walk: the clause's next literal in turn.
    iStep = 300;
    PickDANOVP();
    EXPECT_EQ(iFlipCandidate, 1u);
    PickDANOVP();
    EXPECT_EQ(iFlipCandidate, 2u);
    EXPECT_EQ(iCountNovNoise1 + iCountNovNoise0, 262u);
    EXPECT_EQ(iNumRandomCalls, 0u);
    // A change that leaves the noise at 0 sets both counters to 1; a step
    // without a change leaves them.
    iLastAdaptStep = iStep;
    iNovNoise = 0;
    AdaptNoveltyNoiseDet();
    EXPECT_EQ(iCountNovNoise1 + iCountNovNoise0, 262u);
    iLastAdaptNumFalse = iNumFalse + 1;
    AdaptNoveltyNoiseDet();
    EXPECT_EQ(iNovNoise, 0u);
    EXPECT_EQ(iCountNovNoise1, 1u);
    EXPECT_EQ(iCountNovNoise0, 1u);
}

}  // namespace
