// The incremental search state under long random walks with restarts and
// null flips: every structure against a recount from scratch after every
// step, and every update procedure against its combined flip.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "ubcsat_test_util.hh"

namespace {

using namespace ubcsat;
using namespace ubcsat_test;

// Steps per instance; TV_UBCSAT_STEPS raises it for longer sweeps.
uint64_t StepsPerInstance() {
    const char* env = getenv("TV_UBCSAT_STEPS");
    return env != nullptr ? strtoull(env, nullptr, 10) : 400;
}

// Small instances over few variables, so that clauses often hold a variable
// twice or in both signs. The units (1) and (-1) keep every run going.
TestInstance RandomInstance(std::mt19937& gen, bool weighted) {
    TestInstance inst;
    inst.vars = 2 + gen() % 7;
    uint32_t numclauses = 3 + gen() % 18;
    inst.clauses = {{1}, {-1}};
    for (uint32_t c = 0; c < numclauses; c++) {
        std::vector<int> clause;
        uint32_t len = 1 + gen() % 5;
        for (uint32_t j = 0; j < len; j++) {
            int var = int(1 + gen() % inst.vars);
            clause.push_back(gen() % 2 ? var : -var);
        }
        inst.clauses.push_back(clause);
    }
    if (weighted) {
        for (size_t c = 0; c < inst.clauses.size(); c++) {
            inst.weights.push_back(gen() % 8 == 0 ? (uint64_t(1) << 40) + gen() : 1 + gen() % 1000);
        }
    }
    return inst;
}

// What the structures must hold, counted from the assignment alone.
struct Recount {
    std::vector<uint32_t> truelits;
    std::vector<uint32_t> critical;  // the one true literal's variable, else 0
    uint32_t numfalse = 0;
    uint64_t falseweight = 0;
    std::vector<uint32_t> make, brk;
    std::vector<uint64_t> makew, brkw;
};

Recount CountFromScratch() {
    Recount r;
    r.make.assign(iNumVars + 1, 0);
    r.brk.assign(iNumVars + 1, 0);
    r.makew.assign(iNumVars + 1, 0);
    r.brkw.assign(iNumVars + 1, 0);
    for (uint32_t c = 0; c < iNumClauses; c++) {
        uint32_t count = 0, last = 0;
        for (uint32_t j = 0; j < aClauseLen[c]; j++) {
            uint32_t lit = pClauseLits[c][j];
            if (aVarValue[lit >> 1] != (lit & 1)) {
                count++;
                last = lit >> 1;
            }
        }
        r.truelits.push_back(count);
        r.critical.push_back(count == 1 ? last : 0);
        if (count == 0) {
            r.numfalse++;
            r.falseweight += aClauseWeight[c];
            for (uint32_t j = 0; j < aClauseLen[c]; j++) {
                r.make[pClauseLits[c][j] >> 1]++;
                r.makew[pClauseLits[c][j] >> 1] += aClauseWeight[c];
            }
        } else if (count == 1) {
            r.brk[last]++;
            r.brkw[last] += aClauseWeight[c];
        }
    }
    return r;
}

// The structures a configuration keeps, and how the false-clause list
// counts its length.
enum FalseListKind { NoFalseList, ListInNumFalseList, ListInNumFalse };

struct Config {
    const char* triggers;
    bool weighted;
    FalseListKind falselist;
    bool score = false, scorew = false, makebreak = false, makebreakw = false, varinfalse = false;
};

const Config* config;
bool restartstep;
std::vector<uint64_t> lastflip;
std::string previous;
std::vector<std::string> snapshots;

// A list with positions holds exactly the wanted items.
void CheckList(const char* what, const uint32_t* list, const uint32_t* pos, uint32_t n,
               const std::vector<bool>& wanted) {
    std::vector<bool> seen(wanted.size(), false);
    for (uint32_t k = 0; k < n; k++) {
        uint32_t item = list[k];
        ASSERT_LT(item, wanted.size()) << what;
        EXPECT_TRUE(wanted[item]) << what << " holds " << item << " at step " << iStep;
        EXPECT_FALSE(seen[item]) << what << " holds " << item << " twice";
        EXPECT_EQ(pos[item], k) << what << " position of " << item;
        seen[item] = true;
    }
    EXPECT_EQ(seen, wanted) << what << " at step " << iStep;
}

template <typename T>
void AppendBytes(std::string& out, const T* data, uint64_t count) {
    out.append(reinterpret_cast<const char*>(data), count * sizeof(T));
}

// Everything but the last-change steps, byte for byte.
std::string Snapshot() {
    std::string s;
    uint64_t perVar = uint64_t(iNumVars) + 1;
    AppendBytes(s, aVarValue, perVar);
    AppendBytes(s, aNumTrueLit, iNumClauses);
    AppendBytes(s, &iNumFalse, 1);
    if (config->weighted) AppendBytes(s, &iSumFalseWeight, 1);
    if (config->falselist != NoFalseList) {
        AppendBytes(s, aFalseList, iNumFalse);
        for (uint32_t k = 0; k < iNumFalse; k++) AppendBytes(s, &aFalseListPos[aFalseList[k]], 1);
    }
    if (config->score || config->scorew || config->makebreak || config->makebreakw) {
        AppendBytes(s, aCritSat, iNumClauses);
    }
    if (config->score) AppendBytes(s, aVarScore, perVar);
    if (config->scorew) AppendBytes(s, aVarScoreWeight, perVar);
    if (config->makebreak) {
        AppendBytes(s, aMakeCount, perVar);
        AppendBytes(s, aBreakCount, perVar);
    }
    if (config->makebreakw) {
        AppendBytes(s, amakeCountWeight, perVar);
        AppendBytes(s, aBreakCountWeight, perVar);
    }
    if (config->varinfalse) {
        AppendBytes(s, &iNumVarsInFalseList, 1);
        AppendBytes(s, aVarInFalseList, iNumVarsInFalseList);
    }
    return s;
}

void TestPick() { iFlipCandidate = RandomInt(iNumVars + 1); }

void TestRestart() {
    if (RandomInt(64) == 0) bRestart = true;
}

void TestStepStart() { restartstep = false; }

void TestPostInit() { restartstep = true; }

void StopOnFailure() {
    if (::testing::Test::HasFailure()) {
        bTerminateRun = true;
        bTerminateAllRuns = true;
    }
}

void TestCheck() {
    const Config& cfg = *config;
    Recount r = CountFromScratch();
    EXPECT_EQ(std::vector<uint32_t>(aNumTrueLit, aNumTrueLit + iNumClauses), r.truelits) << "step " << iStep;
    EXPECT_EQ(iNumFalse, r.numfalse);
    if (cfg.weighted) {
        EXPECT_EQ(iSumFalseWeight, r.falseweight);
    }

    std::vector<bool> falseclauses(iNumClauses);
    for (uint32_t c = 0; c < iNumClauses; c++) falseclauses[c] = r.truelits[c] == 0;
    if (cfg.falselist == ListInNumFalseList) {
        EXPECT_EQ(iNumFalseList, iNumFalse);
    }
    if (cfg.falselist != NoFalseList) CheckList("false list", aFalseList, aFalseListPos, iNumFalse, falseclauses);

    if (cfg.score || cfg.scorew || cfg.makebreak || cfg.makebreakw) {
        for (uint32_t c = 0; c < iNumClauses; c++) {
            if (r.critical[c] != 0) {
                EXPECT_EQ(aCritSat[c], r.critical[c]) << "clause " << c;
            }
        }
    }
    for (uint32_t v = 0; v <= iNumVars; v++) {
        if (cfg.score) {
            EXPECT_EQ(aVarScore[v], int64_t(r.brk[v]) - int64_t(r.make[v])) << "var " << v;
        }
        if (cfg.scorew) {
            EXPECT_EQ(uint64_t(aVarScoreWeight[v]), r.brkw[v] - r.makew[v]) << "var " << v;
        }
        if (cfg.makebreak) {
            EXPECT_EQ(aMakeCount[v], r.make[v]) << "var " << v;
            EXPECT_EQ(aBreakCount[v], r.brk[v]) << "var " << v;
        }
        if (cfg.makebreakw) {
            EXPECT_EQ(amakeCountWeight[v], r.makew[v]) << "var " << v;
            EXPECT_EQ(aBreakCountWeight[v], r.brkw[v]) << "var " << v;
        }
    }
    if (cfg.varinfalse) {
        std::vector<bool> inFalse(iNumVars + 1);
        for (uint32_t v = 1; v <= iNumVars; v++) inFalse[v] = r.make[v] > 0;
        CheckList("var-in-false list", aVarInFalseList, aVarInFalseListPos, iNumVarsInFalseList, inFalse);
    }

    // Last-change steps against a shadow, and the null flip changes nothing.
    std::string now = Snapshot();
    if (restartstep) {
        lastflip.assign(iNumVars + 1, iStep - 1);
        EXPECT_EQ(iVarLastChangeReset, iStep);
    } else {
        lastflip[iFlipCandidate] = iStep;
        if (iFlipCandidate == 0) {
            EXPECT_EQ(now, previous) << "null flip at step " << iStep;
        }
    }
    EXPECT_EQ(std::vector<uint64_t>(aVarLastChange, aVarLastChange + iNumVars + 1), lastflip) << "step " << iStep;
    previous = now;
    snapshots.push_back(now);
    StopOnFailure();
}

// Runs one configuration on an instance from a fresh registry; returns the
// state after every step.
std::vector<std::string> Walk(const Config& cfg, TestInstance& inst, uint32_t seed) {
    FreeRAM();
    SetupUBCSAT();
    AddDataTriggers();
    CreateTrigger("TestPick", StagePickCandidate, TestPick, "", "");
    CreateTrigger("TestRestart", StageRestartCheck, TestRestart, "", "");
    CreateTrigger("TestStepStart", StageStepStart, TestStepStart, "", "");
    CreateTrigger("TestPostInit", StagePostInit, TestPostInit, "", "");
    CreateTrigger("TestCheck", StagePostStep, TestCheck, "", "");
    // The combined flip of score and false-clause list has no name of its own.
    CreateTrigger("TestFlipScoreFCL", StageFlip, FlipVarScoreFalseClauseList, "VarScore,FalseClauseList",
                  "DefaultFlip,UpdateVarScore,UpdateFalseClauseList");
    inst.Install();
    bWeighted = cfg.weighted;
    iTarget = 0;
    iTargetWeight = 0;
    iNumRuns = 3;
    iCutoff = StepsPerInstance() / 3 + 1;
    config = &cfg;
    snapshots.clear();
    ActivateTriggers(cfg.triggers);
    ActivateTriggers("VarLastChange,TestPick,TestRestart,TestStepStart,TestPostInit,TestCheck");
    RandomSeed(seed);
    RunLikeAdapter();
    return snapshots;
}

struct Pair {
    const char* name;
    Config update, combined;
};

const Pair kPairs[] = {
    {"FalseClauseList",
     {"DefaultProcedures,FalseClauseList", false, ListInNumFalseList},
     {"DefaultProcedures,Flip+FalseClauseList", false, ListInNumFalse}},
    {"FalseClauseListW",
     {"DefaultProceduresW,FalseClauseList", true, ListInNumFalseList},
     {"DefaultProceduresW,Flip+FalseClauseListW", true, ListInNumFalse}},
    {"VarScore",
     {"DefaultProcedures,VarScore", false, NoFalseList, true},
     {"DefaultProcedures,Flip+VarScore", false, NoFalseList, true}},
    {"VarScoreW",
     {"DefaultProceduresW,VarScoreW", true, NoFalseList, false, true},
     {"DefaultProceduresW,Flip+VarScoreW", true, NoFalseList, false, true}},
    {"VarScoreAndFalseClauseList",
     {"DefaultProcedures,VarScore,FalseClauseList", false, ListInNumFalseList, true},
     {"DefaultProcedures,TestFlipScoreFCL", false, ListInNumFalse, true}},
    // The combined make/break flips alone, with the false-clause list they
    // keep created and initialised for them.
    {"MakeBreak",
     {"DefaultProcedures,MakeBreak,FalseClauseList", false, ListInNumFalseList, false, false, true},
     {"DefaultProcedures,Flip+MakeBreak", false, ListInNumFalse, false, false, true}},
    {"MakeBreakW",
     {"DefaultProceduresW,MakeBreakW,FalseClauseList", true, ListInNumFalseList, false, false, false, true},
     {"DefaultProceduresW,Flip+MakeBreakW", true, ListInNumFalse, false, false, false, true}},
    {"VarInFalse",
     {"DefaultProcedures,VarInFalse", false, NoFalseList, false, false, true, false, true},
     {"DefaultProcedures,Flip+VarInFalse", false, NoFalseList, false, false, true, false, true}},
};

void PrintTo(const Pair& pair, std::ostream* os) { *os << pair.name; }

class UbcsatIncremental : public ::testing::TestWithParam<Pair> {};

TEST_P(UbcsatIncremental, UpdateAndCombinedFlipAgreeWithARecount) {
    const Pair& pair = GetParam();
    std::mt19937 gen(20261214);
    for (int round = 0; round < 12 && !HasFailure(); round++) {
        TestInstance inst = RandomInstance(gen, pair.update.weighted);
        uint32_t seed = gen();
        std::vector<std::string> byupdate = Walk(pair.update, inst, seed);
        ASSERT_FALSE(HasFailure()) << pair.update.triggers << ", round " << round;
        std::vector<std::string> bycombined = Walk(pair.combined, inst, seed);
        ASSERT_FALSE(HasFailure()) << pair.combined.triggers << ", round " << round;
        ASSERT_EQ(byupdate.size(), bycombined.size());
        for (size_t k = 0; k < byupdate.size(); k++) {
            ASSERT_EQ(byupdate[k], bycombined[k]) << "step " << k + 1 << ", round " << round;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Structures, UbcsatIncremental, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

}  // namespace
