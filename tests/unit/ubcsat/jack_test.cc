// The configurable algorithm "jack": its parameters, the configuration check
// (zero weights, -cr 0), the property values, the roulettes, the length
// classes, the promising step and the flop and last-flip bookkeeping.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace sls_hand;

// Parses "-alg jack" with the switches, installs the instance, runs the
// set-up and the state creation and initialises values at step 1; then
// iStep is 5 and the random draws are counted from seed 1.
void JackState(TestInstance& inst, const std::vector<int>& values, std::vector<std::string> args = {}) {
    args.insert(args.begin(), {"-alg", "jack"});
    Parse(args);
    inst.Install();
    RunProcedures(StageSetup);
    HandStart(inst, values);
}

TEST(UbcsatJack, Parameters) {
    Parse({"-alg", "jack"});
    typeALGORITHM* alg = FindAlgorithm("jack", "", false);
    ASSERT_NE(alg, nullptr);
    EXPECT_STREQ(alg->sDescription, "Captain Jack");
    ASSERT_EQ(alg->parmList.iNumParms, 58u);
    struct Parm {
        uint32_t index;
        const char* sw;
        const char* label;
    };
    const Parm parms[] = {
        {0, "-prom", "use promising variables [default %s]"},
        {1, "-wg2", "weight of greedy-only steps (clen <=2) [default %s]"},
        {6, "-wd3", "weight of div-only steps (clen =3) [default %s]"},
        {11, "-wm10", "weight of mixed steps (clen >=10) [default %s]"},
        {13, "-maxg2", "greedy: prob. of max VSM (clen <= 2) [default %s]"},
        {24, "-maxd10", "div: prob. of max VSM (clen >=10) [default %s]"},
        {25, "-score", "greedy: weight of score [default %s]"},
        {31, "-sparrowscore2", "greedy: weight of sparrowScore2 [default %s]"},
        {34, "-flat", "div: weight of flat [default %s]"},
        {35, "-rand", "div: weight of random [default %s]"},
        {38, "-tabu", "div: weight of tabu [default %s]"},
        {50, "-last", "div: weight of last [default %s]"},
        {51, "-cb", "cb: base of sparrowscore2 for negative scores [default %s]"},
        {57, "-ct", "ct: tabu tenure for -tabu [default %s]"},
    };
    for (const Parm& p : parms) {
        EXPECT_STREQ(alg->parmList.aParms[p.index].sSwitch, p.sw) << p.index;
        EXPECT_STREQ(alg->parmList.aParms[p.index].sName, p.label) << p.index;
    }
    EXPECT_STREQ(alg->parmList.aParms[0].sDescription, "(see paper for all parameter descriptions)");
    EXPECT_STREQ(alg->parmList.aParms[1].sDescription, "");
    EXPECT_TRUE(bJackUsePromising);
    EXPECT_EQ(aUseDivBest[3], FloatToProb(0.5));
    EXPECT_EQ(fScoreNeg, 2.0);
    EXPECT_EQ(iAgeExp, 4u);
    EXPECT_EQ(fAgeDiv, 100000.0);
    EXPECT_EQ(iAgeGap, 1u);
    EXPECT_EQ(iTabuTenure, 0u);
    EXPECT_EQ(iScoreRatioType, 1u);
}

TEST(UbcsatJack, ZeroWeightsWarnOnceAndFallBack) {
    std::vector<std::string> args;
    for (const char* p : {"-score", "-make", "-break", "-relscore", "-relmake", "-relbreak", "-sparrowscore2",
                          "-scoreratio", "-relscoreratio"}) {
        args.insert(args.end(), {p, "0"});
    }
    args.insert(args.end(), {"-wg3", "0", "-wm3", "0", "-wd3", "0"});
    args.insert(args.begin(), {"-alg", "jack"});
    Parse(args);
    ::testing::internal::CaptureStderr();
    RunProcedures(StageSetup);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "# Warning! set Greedy Property weights \n# Warning! set Greedy/Mixed/Div weights \n");
    EXPECT_EQ(fPropGWeightsSum, 1.0);
    EXPECT_EQ(aPropGWeights[0], 1.0);
    EXPECT_EQ(fPropDWeightsSum, 17.0);
    EXPECT_EQ(aSumGreedyMixedDivWeights[1], 1.0);
    EXPECT_EQ(aGreedyWeights[1], 1.0);
    EXPECT_EQ(aSumGreedyMixedDivWeights[0], 3.0);
    EXPECT_EQ(iVarAgeHistoryBufferLen, 6u);
    // Every greedy roulette then takes the score.
    for (int k = 0; k < 50; k++) EXPECT_EQ(JackRoulette(aPropGWeights, 9, fPropGWeightsSum), 0u);
    // The clean report mode prints nothing.
    args.push_back("-rclean");
    Parse(args);
    ::testing::internal::CaptureStderr();
    RunProcedures(StageSetup);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(UbcsatJackDeathTest, AgeRangeOfZeroIsRefused) {
    EXPECT_EXIT(
        {
            Parse({"-alg", "jack", "-cr", "0"});
            RunProcedures(StageSetup);
        },
        ::testing::ExitedWithCode(1), "   Parameter \\[-cr\\] is unrecognized or invalid\n");
    EXPECT_EXIT(Parse({"-alg", "jack", "-w"}), ::testing::ExitedWithCode(1), "   Invalid algorithm specified\n");
}

