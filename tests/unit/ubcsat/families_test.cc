// The WalkSAT and Novelty families: their registrations and parameters, the
// pick procedures on hand-built states (choices and the random numbers they
// draw), the adaptive noise, and whole searches on planted 3-SAT instances.
#include <random>
#include <string>
#include <vector>

#include "sls_hand.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

using sls_hand::HandState;

// Triggers HandState builds for the WalkSAT and Novelty picks: the false clause list to draw from
// and the last-change ages the tie rules read.
const char* kWalk = "DefaultProcedures,Flip+FalseClauseList,VarLastChange";

// The order here is the order the registry holds, so an added or moved registration changes this
// list.
TEST(UbcsatFamilies, RegistrationsInTableOrder) {
    SetupUBCSAT();
    AddAlgorithms();
    std::vector<std::string> names;
    for (uint32_t j = 0; j < iNumAlg; j++) {
        names.push_back(std::string(aAlgorithms[j].sName) + "/" + aAlgorithms[j].sVariant +
                        (aAlgorithms[j].bWeighted ? "/w" : ""));
    }
    // Unweighted forms come first and then the weighted ones; an empty variant shows as "//w", so
    // "crwalk/schoening/w" is the weighted Schoening variant.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "gsat/",          "gsat/simple",      "gwsat/",          "gsat-tabu/",
                         "hsat/",          "hwsat/",           "jack/",           "walksat/",
                         "walksat-tabu/",  "novelty/",         "novelty+/",       "novelty+/cache",
                         "novelty++/",     "novelty+p/",       "adaptnovelty+/",  "adaptnovelty+/params",
                         "rnovelty/",      "rnovelty+/",       "saps/",           "rsaps/",
                         "sapsnr/",        "paws/",            "ddfw/",           "g2wsat/",
                         "adaptg2wsat/",   "vw1/",             "vw2/",            "vw2/2005",
                         "rots/",          "irots/",           "samd/",           "urwalk/",
                         "crwalk/",        "crwalk/schoening", "lllwalk/",        "dcrwalk/",
                         "danov+/",        "rgsat/",
                         "adaptnovelty+//w", "g2wsat//w",      "adaptg2wsat//w",  "gsat-tabu//w",
                         "gsat//w",        "gwsat//w",         "hsat//w",         "hwsat//w",
                         "irots//w",       "novelty//w",       "novelty+//w",     "novelty++//w",
                         "urwalk//w",      "crwalk//w",        "crwalk/schoening/w", "rgsat//w",
                         "rots//w",        "samd//w",          "saps/winit/w",    "saps/wsmooth/w",
                         "walksat//w",     "walksat-tabu//w"}));
    // One algorithm's expected switches, in the order its parmList holds them; the aParms indexes
    // used below depend on that order.
    struct Parm {
        const char* alg;
        const char* variant;
        bool weighted;
        std::vector<std::string> switches;
    };
    const Parm parms[] = {
        {"novelty+", "", false, {"-novnoise", "-wp"}},
        {"novelty++", "", true, {"-novnoise", "-dp"}},
        {"adaptnovelty+", "params", false, {"-wp", "-phi", "-theta"}},
        {"walksat", "", true, {"-wp"}},
        {"walksat-tabu", "", true, {"-tabu"}},
        {"rnovelty+", "", false, {"-novnoise", "-wp"}},
        {"samd", "", true, {"-tabu"}},
        {"g2wsat", "", false, {"-novnoise", "-wpdp", "-prom", "-div", "-base"}},
        {"adaptg2wsat", "", true, {"-prom", "-div", "-base", "-phi", "-theta"}},
        {"gwsat", "", true, {"-wp"}},
        {"hwsat", "", true, {"-wp"}},
        {"lllwalk", "", false, {"-vfp"}},
        {"danov+", "", false, {"-wp"}},
        {"crwalk", "schoening", true, {}},
    };
    for (const Parm& p : parms) {
        typeALGORITHM* alg = FindAlgorithm(p.alg, p.variant, p.weighted);
        ASSERT_NE(alg, nullptr) << p.alg;
        std::vector<std::string> got;
        for (uint32_t j = 0; j < alg->parmList.iNumParms; j++) got.push_back(alg->parmList.aParms[j].sSwitch);
        EXPECT_EQ(got, p.switches) << p.alg;
    }
    typeALGORITHM* params = FindAlgorithm("adaptnovelty+", "params", false);
    // These defaults are stored through float, so they are compared with the float value widened
    // to double and not with the double literal.
    EXPECT_EQ(params->parmList.aParms[1].defDefault.fFloat, 0.20000000298023224);
    EXPECT_EQ(params->parmList.aParms[2].defDefault.fFloat, double(float(1.0 / 6.0)));
    EXPECT_EQ(FindAlgorithm("walksat", "", true)->parmList.aParms[0].defDefault.iProb, FloatToProb(0.5));
    EXPECT_EQ(FindAlgorithm("samd", "", true)->parmList.aParms[0].defDefault.iUInt, 10u);
    EXPECT_STREQ(FindAlgorithm("g2wsat", "", true)->sDefaultOutput, "default");
    EXPECT_STREQ(FindAlgorithm("adaptg2wsat", "", true)->sDefaultOutput, "default");
    EXPECT_STREQ(FindAlgorithm("gsat", "", true)->sDefaultOutput, "default_w");
    EXPECT_EQ(FindAlgorithm("hwsat", "", false)->parmList.aParms[0].defDefault.iProb, FloatToProb(0.1));
    EXPECT_EQ(FindAlgorithm("adaptg2wsat", "", false)->parmList.aParms[3].defDefault.fFloat, 0.1);
    EXPECT_EQ(FindAlgorithm("adaptg2wsat", "", false)->parmList.aParms[4].defDefault.fFloat, double(0.2f));
    // jack, danov+ and dcrwalk exist only unweighted: a weighted lookup returns null.
    EXPECT_NE(FindAlgorithm("jack", "", false), nullptr);
    EXPECT_EQ(FindAlgorithm("jack", "", true), nullptr);
    EXPECT_EQ(FindAlgorithm("danov+", "", true), nullptr);
    EXPECT_EQ(FindAlgorithm("dcrwalk", "", true), nullptr);
}

