// The GSAT family: picks on hand-built states (ties, ages, tabu, restarts,
// random walks), the SAMD last-change rule and the null flip when every
// variable is tabu.
#include <map>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace sls_hand;

const char* kScores = "DefaultProcedures,Flip+VarScore,VarLastChange,FalseClauseList";
const char* kScoresW = "DefaultProceduresW,Flip+VarScoreW,VarLastChange,FalseClauseList";

// Ten variables, one clause (1) that is true: flipping 1 breaks it, the nine
// others tie at score 0, more tying variables than clauses.
TestInstance TenVarsOneClause() { return TestInstance(10, {{1}}); }

TEST(UbcsatGSat, TiesAmongMoreVariablesThanClauses) {
    struct Case {
        const char* name;
        void (*pick)();
        std::vector<uint32_t> older;  // variables flipped before the others
        std::vector<uint32_t> expect;
    };
    const Case cases[] = {
        {"gsat simple", PickGSatSimple, {}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"gsat simple, ages ignored", PickGSatSimple, {3, 5}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"hsat", PickHSat, {3, 5, 9}, {3, 5, 9}},
        {"hsat, all the same age", PickHSat, {}, {2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"hsat, the older variable breaks", PickHSat, {1, 4}, {4}},
    };
    for (const Case& c : cases) {
        TestInstance inst = TenVarsOneClause();
        HandState(inst, {1, 0, 0, 0, 0, 0, 0, 0, 0, 0}, kScores);
        ASSERT_EQ(iNumClauses, 1u);
        for (uint32_t v = 1; v <= 10; v++) aVarLastChange[v] = 4;
        for (uint32_t v : c.older) aVarLastChange[v] = 2;
        int rounds = 200 * int(c.expect.size());
        std::map<uint32_t, int> seen = Tally(c.pick, rounds);
        EXPECT_EQ(iBestScore, 0) << c.name;
        ASSERT_EQ(seen.size(), c.expect.size()) << c.name;
        for (uint32_t v : c.expect) {
            EXPECT_GT(seen[v], 130) << c.name << " var " << v;
            EXPECT_LT(seen[v], 270) << c.name << " var " << v;
        }
        // One draw per pick, none for a single candidate.
        EXPECT_EQ(iNumRandomCalls, c.expect.size() > 1 ? uint64_t(rounds) : 0u) << c.name;
    }
}

// (2) false, (-1 3) true: 2 makes a clause (score -1), 1 breaks one (+1),
// 3 changes nothing (0).
TEST(UbcsatGSat, TabuAfterRestartAndWhenEverythingIsTabu) {
    TestInstance inst(3, {{2}, {-1, 3}});
    struct Case {
        const char* name;
        bool weighted;
        uint32_t tenure;
        bool restart;  // re-initialised at step 20; otherwise last changes by hand
        std::vector<uint64_t> lastchange;
        uint32_t flip;
    };
    const Case cases[] = {
        // Right after a restart at step 20 nothing is tabu: the best, 2.
        {"restart", false, 10, true, {}, 2},
        {"restart, weighted", true, 10, true, {}, 2},
        // 2, flipped at step 24, is tabu: the next best, 3.
        {"2 tabu", false, 10, false, {0, 24, 0}, 3},
        {"2 tabu, weighted", true, 10, false, {0, 24, 0}, 3},
        // A tenure beyond the variable count: everything tabu, a null flip
        // (not the variable an earlier step left in the list).
        {"all tabu", false, 100, false, {21, 22, 23}, 0},
        {"all tabu, weighted", true, 100, false, {21, 22, 23}, 0},
    };
    for (const Case& c : cases) {
        HandState(inst, {0, 0, 0}, c.weighted ? kScoresW : kScores, c.weighted);
        iTabuTenure = c.tenure;
        iStep = 20;
        RunProcedures(StageInitStateInfo);
        if (!c.restart) {
            for (uint32_t v = 1; v <= 3; v++) aVarLastChange[v] = c.lastchange[v - 1];
        }
        iStep = 25;
        aCandidateList[0] = 1;
        iNumCandidates = 1;
        if (c.weighted) {
            PickGSatTabuW();
        } else {
            PickGSatTabu();
        }
        EXPECT_EQ(iFlipCandidate, c.flip) << c.name;
    }
}

TEST(UbcsatGSat, SamdKeepsTheLastChangeOfAnImprovingFlip) {
    TestInstance inst(3, {{1, 2}, {-1, 3}});
    struct Case {
        bool weighted;
        int64_t best;
        uint64_t expect;
    };
    for (const Case& c : {Case{false, -2, 3}, Case{false, 0, 9}, Case{false, 1, 9}, Case{true, -2, 3},
                          Case{true, 0, 9}}) {
        HandState(inst, {0, 0, 0}, c.weighted ? kScoresW : kScores, c.weighted);
        aVarLastChange[2] = 3;
        iStep = 9;
        iFlipCandidate = 2;
        if (c.weighted) {
            iBestScoreWeight = c.best;
            SAMDUpdateVarLastChangeW();
        } else {
            iBestScore = int32_t(c.best);
            SAMDUpdateVarLastChange();
        }
        EXPECT_EQ(aVarLastChange[2], c.expect) << c.weighted << " " << c.best;
    }
    // With a best score of 0 the flipped variable is tabu for the tenure.
    HandState(inst, {0, 0, 0}, kScores);
    iTabuTenure = 3;
    iStep = 9;
    iFlipCandidate = 2;
    iBestScore = 0;
    SAMDUpdateVarLastChange();
    for (uint64_t step : {10ull, 11ull, 12ull, 13ull}) {
        iStep = step;
        EXPECT_EQ(aVarLastChange[2] >= GSatTabuThreshold(), step <= 12) << step;
    }
}

// (1) (-1) at 0: flipping 1 makes one clause and breaks the other (score
// 0, a restart); (1) (-1 2) at 0 1: flipping 1 improves.
TEST(UbcsatGSat, RGSatRestartsInTheSameStepWithoutAnImprovingFlip) {
    struct Case {
        const char* name;
        TestInstance inst;
        std::vector<int> values;
        bool weighted;
        bool restart;
    };
    Case cases[] = {
        {"local minimum", TestInstance(1, {{1}, {-1}}), {0}, false, true},
        {"local minimum, weighted", TestInstance(1, {{1}, {-1}}, {3, 3}), {0}, true, true},
        {"improving flip", TestInstance(2, {{1}, {-1, 2}}), {0, 1}, false, false},
        {"improving flip, weighted", TestInstance(1, {{1}, {-1}}, {5, 3}), {0}, true, false},
        {"solved", TestInstance(2, {{1}, {2}}), {1, 1}, false, true},
    };
    for (Case& c : cases) {
        HandState(c.inst, c.values, c.weighted ? kScoresW : kScores, c.weighted);
        bRestart = false;
        iFlipCandidate = 0;
        if (c.weighted) {
            PickRGSatW();
        } else {
            PickRGSat();
        }
        EXPECT_EQ(bRestart, c.restart) << c.name;
        EXPECT_EQ(iFlipCandidate, c.restart ? 0u : 1u) << c.name;
    }
    // The first step of a run re-initialises anyway: no scan, no draw.
    TestInstance inst(3, {{1, 2, 3}});
    HandState(inst, {0, 0, 0}, kScores);
    iStep = 1;
    bRestart = true;
    PickRGSat();
    EXPECT_TRUE(bRestart);
    EXPECT_EQ(iNumRandomCalls, 0u);
}

// Walk steps: hwsat draws a false clause and a literal of it, gwsat a
// variable of the false clauses; without false clauses a null flip.
TEST(UbcsatGSat, WalkBranches) {
    TestInstance inst(6, {{1, 2}, {3, 4}, {5, -6}});
    struct Case {
        const char* name;
        void (*pick)();
        const char* triggers;
        std::vector<int> values;
        std::vector<uint32_t> expect;
        uint64_t draws;  // per pick
    };
    const Case cases[] = {
        {"hwsat", PickHWSat, kScores, {0, 0, 0, 0, 0, 1}, {1, 2, 3, 4, 5, 6}, 3},
        {"hwsat, one false clause", PickHWSat, kScores, {0, 0, 1, 0, 0, 1}, {1, 2, 5, 6}, 3},
        {"hwsat weighted", PickHWSatW, kScoresW, {0, 0, 1, 0, 0, 1}, {1, 2, 5, 6}, 3},
        {"hwsat, all true", PickHWSat, kScores, {1, 0, 1, 0, 1, 0}, {0}, 1},
        {"gwsat", PickGWSat, "DefaultProcedures,Flip+VarInFalse", {0, 0, 1, 0, 0, 1}, {1, 2, 5, 6}, 2},
        {"gwsat weighted", PickGWSatW, "DefaultProceduresW,VarScoreW,VarInFalse", {0, 0, 1, 0, 0, 1},
         {1, 2, 5, 6}, 2},
        {"gwsat, all true", PickGWSat, "DefaultProcedures,Flip+VarInFalse", {1, 0, 1, 0, 1, 0}, {0}, 1},
    };
    for (const Case& c : cases) {
        bool weighted = c.pick == PickHWSatW || c.pick == PickGWSatW;
        HandState(inst, c.values, c.triggers, weighted);
        iWp = FloatToProb(1.0);
        std::map<uint32_t, int> seen = Tally(c.pick, 400);
        EXPECT_EQ(seen.size(), c.expect.size()) << c.name;
        for (uint32_t v : c.expect) EXPECT_GT(seen[v], 0) << c.name << " var " << v;
        EXPECT_EQ(iNumRandomCalls, 400 * c.draws) << c.name;
    }
}

// gwsat's greedy branch scores break minus make; the list form of gsat
// takes the best-score list.
TEST(UbcsatGSat, GreedyBranches) {
    TestInstance inst(4, {{1, 2}, {-1, 3}, {-2, 3}, {4}});
    // 1, 2 and 4 make a clause; 1 and 2 also break one (3 is false).
    HandState(inst, {0, 0, 0, 0}, "DefaultProcedures,Flip+VarInFalse");
    iWp = 0;
    PickGWSat();
    EXPECT_EQ(iFlipCandidate, 4u);
    EXPECT_EQ(iBestScore, -1);
    EXPECT_EQ(iNumRandomCalls, 0u);
    HandState(inst, {0, 0, 0, 0}, "DefaultProcedures,Flip+TrackChanges,BestScoreList");
    PickGSatWithBSL();
    EXPECT_EQ(iFlipCandidate, 4u);
    HandState(inst, {0, 0, 0, 0}, kScoresW, true);
    PickGSatW();
    EXPECT_EQ(iFlipCandidate, 4u);
    EXPECT_EQ(iBestScoreWeight, -1);
}

}  // namespace