TEST(UbcsatJack, Roulette) {
    RandomSeed(3);
    const double weights[] = {1.0, 0.0, 1.0, 2.0};
    std::map<uint32_t, int> seen;
    for (int k = 0; k < 4000; k++) seen[JackRoulette(weights, 4, 4.0)]++;
    EXPECT_EQ(seen.count(1), 0u);
    EXPECT_NEAR(seen[0], 1000, 150);
    EXPECT_NEAR(seen[2], 1000, 150);
    EXPECT_NEAR(seen[3], 2000, 150);
}

// Clause 0 (1 2 3) false at 0 0 0 0. Variable 1 occurs positively once and
// negatively in (-1 4) and (-1 -2): it makes 1 and breaks 1 ((-1 4) has only
// -1 true). Variable 2 occurs in (2 4) too (false: it makes 2) and in
// (-1 -2) (two true literals: no break).
TEST(UbcsatJack, PropertyValues) {
    TestInstance inst(4, {{1, 2, 3}, {-1, 4}, {-1, -2}, {2, 4}});
    JackState(inst, {0, 0, 0, 0}, {"-prom", "0"});
    ASSERT_EQ(aMakeCount[1], 1u);
    ASSERT_EQ(aBreakCount[1], 1u);
    ASSERT_EQ(aMakeCount[2], 2u);
    ASSERT_EQ(aBreakCount[2], 0u);
    struct Case {
        uint32_t prop;
        uint32_t j;
        double value;
    };
    const Case greedy[] = {
        {0, 0, 0.0},  {0, 1, 2.0},           {1, 1, 2.0},          {2, 0, -1.0},
        {3, 0, 1.0 - 1.0 / 2.001},           {3, 1, 1.0 - 0.0},    {4, 1, 1.0},
        {5, 0, 1.0 - 1.0 / 2.001},           {6, 0, 1.0},          {6, 1, 1.0},
        {7, 0, 0.5},  {7, 1, 1.0},           {8, 0, 1.0 / (1.0 / 2.001 + 1.0)},
    };
    for (const Case& c : greedy) {
        EXPECT_DOUBLE_EQ(JackGreedyValue(c.prop, 0, c.j), c.value) << "greedy " << c.prop << " at " << c.j;
    }
    fScoreNeg = 2.0;
    aBreakCount[1] = 3;  // d = -2
    EXPECT_DOUBLE_EQ(JackGreedyValue(6, 0, 0), 0.25);
    iScoreRatioType = 0;
    EXPECT_DOUBLE_EQ(JackGreedyValue(7, 0, 0), 1.0 / 4.0);
    aBreakCount[1] = 1;

    // Ages at step 5: variable 1 flipped at step 2, variable 2 never (0).
    aVarLastChange[1] = 2;
    aFlipCounts[1] = 7;
    iAgeGap = 2;
    iTabuTenure = 4;
    fAgeDiv = 2.0;
    iAgeExp = 2;
    const uint64_t ring[6] = {1, 2, 3, 4, 5, 6};
    for (uint32_t i = 0; i < 6; i++) pVarAgeHistory[1][i] = ring[i];
    aLitJackFlopCount[2] = 6;
    aLitJackNormFlopCount[2] = 1.5;
    aLitJackResetFlopCount[2] = 4;
    aNextClauseLit[0] = 1;
    aClauseLastFlipVar[0] = 2;
    const Case div[] = {
        {0, 0, 1.0},   {2, 0, 3.0},   {2, 1, 5.0},
        {3, 0, 1.0},   {3, 1, 2.0},   {4, 0, 0.0},
        {4, 1, 1.0},   {5, 0, 1.0 + 1.5 * 1.5},
        {6, 0, 3.0 + 1.0},  // f = 7: the latest entry is at (7 + 6 - 1) mod 6 = 0
        {7, 0, 3.0 + 1.0 + 6.0 + 5.0 + 4.0 + 3.0},
        {8, 0, -7.0},  {9, 0, -7.0},  {10, 0, 6.0},
        {11, 0, 1.5},  {12, 0, 6.0},  {13, 0, 1.5},
        {14, 0, 4.0},  {15, 0, 0.0},  {15, 1, 1.0},
        {16, 0, 1.0},  {16, 1, 0.0},
    };
    for (const Case& c : div) {
        EXPECT_DOUBLE_EQ(JackDivValue(c.prop, 0, c.j), c.value) << "div " << c.prop << " at " << c.j;
    }
    iAgeExp = 0;
    EXPECT_DOUBLE_EQ(JackDivValue(5, 0, 0), 2.0);
}