// Clause 0 (1 2) is false; (-2 3) makes 2 break one clause.
TEST(UbcsatFamilies, WalkSatTakesABreakFreeFlipWithoutAWalkDraw) {
    // At all zeros, flipping 1 satisfies (1 2) and breaks nothing, so the break-free rule takes it
    // at once with score 0.
    TestInstance inst(3, {{1, 2}, {-2, 3}});
    HandState(inst, {0, 0, 0}, kWalk);
    iWp = FloatToProb(0.5);
    PickWalkSatSKC();
    EXPECT_EQ(iFlipCandidate, 1u);
    EXPECT_EQ(iBestScore, 0);
    EXPECT_EQ(iNumRandomCalls, 1u);  // the clause draw alone
}

// Both variables of (1 2) break a clause: the clause draw, the walk draw and
// then either the walk's literal or the choice between the two candidates.
TEST(UbcsatFamilies, WalkSatDrawOrder) {
    // At all zeros, (-1 3) and (-2 3) hold only through their negative literal, so 1 and 2 each
    // break one clause; wp 0 gives the clause draw plus the tie draw, and wp 1 gives the clause,
    // walk and literal draws.
    TestInstance inst(3, {{1, 2}, {-1, 3}, {-2, 3}});
    for (double wp : {0.0, 1.0}) {
        HandState(inst, {0, 0, 0}, kWalk);
        iWp = FloatToProb(wp);
        PickWalkSatSKC();
        EXPECT_EQ(iBestScore, 1);
        EXPECT_TRUE(iFlipCandidate == 1 || iFlipCandidate == 2);
        EXPECT_EQ(iNumRandomCalls, wp == 0.0 ? 2u : 3u) << wp;  // no draw for probability 0
    }
}

// At the step HandState leaves, last changes 3 and 4 are inside tenure 10, so both literals of
// false clause 0 are tabu and the pick is the null flip 0.
TEST(UbcsatFamilies, WalkSatTabuAllTabuMakesANullFlip) {
    TestInstance inst(3, {{1, 2}, {-1, 3}, {-2, 3}});
    HandState(inst, {0, 0, 0}, kWalk);
    iTabuTenure = 10;
    aVarLastChange[1] = 3;
    aVarLastChange[2] = 4;
    PickWalkSatTabu();
    EXPECT_EQ(iFlipCandidate, 0u);
    EXPECT_EQ(iWalkSATTabuClause, 0u);
    // Out of tenure both are allowed again.
    iStep = 20;
    PickWalkSatTabu();
    EXPECT_NE(iFlipCandidate, 0u);
}

