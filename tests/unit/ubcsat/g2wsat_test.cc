// The G2WSat family: the selector configuration (defaults, refused IDs and
// the weighted defaults), the promising and diversification selectors on
// hand-built states and the noise-driven diversification probability.
#include <map>
#include <string>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace sls_hand;

// Each argument list, after StageSetup, must leave these three selector function pointers in
// place.
TEST(UbcsatG2WSat, ConfigurationOfTheSelectors) {
    struct Case {
        std::vector<std::string> args;
        FXNPTR prom, div, base;
    };
    const Case cases[] = {
        {{"-alg", "g2wsat"}, PromisingSelectBest, DiversificationOldest, PickNoveltyVarScore},
        {{"-alg", "adaptg2wsat"}, PromisingSelectBest, DiversificationRandom, PickNoveltyVarScore},
        {{"-alg", "g2wsat", "-prom", "1", "-div", "2", "-base", "1"}, PromisingSelectOldest, DiversificationMinusOne,
         PickNoveltyP},
        // The weighted forms run under their own defaults.
        {{"-alg", "g2wsat", "-w"}, PromisingSelectOldestW, DiversificationOldest, PickNoveltyW},
        {{"-alg", "adaptg2wsat", "-w"}, PromisingSelectOldestW, DiversificationOldest, PickNoveltyW},
        {{"-alg", "adaptg2wsat", "-w", "-div", "0"}, PromisingSelectOldestW, DiversificationRandom, PickNoveltyW},
    };
    for (const Case& c : cases) {
        Parse(c.args);
        RunProcedures(StageSetup);
        EXPECT_EQ(fxnG2WsatPromisingSelect, c.prom) << c.args[1] << " " << c.args.size();
        EXPECT_EQ(fxnG2WsatDiversificationSelect, c.div) << c.args[1] << " " << c.args.size();
        EXPECT_EQ(fxnG2WsatBaseAlgSelect, c.base) << c.args[1] << " " << c.args.size();
    }
    // Default -prom: 0 unweighted, 1 weighted; help texts alike.
    typeALGORITHM* u = FindAlgorithm("g2wsat", "", false);
    typeALGORITHM* w = FindAlgorithm("adaptg2wsat", "", true);
    EXPECT_EQ(u->parmList.aParms[2].defDefault.iUInt, 0u);
    EXPECT_EQ(w->parmList.aParms[0].defDefault.iUInt, 1u);
    EXPECT_STREQ(w->parmList.aParms[0].sDescription, u->parmList.aParms[2].sDescription);
}

// Each refused ID ends the process with code 1 and exactly this message; weighted runs also refuse
// -prom 0.
TEST(UbcsatG2WSatDeathTest, UnknownIdsEndTheProcess) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    const Case cases[] = {
        {{"-alg", "g2wsat", "-prom", "2"}, "^Unexpected Error: unknown -prom 2\n$"},
        {{"-alg", "g2wsat", "-div", "3"}, "^Unexpected Error: unknown -div 3\n$"},
        {{"-alg", "g2wsat", "-base", "2"}, "^Unexpected Error: unknown -base 2\n$"},
        {{"-alg", "g2wsat", "-w", "-prom", "0"}, "^Unexpected Error: unknown -prom 0\n$"},
        // No weighted base algorithm stands behind -base 1 or 2.
        {{"-alg", "g2wsat", "-w", "-base", "1"}, "^Unexpected Error: unknown -base 1\n$"},
        {{"-alg", "adaptg2wsat", "-w", "-base", "2"}, "^Unexpected Error: unknown -base 2\n$"},
    };
    for (const Case& c : cases) {
        EXPECT_EXIT(
            {
                Parse(c.args);
                RunProcedures(StageSetup);
            },
            ::testing::ExitedWithCode(1), c.message);
    }
}

const char* kG2W = "DefaultProcedures,Flip+DecPromVars+FCL,DecPromVars,FalseClauseList,VarLastChange";

TEST(UbcsatG2WSat, PromisingSelectors) {
    // One eight-literal clause, all false; the promising list, its scores and its ages are filled
    // in by hand.
    TestInstance inst(8, {{1, 2, 3, 4, 5, 6, 7, 8}});
    HandState(inst, {0, 0, 0, 0, 0, 0, 0, 0}, kG2W);
    const uint32_t list[] = {3, 5, 7, 6};
    for (uint32_t k = 0; k < 4; k++) aDecPromVarsList[k] = list[k];
    iNumDecPromVars = 4;
    aVarScore[3] = -1, aVarScore[5] = -2, aVarScore[7] = -2, aVarScore[6] = -2;
    aVarLastChange[3] = 1, aVarLastChange[5] = 4, aVarLastChange[7] = 2, aVarLastChange[6] = 2;
    // 5, 7 and 6 tie at -2; 5's last change is 4, later than the 2 of 7 and 6, and 7 comes before
    // 6 in the list.
    PromisingSelectBest();
    EXPECT_EQ(iFlipCandidate, 7u);  // -2, and older than 5; 6 ties 7 and comes later
    EXPECT_EQ(iBestScore, -2);
    PromisingSelectOldest();
    EXPECT_EQ(iFlipCandidate, 3u);
    // The general pick takes the promising list before anything else.
    fxnG2WsatPromisingSelect = PromisingSelectOldest;
    // Noise of 1.0 would force diversification, yet no draw occurs, since a non-empty promising
    // list is served first.
    iNovWpDp = FloatToProb(1.0);
    iNumRandomCalls = 0;
    PickG2WSatGeneral();
    EXPECT_EQ(iFlipCandidate, 3u);
    EXPECT_EQ(iNumRandomCalls, 0u);
}