// A false clause of the given length over variables 1..len; variable 1
// alone breaks nothing, every other variable breaks its clause (-v len+1).
TestInstance ClauseOfLength(uint32_t len) {
    TestInstance inst(len + 1);
    std::vector<int> cl;
    for (uint32_t v = 1; v <= len; v++) cl.push_back(int(v));
    inst.clauses.push_back(cl);
    for (uint32_t v = 2; v <= len; v++) inst.clauses.push_back({-int(v), int(len + 1)});
    return inst;
}

TEST(UbcsatJack, LengthClassesChooseTheWeights) {
    EXPECT_EQ(JackLengthClass(1), 0u);
    EXPECT_EQ(JackLengthClass(2), 0u);
    EXPECT_EQ(JackLengthClass(3), 1u);
    EXPECT_EQ(JackLengthClass(4), 2u);
    EXPECT_EQ(JackLengthClass(9), 2u);
    EXPECT_EQ(JackLengthClass(10), 3u);
    const char* tags[4] = {"2", "3", "4", "10"};
    for (uint32_t len : {3u, 9u, 10u}) {
        uint32_t k = JackLengthClass(len);
        // Greedy with the maximum of -break in class k, random diversification
        // in every other class.
        std::vector<std::string> args = {"-prom", "0"};
        for (uint32_t o = 0; o < 4; o++) {
            std::string t = tags[o];
            bool mine = o == k;
            args.insert(args.end(), {"-wg" + t, mine ? "1" : "0", "-wm" + t, "0", "-wd" + t, mine ? "0" : "1",
                                     "-maxg" + t, "1", "-maxd" + t, "0"});
        }
        for (const char* p : {"-score", "-make", "-relscore", "-relmake", "-relbreak", "-sparrowscore2",
                              "-scoreratio", "-relscoreratio"}) {
            args.insert(args.end(), {p, "0"});
        }
        TestInstance inst = ClauseOfLength(len);
        std::vector<int> values(len + 1, 0);
        JackState(inst, values, args);
        std::map<uint32_t, int> seen = Tally(PickJack, 30);
        EXPECT_EQ(seen.size(), 1u) << len;
        EXPECT_EQ(seen[1], 30) << len;
        // The same weights one class off: diversification, many variables.
        k = (k + 1) % 4;
        args = {"-prom", "0"};
        for (uint32_t o = 0; o < 4; o++) {
            std::string t = tags[o];
            bool mine = o == k;
            args.insert(args.end(), {"-wg" + t, mine ? "1" : "0", "-wm" + t, "0", "-wd" + t, mine ? "0" : "1",
                                     "-maxd" + t, "0"});
        }
        JackState(inst, values, args);
        seen = Tally(PickJack, 60);
        EXPECT_GT(seen.size(), 1u) << len;
    }
}

TEST(UbcsatJack, AllZeroValuesDrawUniformly) {
    // Diversification by -tabu only, never the maximum, every variable tabu.
    std::vector<std::string> args = {"-prom", "0", "-wg3", "0", "-wm3", "0", "-maxd3", "0", "-ct", "100"};
    for (const char* p : {"-flat", "-rand", "-age", "-agerange", "-sparrowage", "-age1", "-age5", "-flips",
                          "-relflips", "-flops", "-normflops", "-relflops", "-relnormflops", "-resetflops", "-fair",
                          "-last"}) {
        args.insert(args.end(), {p, "0"});
    }
    TestInstance inst(3, {{1, 2, 3}});
    JackState(inst, {0, 0, 0}, args);
    std::map<uint32_t, int> seen = Tally(PickJack, 600);
    ASSERT_EQ(seen.size(), 3u);
    for (uint32_t v = 1; v <= 3; v++) EXPECT_NEAR(seen[v], 200, 60) << v;
    // Clause draw, mode draw, property draw, literal draw.
    EXPECT_EQ(iNumRandomCalls, 600u * 4);
}