// The best break weight is 1000 in every case; only bound 1000 ends in a null flip, while bounds 0
// and 5 still flip a variable.
TEST(UbcsatFamilies, WeightedWalkSatNullFlipBound) {
    // (1 2) false with weight 5; each variable breaks a clause of weight 1000.
    TestInstance inst(3, {{1, 2}, {-1, 3}, {-2, 3}}, {5, 1000, 1000});
    for (uint64_t bound : {0ull, 1000ull, 5ull}) {
        HandState(inst, {0, 0, 0}, "DefaultProceduresW,Flip+FalseClauseListW,VarLastChange", true);
        iWp = 0;
        iMaxBreakValue = bound;
        PickWalkSatSKCW();
        EXPECT_EQ(iBestScoreWeight, 1000);
        EXPECT_EQ(iFlipCandidate == 0, bound == 1000) << bound;
    }
}

// All three unit clauses are false, and clause 2 carries 98 of the total weight 100, so about 9800
// of the 10000 picks should land on it.
TEST(UbcsatFamilies, WeightedClauseChoice) {
    TestInstance inst(3, {{1}, {2}, {3}}, {1, 1, 98});
    HandState(inst, {0, 0, 0}, "DefaultProceduresW,Flip+FalseClauseListW", true);
    ASSERT_EQ(iNumFalse, 3u);
    uint32_t third = 0;
    for (int k = 0; k < 10000; k++) third += PickClauseWCS() == 2;
    EXPECT_GT(third, 9700u);
    EXPECT_LT(third, 9900u);
    // r = 1.0 takes the last clause of the list.
    std::string path = TempPath("ones");
    // Four 0xFF bytes give the all-ones 32-bit value as the next draw, so the pick comes from the
    // file and not the generator.
    WriteFile(path, std::string(4, '\xFF'));
    SetString(&sFilenameRandomData, path.c_str());
    CreateFileRandom();
    EXPECT_EQ(PickClauseWCS(), aFalseList[2]);
    CloseFileRandom();
    // The temporary file is deleted after the file source is closed.
    remove(path.c_str());
}

// (1 2 3) false; 1 and 2 break one clause each, 3 breaks two.
TEST(UbcsatFamilies, NoveltyTiesAgeAndNoise) {
    // At all zeros, 1 and 2 each break only their own (-v 4) clause, while 3 breaks both (-3 4)
    // and (-3 4 4), so 1 and 2 tie on score ahead of 3.
    TestInstance inst(4, {{1, 2, 3}, {-1, 4}, {-2, 4}, {-3, 4}, {-3, 4, 4}});
    struct Case {
        uint64_t age1, age2, age3;
        double noise;
        uint32_t flip;
        uint64_t draws;
    };
    // Fields: last changes of 1, 2 and 3, noise, expected flip and draw count; the clause draw is
    // always counted, and a second one only when noise is above 0 and the best is also the
    // youngest.
    const Case cases[] = {
        {2, 1, 0, 1.0, 2, 1},  // tie: the older 2 is best, not the youngest: no noise draw
        {1, 2, 0, 1.0, 1, 1},
        {3, 4, 4, 1.0, 1, 1},
        {4, 2, 0, 1.0, 2, 1},  // 1 is the youngest, but 2 is the best by age
        {2, 2, 0, 1.0, 2, 2},  // equal ages: the earlier literal 1 is best and youngest; noise takes 2
        {2, 2, 0, 0.0, 1, 1},
    };
    for (const Case& c : cases) {
        HandState(inst, {0, 0, 0, 0}, kWalk);
        aVarLastChange[1] = c.age1, aVarLastChange[2] = c.age2, aVarLastChange[3] = c.age3;
        iNovNoise = FloatToProb(c.noise);
        PickNovelty();
        EXPECT_EQ(iFlipCandidate, c.flip) << c.age1 << " " << c.age2 << " " << c.age3;
        EXPECT_EQ(iNumRandomCalls, c.draws) << c.age1 << " " << c.age2 << " " << c.age3;
    }
}