TEST(UbcsatG2WSat, Diversification) {
    struct Case {
        const char* name;
        std::vector<std::vector<int>> clauses;
        FXNPTR div;
        std::vector<uint32_t> expect;
        uint64_t draws;  // per pick, the -wpdp draw included
    };
    // Variable 3 is the youngest.
    const Case cases[] = {
        {"oldest", {{1, 2, 3, 4, 5}}, DiversificationOldest, {1}, 2},
        {"random", {{1, 2, 3, 4, 5}}, DiversificationRandom, {1, 2, 3, 4, 5}, 3},
        {"minus one, five literals", {{1, 2, 3, 4, 5}}, DiversificationMinusOne, {1, 2, 4, 5}, 3},
        {"minus one, two literals", {{2, 3}}, DiversificationMinusOne, {2, 3}, 4},
    };
    for (const Case& c : cases) {
        TestInstance inst(5, c.clauses);
        HandState(inst, {0, 0, 0, 0, 0}, kG2W);
        iNumDecPromVars = 0;
        // Last changes are 1 for variables 1, 2 and 4, 2 for 5 and 4 for 3, so 1 is the oldest by
        // position and 3 the youngest.
        for (uint32_t v = 1; v <= 5; v++) aVarLastChange[v] = v == 3 ? 4 : 1 + v % 2;
        aVarLastChange[1] = 1;
        fxnG2WsatDiversificationSelect = c.div;
        iNovWpDp = FloatToProb(1.0);
        // Five hundred picks per case; each expected variable must come up more than 50 times, and
        // no other may appear.
        std::map<uint32_t, int> seen = Tally(PickG2WSatGeneral, 500);
        ASSERT_EQ(seen.size(), c.expect.size()) << c.name;
        for (uint32_t v : c.expect) EXPECT_GT(seen[v], 50) << c.name << " var " << v;
        EXPECT_EQ(iNumRandomCalls, 500 * c.draws) << c.name;
    }
    // No false clause: a null flip without a draw.
    TestInstance sat(2, {{1, 2}});
    // Under a satisfying assignment the earlier candidate 2 is overwritten with 0.
    HandState(sat, {1, 1}, kG2W);
    iFlipCandidate = 2;
    PickG2WSatGeneral();
    EXPECT_EQ(iFlipCandidate, 0u);
    EXPECT_EQ(iNumRandomCalls, 0u);
}

TEST(UbcsatG2WSat, AdaptiveDiversificationIsATenthOfTheNoise) {
    std::vector<std::vector<int>> clauses;
    for (int c = 0; c < 60; c++) clauses.push_back({c % 5 + 1});
    // Sixty unit clauses of weight 2, so the false weight is always twice the false count, as the
    // step table shows: 30 and 60, then 29 and 58.
    TestInstance inst(5, clauses, std::vector<uint64_t>(60, 2));
    inst.Install();
    fAdaptPhi = 0.1;
    fAdaptTheta = double(0.2f);
    for (bool weighted : {false, true}) {
        iStep = 1;
        iNumFalse = 30;
        iSumFalseWeight = 60;
        iNovWpDp = 77;
        InitAdaptG2WSatNoise();
        EXPECT_EQ(iNovWpDp, 0u);
        struct Step {
            uint64_t step;
            uint32_t numfalse;
            uint64_t weight;
            uint32_t noise;
        };
        // 12 steps do not stagnate (60 * 0.2), 13 do; then an improvement.
        const Step steps[] = {{13, 30, 60, 0},
                              {14, 30, 60, 429496729},
                              {15, 29, 58, 429496729 - 21474836}};
        for (const Step& s : steps) {
            iStep = s.step;
            iNumFalse = s.numfalse;
            iSumFalseWeight = s.weight;
            if (weighted) {
                // The weighted adapter is handed the starting weight 60 in
                // iLastAdaptSumFalseWeight before its first call, so both forms see the same stall
                // and improvement.
                if (s.step == 13) iLastAdaptSumFalseWeight = 60;
                AdaptG2WSatNoiseW();
            } else {
                AdaptG2WSatNoise();
            }
            EXPECT_EQ(iNovNoise, s.noise) << weighted << " step " << s.step;
            // Whatever the noise, the diversification probability must follow it as the noise
            // divided by 10, in integer division.
            EXPECT_EQ(iNovWpDp, iNovNoise / 10) << weighted << " step " << s.step;
        }
    }
}

}  // namespace