TEST(UbcsatJack, BookkeepingAndTheLastFlippedVariable) {
    TestInstance inst(3, {{1, 2, 3}});
    JackState(inst, {0, 0, 0}, {"-prom", "0"});
    PickJack();
    uint32_t v = iFlipCandidate;
    ASSERT_GE(v, 1u);
    ASSERT_LE(v, 3u);
    EXPECT_EQ(aClauseLastFlipVar[0], v);
    for (uint32_t u = 1; u <= 3; u++) {
        uint32_t lit = 2 * u;
        EXPECT_EQ(aLitJackFlopCount[lit], u == v ? 0u : 1u) << u;
        EXPECT_EQ(aLitJackResetFlopCount[lit], u == v ? 0u : 1u) << u;
        EXPECT_DOUBLE_EQ(aLitJackNormFlopCount[lit], u == v ? 0.0 : 1.0 / 3.0) << u;
        EXPECT_EQ(JackDivValue(16, 0, u - 1), u == v ? 0.0 : 1.0) << u;
    }
    // The flop counts of a selected literal grow; the reset count of the
    // flipped one goes back to 0.
    uint64_t before = 0;
    for (int k = 0; k < 20 && aClauseLastFlipVar[0] == v; k++) {
        aLitJackResetFlopCount[2 * v] = 9;
        before = aLitJackFlopCount[2 * v];
        PickJack();
    }
    uint32_t w = aClauseLastFlipVar[0];
    ASSERT_NE(w, v);
    EXPECT_EQ(aLitJackResetFlopCount[2 * w], 0u);
    EXPECT_EQ(aLitJackResetFlopCount[2 * v], 10u);
    EXPECT_EQ(aLitJackFlopCount[2 * v], before + 1);
    EXPECT_EQ(JackDivValue(16, 0, v - 1), 1.0);
    EXPECT_EQ(JackDivValue(16, 0, w - 1), 0.0);
}

TEST(UbcsatJack, PromisingStepKeepsTheBookkeeping) {
    // (1 2 3) false and (-1 4): flipping 1 or 2 or 3 improves.
    TestInstance inst(4, {{1, 2, 3}, {-1, 4}, {2, 4}});
    JackState(inst, {0, 0, 0, 0});
    ASSERT_GT(iNumDecPromVars, 0u);
    PickJack();
    EXPECT_EQ(iFlipCandidate, 2u);  // the lowest score: it makes two clauses
    EXPECT_EQ(iBestScore, -2);
    EXPECT_EQ(iNumRandomCalls, 0u);
    for (uint32_t lit = 0; lit < 10; lit++) EXPECT_EQ(aLitJackFlopCount[lit], 0u) << lit;
    EXPECT_EQ(aClauseLastFlipVar[0], 0u);
    // Without promising variables a false clause, (1 2 3) or (2 4), is used.
    bJackUsePromising = false;
    PickJack();
    EXPECT_NE(aClauseLastFlipVar[0] + aClauseLastFlipVar[2], 0u);
}

TEST(UbcsatJack, AgeHistoryRing) {
    TestInstance inst(2, {{1, 2}});
    JackState(inst, {0, 0});
    // Flips of variable 1 at steps 5, 8 and 15 (last change 0 at the start).
    for (uint64_t step : {5ull, 8ull, 15ull}) {
        iStep = step;
        iFlipCandidate = 1;
        UpdateAgeHistory();
    }
    EXPECT_EQ(aFlipCounts[1], 3u);
    EXPECT_EQ(aVarLastChange[1], 15u);
    EXPECT_EQ(pVarAgeHistory[1][0], 5u);
    EXPECT_EQ(pVarAgeHistory[1][1], 3u);
    EXPECT_EQ(pVarAgeHistory[1][2], 7u);
    iStep = 20;
    EXPECT_DOUBLE_EQ(VarAge(1, 1), 5.0 + 7.0);
    EXPECT_DOUBLE_EQ(VarAge(1, 5), 5.0 + 7.0 + 3.0 + 5.0);
    // A null flip records into entry 0.
    iFlipCandidate = 0;
    UpdateAgeHistory();
    EXPECT_EQ(aFlipCounts[0], 1u);
}

}  // namespace