// The only literal of false clause (1) is both the best and the youngest and there is no second
// choice, so full noise yields the null flip.
TEST(UbcsatFamilies, NoveltyOneLiteralClauseWithNoiseIsANullFlip) {
    TestInstance inst(2, {{1}, {-1, 2}});
    HandState(inst, {0, 0}, kWalk);
    iNovNoise = FloatToProb(1.0);
    PickNovelty();
    EXPECT_EQ(iFlipCandidate, 0u);
}

// (1 2) false: 1 breaks nothing (score -1), 2 breaks one clause (score 0).
TEST(UbcsatFamilies, RNoveltyMarginRule) {
    // The score margin between 1 (-1) and 2 (0) is 1; with the best being the youngest, noise 0.6
    // takes 2 without a draw, while noise 0.4 needs a second draw.
    TestInstance inst(3, {{1, 2}, {-2, 3}});
    struct Case {
        double noise;
        uint64_t draws;
    };
    for (const Case& c : {Case{0.6, 1}, Case{0.4, 2}}) {
        HandState(inst, {0, 0, 0}, kWalk);
        aVarLastChange[1] = 3;  // the best is the youngest
        iNovNoise = FloatToProb(c.noise);
        PickRNoveltyCore();
        EXPECT_EQ(iNumRandomCalls, c.draws) << c.noise;
        if (c.noise > 0.5) { EXPECT_EQ(iFlipCandidate, 2u); }
    }
    // Every hundredth step is a random walk: the clause and the literal drawn.
    HandState(inst, {0, 0, 0}, kWalk);
    iNovNoise = 0;
    // With noise 0, steps 100 and 200 add the walk's literal draw to the clause draw, and step 101
    // has only the clause draw.
    for (uint64_t step : {100ull, 101ull, 200ull}) {
        iStep = step;
        iNumRandomCalls = 0;
        PickRNovelty();
        EXPECT_EQ(iNumRandomCalls, step % 100 == 0 ? 2u : 1u) << step;
    }
}

// Sixty unit clauses over five variables, with 30 counted false by hand at step 1, the baseline
// the adapter starts from.
TEST(UbcsatFamilies, AdaptiveNoise) {
    std::vector<std::vector<int>> clauses;
    for (int c = 0; c < 60; c++) clauses.push_back({c % 5 + 1});
    TestInstance inst(5, clauses);
    inst.Install();
    iStep = 1;
    iNumFalse = 30;
    InitAdaptNoveltyNoise();
    EXPECT_EQ(iNovNoise, 0u);
    iStep = 11;  // 10 steps: not yet stagnating (60 / 6 = 10)
    AdaptNoveltyNoise();
    EXPECT_EQ(iNovNoise, 0u);
    iStep = 12;
    AdaptNoveltyNoise();
    // After a stall longer than ten steps the noise rises; the next step, with 29 false clauses,
    // counts as an improvement and lowers it.
    EXPECT_EQ(iNovNoise, 858993459u);
    iStep = 13;
    iNumFalse = 29;
    AdaptNoveltyNoise();
    EXPECT_EQ(iNovNoise, 858993459u - 85899345u);
}

using sls_hand::Planted;

// Each algorithm and weighting runs three rounds on fresh 40-variable, 150-clause planted
// instances, parsing its options as the command line would.
TEST(UbcsatFamilies, PlantedInstancesAreSolved) {
    struct Case {
        const char* alg;
        bool weighted;
    };
    const Case cases[] = {{"walksat", false},       {"walksat", true},      {"adaptnovelty+", false},
                          {"adaptnovelty+", true},  {"novelty+", false},    {"rnovelty+", false},
                          {"novelty++", true},      {"walksat-tabu", false}, {"novelty+p", false}};
    std::mt19937 gen(20261215);
    for (const Case& c : cases) {
        for (int round = 0; round < 3; round++) {
            TestInstance inst = Planted(40, 150, gen, c.weighted);
            SetupUBCSAT();
            AddAlgorithms();
            AddParameters();
            AddDataTriggers();
            std::vector<std::string> args = {"ubcsat", "-alg", c.alg, "-q"};
            if (c.weighted) args.push_back("-w");
            std::vector<char*> argv;
            for (std::string& s : args) argv.push_back(s.data());
            ParseAllParameters(int(argv.size()), argv.data());
            ActivateAlgorithmTriggers();
            inst.Install();
            iNumRuns = 3;
            iCutoff = 100000;
            // The search seed comes from the test's generator, so every round is reproducible.
            RandomSeed(gen());
            RunLikeAdapter();
            ASSERT_TRUE(bSolutionFound) << c.alg << " " << c.weighted << " round " << round;
            for (const auto& cl : inst.clauses) {
                bool sat = false;
                // A literal is true when the variable's value matches its sign; each original
                // clause must hold under the reported assignment.
                for (int lit : cl) sat |= (aVarValue[std::abs(lit)] != 0) == (lit > 0);
                EXPECT_TRUE(sat) << c.alg;
            }
            // Memory is released before the next round's SetupUBCSAT and Install.
            FreeRAM();
        }
    }
}

}  // namespace

