// The incremental search state under long random walks with restarts and
// null flips: every structure against a recount from scratch after every
// step, and every update procedure against its combined flip.
#include <algorithm>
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
    // An unset variable gives 400 steps; a value that does not parse gives 0, which Walk turns
    // into one step per run.
    return env != nullptr ? strtoull(env, nullptr, 10) : 400;
}

// Small instances over few variables, so that clauses often hold a variable
// twice or in both signs. The units (1) and (-1) keep every run going.
TestInstance RandomInstance(std::mt19937& gen, bool weighted) {
    TestInstance inst;
    // 2 to 8 variables, and 3 to 20 clauses of 1 to 5 literals on top of the two units.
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
            // Every clause, the units included, gets a weight. One in eight lies above 2^40, so
            // the sums need 64 bits; the rest lie in 1..1000.
            inst.weights.push_back(gen() % 8 == 0 ? (uint64_t(1) << 40) + gen() : 1 + gen() % 1000);
        }
    }
    return inst;
}

// What the structures must hold, counted from the assignment alone.
struct Recount {
    // For each clause, the number of its true literals.
    std::vector<uint32_t> truelits;
    std::vector<uint32_t> critical;  // the one true literal's variable, else 0
    uint32_t numfalse = 0;
    uint64_t falseweight = 0;
    // Per variable, indexed 0..iNumVars: make counts each occurrence in a false clause, and brk
    // counts each clause where the variable holds the only true literal. makew and brkw add the
    // clause weights instead.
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
            // A literal is true when its variable's value differs from its sign bit: lit 3
            // (variable 1, negated) is true when variable 1 is 0.
            if (aVarValue[lit >> 1] != (lit & 1)) {
                count++;
                last = lit >> 1;
            }
        }
        r.truelits.push_back(count);
        // A variable that occurs twice as a true literal makes count 2, so such a clause is not
        // critical.
        r.critical.push_back(count == 1 ? last : 0);
        if (count == 0) {
            r.numfalse++;
            r.falseweight += aClauseWeight[c];
            for (uint32_t j = 0; j < aClauseLen[c]; j++) {
                // Each occurrence adds, so a variable that appears twice in a false clause gets
                // make 2 from that clause.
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

// Which structures a configuration keeps, and so which checks TestCheck and Snapshot apply. The
// fields after falselist default to false, so positional entries in kPairs set them in the order
// score, scorew, makebreak, makebreakw, varinfalse.
struct Config {
    const char* triggers;
    bool weighted;
    FalseListKind falselist;
    bool score = false, scorew = false, makebreak = false, makebreakw = false, varinfalse = false;
    // Change records (counted, weighted), whether the record must stay empty,
    // promising lists, the best-score list, and the penalty form kept (with
    // random scalings and smoothings of the penalties after every flip).
    bool changes = false, changesw = false, nochanges = false, decprom = false, decpromw = false;
    bool bestscore = false;
    enum { NoPenalty, PenaltyFL, PenaltyINT } penalty = NoPenalty;
};

// State shared by the procedures of one Walk. config is the configuration under check, and
// restartstep is cleared at each step start and set by a (re)initialisation. lastflip shadows
// aVarLastChange, and previous and snapshots hold the byte state of past steps. prevscore and
// prevscorew hold the scores after the previous step, and promising and promisingw hold the
// expected promising lists.
const Config* config;
bool restartstep;
std::vector<uint64_t> lastflip;
std::string previous;
std::vector<std::string> snapshots;
std::vector<int64_t> prevscore, prevscorew;
std::vector<bool> promising, promisingw;

// A list with positions holds exactly the wanted items.
void CheckList(const char* what, const uint32_t* list, const uint32_t* pos, uint32_t n,
               const std::vector<bool>& wanted) {
    // Checks that each of the n entries is wanted, appears once and has its own index in pos, then
    // that every wanted item was seen; pos of unlisted items is not looked at.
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

// Raw bytes of count values, so that two snapshots compare byte for byte.
template <typename T>
void AppendBytes(std::string& out, const T* data, uint64_t count) {
    out.append(reinterpret_cast<const char*>(data), count * sizeof(T));
}

// Everything but the last-change steps, byte for byte.
std::string Snapshot() {
    // Leaving aVarLastChange out matters, because a null flip records its step at index 0, which
    // would otherwise break the null-flip comparison in TestCheck.
    std::string s;
    // Per-variable arrays are indexed 0..iNumVars, hence the extra entry.
    uint64_t perVar = uint64_t(iNumVars) + 1;
    AppendBytes(s, aVarValue, perVar);
    AppendBytes(s, aNumTrueLit, iNumClauses);
    AppendBytes(s, &iNumFalse, 1);
    if (config->weighted) AppendBytes(s, &iSumFalseWeight, 1);
    if (config->falselist != NoFalseList) {
        AppendBytes(s, aFalseList, iNumFalse);
        // Positions are taken only for clauses on the list; the entries of the other clauses are
        // left out.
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
    if (config->changes) {
        // The change record: its length, the listed variables and, for each of them, its old
        // score.
        AppendBytes(s, &iNumChanges, 1);
        AppendBytes(s, aChangeList, iNumChanges);
        for (uint32_t k = 0; k < iNumChanges; k++) AppendBytes(s, &aChangeOldScore[aChangeList[k]], 1);
    }
    if (config->changesw) {
        AppendBytes(s, &iNumChangesW, 1);
        AppendBytes(s, aChangeListW, iNumChangesW);
        for (uint32_t k = 0; k < iNumChangesW; k++) AppendBytes(s, &aChangeOldScoreWeight[aChangeListW[k]], 1);
    }
    // The promising lists as sets: the combined flip may order them otherwise.
    if (config->decprom) {
        std::vector<uint32_t> members(aDecPromVarsList, aDecPromVarsList + iNumDecPromVars);
        std::sort(members.begin(), members.end());
        AppendBytes(s, members.data(), members.size());
    }
    if (config->decpromw) {
        std::vector<uint32_t> members(aDecPromVarsListW, aDecPromVarsListW + iNumDecPromVarsW);
        std::sort(members.begin(), members.end());
        AppendBytes(s, members.data(), members.size());
    }
    if (config->bestscore) {
        AppendBytes(s, &iBestScore, 1);
        AppendBytes(s, &iNumBestScoreList, 1);
        AppendBytes(s, aBestScoreList, iNumBestScoreList);
    }
    if (config->penalty == Config::PenaltyFL) {
        AppendBytes(s, aClausePenaltyFL, iNumClauses);
        AppendBytes(s, aMakePenaltyFL, perVar);
        AppendBytes(s, aBreakPenaltyFL, perVar);
    }
    if (config->penalty == Config::PenaltyINT) {
        AppendBytes(s, aClausePenaltyINT, iNumClauses);
        AppendBytes(s, aMakePenaltyINT, perVar);
        AppendBytes(s, aBreakPenaltyINT, perVar);
    }
    return s;
}

// Draws 0..iNumVars; 0 is the null flip, on about one step in iNumVars + 1.
void TestPick() { iFlipCandidate = RandomInt(iNumVars + 1); }

// A scaling or smoothing step of a clause-weighting algorithm: changes the
// penalties of a few clauses and keeps the make and break penalties as such
// an algorithm does. Values stay whole numbers, so double sums are exact.
template <typename T>
void ChangePenalties(T* penalty, T* make, T* brk) {
    // Up to two clause penalties change per call. Each one doubles or drops by one, never below 1,
    // and a value that would exceed 2^20 starts again at 1.
    uint32_t n = RandomInt(3);
    for (uint32_t k = 0; k < n; k++) {
        uint32_t c = RandomInt(iNumClauses);
        T old = penalty[c];
        T now = RandomInt(2) == 0 ? T(old + old) : (old > T(1) ? T(old - 1) : old);
        if (now > T(1u << 20)) now = T(1);
        penalty[c] = now;
        // The difference goes where the penalty counts. In a false clause it goes to the variable
        // of every literal; in a clause with one true literal it goes to the critical variable.
        // For example, penalty 3 doubled to 6 in the false clause {1, -2} adds 3 to the make
        // penalties of variables 1 and 2.
        if (aNumTrueLit[c] == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) make[pClauseLits[c][j] >> 1] += T(now - old);
        } else if (aNumTrueLit[c] == 1) {
            brk[aCritSat[c]] += T(now - old);
        }
    }
}

// Runs after real flips only, so the null flip still changes nothing.
void TestChangePenalties() {
    if (iFlipCandidate == 0) return;
    if (config->penalty == Config::PenaltyFL) ChangePenalties(aClausePenaltyFL, aMakePenaltyFL, aBreakPenaltyFL);
    if (config->penalty == Config::PenaltyINT) {
        ChangePenalties(aClausePenaltyINT, aMakePenaltyINT, aBreakPenaltyINT);
    }
}

// The record holds each variable whose score changed, once, with the score
// it had after the previous step.
template <typename S, typename O>
void CheckRecord(const char* what, const S* score, const std::vector<int64_t>& before, const uint32_t* list,
                 uint32_t n, const O* old) {
    std::vector<bool> recorded(iNumVars + 1, false);
    for (uint32_t k = 0; k < n; k++) {
        uint32_t u = list[k];
        ASSERT_LE(u, iNumVars) << what;
        EXPECT_FALSE(recorded[u]) << what << " holds " << u << " twice at step " << iStep;
        recorded[u] = true;
        // The stored old score must equal the score TestCheck saved at the previous step.
        EXPECT_EQ(int64_t(old[u]), before[u]) << what << " old score of " << u << " at step " << iStep;
    }
    // Every score that moved must be on the list; a listed variable whose score came back
    // unchanged is allowed.
    for (uint32_t v = 0; v <= iNumVars; v++) {
        if (int64_t(score[v]) != before[v]) {
            EXPECT_TRUE(recorded[v]) << what << " misses " << v << " at step " << iStep;
        }
    }
}

// The promising list: the shadow gains the variables that turned negative in
// this step, loses those no longer negative and the flipped variable.
template <typename S>
void CheckPromising(const char* what, const S* score, const std::vector<int64_t>& before, std::vector<bool>& shadow,
                    const uint32_t* list, uint32_t n) {
    // After a (re)initialisation the list must hold exactly the variables with negative scores.
    if (restartstep) {
        for (uint32_t v = 1; v <= iNumVars; v++) shadow[v] = score[v] < 0;
    } else if (iFlipCandidate != 0) {
        for (uint32_t v = 1; v <= iNumVars; v++) {
            bool turned = score[v] < 0 && before[v] >= 0;
            // For example, a score going from 1 to -2 enters the list, and a member going from -1
            // to 0 leaves it. A variable that was negative before, is still negative and was not
            // listed stays out.
            shadow[v] = (shadow[v] || turned) && score[v] < 0 && v != iFlipCandidate;
        }
    }
    std::vector<bool> inlist(iNumVars + 1, false);
    for (uint32_t k = 0; k < n; k++) {
        ASSERT_LE(list[k], iNumVars) << what;
        EXPECT_FALSE(inlist[list[k]]) << what << " holds " << list[k] << " twice";
        inlist[list[k]] = true;
    }
    EXPECT_EQ(inlist, shadow) << what << " at step " << iStep;
}

template <typename T>
void CheckPenalties(const T* penalty, const T* make, const T* brk) {
    // Recounts the make and break penalties from the clause penalties, the way CountFromScratch
    // does with weights.
    std::vector<T> m(iNumVars + 1, T(0)), b(iNumVars + 1, T(0));
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) {
            for (uint32_t j = 0; j < aClauseLen[c]; j++) m[pClauseLits[c][j] >> 1] += penalty[c];
        } else if (aNumTrueLit[c] == 1) {
            b[aCritSat[c]] += penalty[c];
        }
    }
    for (uint32_t v = 1; v <= iNumVars; v++) {
        EXPECT_EQ(make[v], m[v]) << "make penalty of " << v << " at step " << iStep;
        EXPECT_EQ(brk[v], b[v]) << "break penalty of " << v << " at step " << iStep;
    }
}

void TestRestart() {
    // About one step in 64 asks for a restart, so long walks also pass through several
    // reinitialisations.
    if (RandomInt(64) == 0) bRestart = true;
}

void TestStepStart() { restartstep = false; }

void TestPostInit() { restartstep = true; }

void StopOnFailure() {
    // Ends every run at the first failure, so one error is not repeated at each later step.
    if (::testing::Test::HasFailure()) {
        bTerminateRun = true;
        bTerminateAllRuns = true;
    }
}

void TestCheck() {
    const Config& cfg = *config;
    Recount r = CountFromScratch();
    // The shared counts come first: true literals per clause, the false count and, when weighted,
    // the false weight.
    EXPECT_EQ(std::vector<uint32_t>(aNumTrueLit, aNumTrueLit + iNumClauses), r.truelits) << "step " << iStep;
    EXPECT_EQ(iNumFalse, r.numfalse);
    if (cfg.weighted) {
        EXPECT_EQ(iSumFalseWeight, r.falseweight);
    }

    std::vector<bool> falseclauses(iNumClauses);
    for (uint32_t c = 0; c < iNumClauses; c++) falseclauses[c] = r.truelits[c] == 0;
    if (cfg.falselist == ListInNumFalseList) {
        // The update configuration keeps its list length in iNumFalseList, which must equal
        // iNumFalse.
        EXPECT_EQ(iNumFalseList, iNumFalse);
    }
    if (cfg.falselist != NoFalseList) CheckList("false list", aFalseList, aFalseListPos, iNumFalse, falseclauses);

    if (cfg.score || cfg.scorew || cfg.makebreak || cfg.makebreakw) {
        for (uint32_t c = 0; c < iNumClauses; c++) {
            // aCritSat is compared only for clauses with exactly one true literal; for other
            // clauses its value is not checked.
            if (r.critical[c] != 0) {
                EXPECT_EQ(aCritSat[c], r.critical[c]) << "clause " << c;
            }
        }
    }
    for (uint32_t v = 0; v <= iNumVars; v++) {
        if (cfg.score) {
            // The score is breaks minus makes, so 2 breaks and 3 makes give -1.
            EXPECT_EQ(aVarScore[v], int64_t(r.brk[v]) - int64_t(r.make[v])) << "var " << v;
        }
        if (cfg.scorew) {
            // Both sides are taken modulo 2^64, so a negative weighted score still compares equal.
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
        // A variable belongs on the var-in-false list exactly when it occurs in some false clause,
        // that is, when its make is above 0.
        for (uint32_t v = 1; v <= iNumVars; v++) inFalse[v] = r.make[v] > 0;
        CheckList("var-in-false list", aVarInFalseList, aVarInFalseListPos, iNumVarsInFalseList, inFalse);
    }

    // The change records are checked only after a real flip, not after a restart or a null flip.
    bool flipstep = !restartstep && iFlipCandidate != 0;
    if (cfg.changes && flipstep) CheckRecord("record", aVarScore, prevscore, aChangeList, iNumChanges, aChangeOldScore);
    if (cfg.changesw && flipstep) {
        CheckRecord("weighted record", aVarScoreWeight, prevscorew, aChangeListW, iNumChangesW,
                    aChangeOldScoreWeight);
    }
    // The combined promising flip must keep no change record at all.
    if (cfg.nochanges && flipstep) {
        EXPECT_EQ(iNumChanges, 0u);
    }
    if (cfg.decprom) {
        CheckPromising("promising list", aVarScore, prevscore, promising, aDecPromVarsList, iNumDecPromVars);
    }
    if (cfg.decpromw) {
        CheckPromising("weighted promising list", aVarScoreWeight, prevscorew, promisingw, aDecPromVarsListW,
                       iNumDecPromVarsW);
    }
    if (cfg.bestscore) {
        // No score can exceed iNumClauses, since a break count is at most the number of clauses,
        // so the minimum over variables 1..iNumVars replaces this start value.
        int32_t best = int32_t(iNumClauses);
        for (uint32_t v = 1; v <= iNumVars; v++) best = std::min(best, aVarScore[v]);
        EXPECT_EQ(iBestScore, best) << "step " << iStep;
        std::vector<bool> wanted(iNumVars + 1, false);
        for (uint32_t v = 1; v <= iNumVars; v++) wanted[v] = aVarScore[v] == best;
        CheckList("best-score list", aBestScoreList, aBestScoreListPos, iNumBestScoreList, wanted);
    }
    if (cfg.penalty == Config::PenaltyFL) CheckPenalties(aClausePenaltyFL, aMakePenaltyFL, aBreakPenaltyFL);
    if (cfg.penalty == Config::PenaltyINT) CheckPenalties(aClausePenaltyINT, aMakePenaltyINT, aBreakPenaltyINT);
    // Saved after all checks, so the next step's record and promising checks compare against this
    // step's scores.
    if (cfg.score || cfg.decprom) prevscore.assign(aVarScore, aVarScore + iNumVars + 1);
    if (cfg.scorew || cfg.decpromw) prevscorew.assign(aVarScoreWeight, aVarScoreWeight + iNumVars + 1);

    // Last-change steps against a shadow, and the null flip changes nothing.
    std::string now = Snapshot();
    if (restartstep) {
        // On reinitialisation every last-change step becomes iStep - 1, and iVarLastChangeReset
        // must equal the current step.
        lastflip.assign(iNumVars + 1, iStep - 1);
        EXPECT_EQ(iVarLastChangeReset, iStep);
    } else {
        // A null flip also records its step, at index 0.
        lastflip[iFlipCandidate] = iStep;
        if (iFlipCandidate == 0) {
            // Nothing else may change on a null flip, which is why TestChangePenalties also skips
            // it.
            EXPECT_EQ(now, previous) << "null flip at step " << iStep;
        }
    }
    EXPECT_EQ(std::vector<uint64_t>(aVarLastChange, aVarLastChange + iNumVars + 1), lastflip) << "step " << iStep;
    previous = now;
    // Kept per step, so that the update walk and the combined walk can be compared step by step.
    snapshots.push_back(now);
    StopOnFailure();
}

// Runs one configuration on an instance from a fresh registry; returns the
// state after every step.
std::vector<std::string> Walk(const Config& cfg, TestInstance& inst, uint32_t seed) {
    // Frees the previous walk's structures before a fresh registry is built.
    FreeRAM();
    SetupUBCSAT();
    AddDataTriggers();
    CreateTrigger("TestPick", StagePickCandidate, TestPick, "", "");
    CreateTrigger("TestRestart", StageRestartCheck, TestRestart, "", "");
    CreateTrigger("TestStepStart", StageStepStart, TestStepStart, "", "");
    CreateTrigger("TestPostInit", StagePostInit, TestPostInit, "", "");
    CreateTrigger("TestCheck", StagePostStep, TestCheck, "", "");
    CreateTrigger("TestChangePenalties", StagePostFlip, TestChangePenalties, "", "");
    // The combined flip of score and false-clause list has no name of its own.
    CreateTrigger("TestFlipScoreFCL", StageFlip, FlipVarScoreFalseClauseList, "VarScore,FalseClauseList",
                  "DefaultFlip,UpdateVarScore,UpdateFalseClauseList");
    inst.Install();
    bWeighted = cfg.weighted;
    // Target 0 is never reached because one of the units (1) and (-1) is always false, so each run
    // goes on to its cutoff.
    iTarget = 0;
    iTargetWeight = 0;
    // Three runs of steps / 3 + 1 each, 134 steps for the default of 400, with restarts between
    // runs as well as those from TestRestart.
    iNumRuns = 3;
    iCutoff = StepsPerInstance() / 3 + 1;
    config = &cfg;
    snapshots.clear();
    promising.assign(inst.vars + 1, false);
    promisingw.assign(inst.vars + 1, false);
    // The configuration's own triggers come first, then the test procedures and VarLastChange for
    // the last-change check.
    ActivateTriggers(cfg.triggers);
    ActivateTriggers("VarLastChange,TestPick,TestRestart,TestStepStart,TestPostInit,TestCheck,TestChangePenalties");
    // The same seed for both configurations of a pair gives the same picks, restarts and penalty
    // changes, as long as both draw the same random numbers.
    RandomSeed(seed);
    RunLikeAdapter();
    return snapshots;
}

// The same structures kept two ways: by separate update procedures after the default flip, or by
// one combined flip procedure.
struct Pair {
    const char* name;
    Config update, combined;
};

// In each pair the update side counts its false list in iNumFalseList, while the combined side
// counts it only in iNumFalse.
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
    {"TrackChanges",
     {.triggers = "DefaultProcedures,TrackChanges", .weighted = false, .falselist = NoFalseList, .score = true,
      .changes = true},
     {.triggers = "DefaultProcedures,Flip+TrackChanges", .weighted = false, .falselist = NoFalseList, .score = true,
      .changes = true}},
    {"TrackChangesFCL",
     {.triggers = "DefaultProcedures,TrackChanges,FalseClauseList", .weighted = false,
      .falselist = ListInNumFalseList, .score = true, .changes = true},
     {.triggers = "DefaultProcedures,Flip+TrackChanges+FCL", .weighted = false, .falselist = ListInNumFalse,
      .score = true, .changes = true}},
    {"TrackChangesW",
     {.triggers = "DefaultProceduresW,TrackChangesW", .weighted = true, .falselist = NoFalseList, .scorew = true,
      .changesw = true},
     {.triggers = "DefaultProceduresW,Flip+TrackChangesW", .weighted = true, .falselist = NoFalseList,
      .scorew = true, .changesw = true}},
    {"TrackChangesFCLW",
     {.triggers = "DefaultProceduresW,TrackChangesW,FalseClauseList", .weighted = true,
      .falselist = ListInNumFalseList, .scorew = true, .changesw = true},
     {.triggers = "DefaultProceduresW,Flip+TrackChanges+FCL+W", .weighted = true, .falselist = ListInNumFalse,
      .scorew = true, .changesw = true}},
    // The promising list from the record, and from the flip that keeps none.
    {"DecPromVars",
     {.triggers = "DefaultProcedures,Flip+TrackChanges+FCL,DecPromVars", .weighted = false,
      .falselist = ListInNumFalse, .score = true, .decprom = true},
     {.triggers = "DefaultProcedures,Flip+DecPromVars+FCL", .weighted = false, .falselist = ListInNumFalse,
      .score = true, .nochanges = true, .decprom = true}},
    {"DecPromVarsW",
     {.triggers = "DefaultProceduresW,TrackChangesW,DecPromVarsW", .weighted = true, .falselist = NoFalseList,
      .scorew = true, .changesw = true, .decpromw = true},
     {.triggers = "DefaultProceduresW,Flip+TrackChangesW,DecPromVarsW", .weighted = true,
      .falselist = NoFalseList, .scorew = true, .changesw = true, .decpromw = true}},
    {"BestScoreList",
     {.triggers = "DefaultProcedures,BestScoreList", .weighted = false, .falselist = NoFalseList, .score = true,
      .changes = true, .bestscore = true},
     {.triggers = "DefaultProcedures,Flip+TrackChanges,BestScoreList", .weighted = false,
      .falselist = NoFalseList, .score = true, .changes = true, .bestscore = true}},
    // Make and break penalties: the update procedures after the default flip
    // against the combined flips, with scalings and smoothings between steps.
    {"PenaltyFL",
     {.triggers = "DefaultProcedures,MakeBreakPenaltyFL,FalseClauseList,VarInFalse", .weighted = false,
      .falselist = ListInNumFalseList, .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyFL},
     {.triggers = "DefaultProcedures,Flip+MBPFL+FCL+VIF", .weighted = false, .falselist = ListInNumFalse,
      .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyFL}},
    {"PenaltyFLW",
     {.triggers = "DefaultProceduresW,InitClausePenaltyFLW,MakeBreakPenaltyFL,FalseClauseList,VarInFalse",
      .weighted = true, .falselist = ListInNumFalseList, .makebreak = true, .varinfalse = true,
      .penalty = Config::PenaltyFL},
     {.triggers = "DefaultProceduresW,InitClausePenaltyFLW,Flip+MBPFL+FCL+VIF+W", .weighted = true,
      .falselist = ListInNumFalse, .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyFL}},
    {"PenaltyINT",
     {.triggers = "DefaultProcedures,MakeBreakPenaltyINT,FalseClauseList,VarInFalse", .weighted = false,
      .falselist = ListInNumFalseList, .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyINT},
     {.triggers = "DefaultProcedures,Flip+MBPINT+FCL+VIF", .weighted = false, .falselist = ListInNumFalse,
      .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyINT}},
    {"PenaltyINTW",
     {.triggers = "DefaultProceduresW,InitClausePenaltyINTW,MakeBreakPenaltyINT,FalseClauseList,VarInFalse",
      .weighted = true, .falselist = ListInNumFalseList, .makebreak = true, .varinfalse = true,
      .penalty = Config::PenaltyINT},
     {.triggers = "DefaultProceduresW,InitClausePenaltyINTW,Flip+MBPINT+FCL+VIF+W", .weighted = true,
      .falselist = ListInNumFalse, .makebreak = true, .varinfalse = true, .penalty = Config::PenaltyINT}},
};

// Names a parameter by its pair name in failure output.
void PrintTo(const Pair& pair, std::ostream* os) { *os << pair.name; }

class UbcsatIncremental : public ::testing::TestWithParam<Pair> {};

TEST_P(UbcsatIncremental, UpdateAndCombinedFlipAgreeWithARecount) {
    const Pair& pair = GetParam();
    // A fixed seed makes every round's instance and walk seed repeatable.
    std::mt19937 gen(20261214);
    // Up to 12 rounds, stopping at the first failure.
    for (int round = 0; round < 12 && !HasFailure(); round++) {
        TestInstance inst = RandomInstance(gen, pair.update.weighted);
        uint32_t seed = gen();
        // Each walk is first checked on its own against recounts at every step; only then are the
        // two walks compared state by state.
        std::vector<std::string> byupdate = Walk(pair.update, inst, seed);
        ASSERT_FALSE(HasFailure()) << pair.update.triggers << ", round " << round;
        std::vector<std::string> bycombined = Walk(pair.combined, inst, seed);
        ASSERT_FALSE(HasFailure()) << pair.combined.triggers << ", round " << round;
        ASSERT_EQ(byupdate.size(), bycombined.size());
        for (size_t k = 0; k < byupdate.size(); k++) {
            // The snapshots must match byte for byte, with k + 1 counting steps across all three
            // runs.
            ASSERT_EQ(byupdate[k], bycombined[k]) << "step " << k + 1 << ", round " << round;
        }
    }
}

// Each test instance takes its pair's name.
INSTANTIATE_TEST_SUITE_P(Structures, UbcsatIncremental, ::testing::ValuesIn(kPairs),
                         [](const ::testing::TestParamInfo<Pair>& info) { return std::string(info.param.name); });

}  // namespace