namespace {

// Scores (break minus make) of every variable counted from the assignment.
std::vector<int64_t> ScoresFromScratch() {
    // A literal is true when its variable's value differs from its low bit; a clause with 0 true
    // literals gives each of its variables -1, one with exactly 1 gives that variable +1, and 2 or
    // more change nothing.
    std::vector<int64_t> score(iNumVars + 1, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        uint32_t count = 0, last = 0;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t lit = pClauseLits[c][j];
            if (aVarValue[lit >> 1] != (lit & 1)) count++, last = lit >> 1;
        }
        if (count == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) score[pClauseLits[c][j] >> 1]--;
        } else if (count == 1) {
            score[last]++;
        }
    }
    return score;
}

// The look-ahead score against the scores after really flipping: the best
// new score among the promising variables and the variables the flip
// touches that are not improving now, capped at 0.
TEST(UbcsatFamilies, LookAheadScoreMatchesARealFlip) {
    // Forty random instances of 20 clauses, each with three distinct variables out of 8, at a
    // random assignment.
    std::mt19937 gen(77);
    for (int round = 0; round < 40; round++) {
        uint32_t n = 8;
        TestInstance inst(n);
        for (int c = 0; c < 20; c++) {
            std::vector<int> vars = {1, 2, 3, 4, 5, 6, 7, 8};
            std::shuffle(vars.begin(), vars.end(), gen);
            std::vector<int> cl;
            for (int j = 0; j < 3; j++) cl.push_back(gen() % 2 ? vars[j] : -vars[j]);
            inst.clauses.push_back(cl);
        }
        std::vector<int> values;
        for (uint32_t v = 0; v < n; v++) values.push_back(gen() % 2);
        HandState(inst, values, "DefaultProcedures,Flip+TrackChanges+FCL,DecPromVars,FalseClauseList,VarLastChange,"
                                "LookAhead");
        std::vector<int64_t> before = ScoresFromScratch();
        std::vector<bool> promising(n + 1, false);
        // Variables on the decreasing-promising list when the test starts.
        for (uint32_t k = 0; k < iNumDecPromVars; k++) promising[aDecPromVarsList[k]] = true;
        for (uint32_t v = 1; v <= n; v++) {
            // The engine's look-ahead for v is compared with a brute-force flip of v.
            int32_t got = BestLookAheadScore(v);
            // Variables sharing a clause with v may change; others keep their score.
            std::vector<bool> shares(n + 1, false);
            for (const auto& cl : inst.clauses) {
                bool has = false;
                for (int l : cl) has |= uint32_t(std::abs(l)) == v;
                if (has) {
                    for (int l : cl) shares[std::abs(l)] = true;
                }
            }
            // v is flipped, rescored from scratch and flipped back, so the state is unchanged for
            // the next variable.
            aVarValue[v] ^= 1;
            std::vector<int64_t> after = ScoresFromScratch();
            aVarValue[v] ^= 1;
            int64_t expect = 0;
            for (uint32_t u = 1; u <= n; u++) {
                if (u == v) continue;
                // u counts if it is promising, or if it shares a clause with v and its score
                // moved; a non-promising u also needs a current score of 0 or more. Starting
                // expect at 0 gives the cap.
                bool listed = promising[u] || (shares[u] && after[u] != before[u]);
                if (listed && (promising[u] || before[u] >= 0)) expect = std::min(expect, after[u]);
            }
            EXPECT_EQ(got, expect) << "round " << round << " var " << v;
            // Every look-ahead mark must be cleared again after each call.
            for (uint32_t u = 0; u <= n; u++) EXPECT_EQ(aIsLookAhead[u], 0u);
        }
    }
}

}  // namespace
