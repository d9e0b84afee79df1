// The Novelty family: the clause scan for the best, second best and youngest
// variable, the Novelty, Novelty+, Novelty++ and R-Novelty picks (counted,
// cached and weighted), the adaptive noise and the registrations.
#include "engines/ubcsat/ubcsat-novelty.hh"

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-novelty-scan.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

// The noise as a 32-bit probability for RandomProb; the adaptive updates treat 4294967295 as
// certainty.
uint32_t iNovNoise;
// Shared by the walk probability (-wp) and the diversification probability (-dp); the registered
// algorithm decides which one sets it.
uint32_t iNovWpDp;
double fAdaptPhi;
double fAdaptTheta;
// With these, stagnation means more than iNumClauses/6 steps without improvement; a rise covers a
// fifth of the distance to certainty, and a fall removes a tenth of the noise.
uint32_t iInvTheta = 6;
uint32_t iInvPhi = 5;
// The step and the quality at the last adaptation; Improved compares against them until the next
// mark.
uint64_t iLastAdaptStep;
uint32_t iLastAdaptNumFalse;
uint64_t iLastAdaptSumFalseWeight;

namespace {

// Break count minus make count, where make counts the false clauses holding lit; lower is better,
// e.g. break 2 and make 3 give -1.
int64_t ComputedScore(uint32_t lit) {
    int64_t make = 0;
    for (uint32_t j = 0; j < aNumLitOcc[lit]; j++) {
        if (aNumTrueLit[pLitClause[lit][j]] == 0) make++;
    }
    return int64_t(BreakCount(lit)) - make;
}

// The subtraction is unsigned and then cast, giving the signed difference while it fits in 64
// bits: break weight 5 and make weight 8 give -3.
int64_t WeightedScore(uint32_t lit) {
    uint64_t make = 0;
    for (uint32_t j = 0; j < aNumLitOcc[lit]; j++) {
        uint32_t c = pLitClause[lit][j];
        if (aNumTrueLit[c] == 0) make += aClauseWeight[c];
    }
    return int64_t(BreakWeight(lit) - make);
}

// Steps 1 to 5 of the core over a uniformly drawn clause, with the given score.
template <typename Score>
void NoveltyCore(Score score) {
    // iBestScore keeps iNumClauses when no clause is false.
    iBestScore = int32_t(iNumClauses);
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    // iNumClauses serves as the starting best and second score of the scan.
    NoveltyScan scan = ScanClause(PickClauseUniform(), iNumClauses, score);
    iBestScore = int32_t(scan.bestscore);
    iFlipCandidate = scan.best;
    // Novelty's rule: only when the best variable is also the most recently flipped one in the
    // clause does the noise choose the second best.
    if (scan.best == scan.youngest && RandomProb(iNovNoise)) iFlipCandidate = scan.second;
}

// With probability iNovWpDp a random walk, else the given pick.
void WalkOr(void (*pick)()) {
    // Walk and pick exclude each other, so the pick's own empty-formula check is used only on its
    // branch.
    if (RandomProb(iNovWpDp)) {
        iFlipCandidate = RandomWalkVar();
    } else {
        pick();
    }
}

// With probability iNovWpDp the least recently flipped variable of a drawn
// clause, else the given pick.
void DiversifyOr(void (*pick)()) {
    // The empty check sits only on the diversifying branch, because the given pick handles an
    // empty false-clause list itself.
    if (!RandomProb(iNovWpDp)) {
        pick();
        return;
    }
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    uint32_t c = PickClauseUniform();
    iFlipCandidate = OldestVarOfClause(c);
}

// W selects the weighted quality, the sum of false clause weights, instead of the number of false
// clauses.
template <bool W>
bool Improved() {
    if constexpr (W) {
        return iSumFalseWeight < iLastAdaptSumFalseWeight;
    } else {
        return iNumFalse < iLastAdaptNumFalse;
    }
}

template <bool W>
void MarkAdapt() {
    iLastAdaptStep = iStep;
    if constexpr (W) {
        iLastAdaptSumFalseWeight = iSumFalseWeight;
    } else {
        iLastAdaptNumFalse = iNumFalse;
    }
}

template <bool W>
void AdaptNoise() {
    // Example: with 100 clauses the window is 16 steps, and a rise from 0 gives (4294967295 - 0)/5
    // = 858993459.
    if (iStep - iLastAdaptStep > iNumClauses / iInvTheta) {
        iNovNoise += (4294967295u - iNovNoise) / iInvPhi;
        MarkAdapt<W>();
    } else if (Improved<W>()) {
        // Both divisions truncate: 858993459/5 = 171798691, halved to 85899345, which leaves
        // 773094114.
        iNovNoise -= (iNovNoise / iInvPhi) / 2;
        MarkAdapt<W>();
    }
}

template <bool W>
void AdaptNoiseAdjust() {
    // Example: theta 1/6 with 100 clauses needs more than 16.67 steps without improvement, so 17;
    // phi 0.2 gives the same rise as the integer form.
    if (double(iStep - iLastAdaptStep) > double(iNumClauses) * fAdaptTheta) {
        iNovNoise += uint32_t(double(4294967295u - iNovNoise) * fAdaptPhi);
        // The weighted form records both qualities on stagnation.
        iLastAdaptStep = iStep;
        iLastAdaptNumFalse = iNumFalse;
        if (W) iLastAdaptSumFalseWeight = iSumFalseWeight;
    } else if (Improved<W>()) {
        // The fall is noise times phi times one half, a tenth of the noise at the default phi.
        iNovNoise -= uint32_t(double(iNovNoise) * fAdaptPhi * 0.5);
        MarkAdapt<W>();
    }
}

const char* const kWalkText = "with probability PR, select a random variable from a~randomly selected unsat clause";

// Shared by every plain or cached Novelty+ form registered below, with the default 0.01.
void AddNoveltyWalkParm(typeALGORITHM* alg) {
    AddParmProbability(&alg->parmList, "-wp", "walk probability [default %s]", kWalkText, "", iNovWpDp, 0.01);
}

}  // namespace

void PickNovelty() { NoveltyCore(ComputedScore); }

// Same core, reading the cached aVarScore instead of counting break and make.
void PickNoveltyVarScore() {
    NoveltyCore([](uint32_t lit) { return int64_t(aVarScore[GetVar(lit)]); });
}

// The weighted form draws its clause with PickClauseWCS and leaves iBestScoreWeight at INT64_MAX
// when nothing is false.
void PickNoveltyW() {
    iBestScoreWeight = INT64_MAX;
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    NoveltyScan scan = ScanClause(PickClauseWCS(), INT64_MAX, WeightedScore);
    iBestScoreWeight = scan.bestscore;
    iFlipCandidate = scan.best;
    if (scan.best == scan.youngest && RandomProb(iNovNoise)) iFlipCandidate = scan.second;
}

void PickNoveltyPlus() { WalkOr(PickNovelty); }

void PickNoveltyPlusVarScore() { WalkOr(PickNoveltyVarScore); }

void PickNoveltyPlusW() { WalkOr(PickNoveltyW); }

void PickNoveltyPlusPlus() { DiversifyOr(PickNovelty); }

void PickNoveltyPlusPlusW() { DiversifyOr(PickNoveltyW); }

void PickNoveltyPlusPlusVarScore() { DiversifyOr(PickNoveltyVarScore); }

void PickNoveltyPlusPlusP() { DiversifyOr(PickNoveltyP); }

// Same scan as Novelty; when the best variable is the youngest, the margin (second score minus
// best score, never negative) and the noise together choose between best and second.
void PickRNoveltyCore() {
    iBestScore = int32_t(iNumClauses);
    if (iNumFalse == 0) {
        iFlipCandidate = 0;
        return;
    }
    NoveltyScan scan = ScanClause(PickClauseUniform(), iNumClauses, ComputedScore);
    iBestScore = int32_t(scan.bestscore);
    iFlipCandidate = scan.best;
    if (scan.best != scan.youngest) return;
    int64_t margin = scan.secondscore - scan.bestscore;
    uint32_t p = iNovNoise;
    // Example: p = 3221225472, three quarters, gives above = 2147483650, about one half.
    uint32_t above = uint32_t(2u * (p - 2147483647u));  // modulo 2^32
    bool second;
    // For noise below one half, a margin above 1 keeps the best, a margin of 1 takes the second
    // with probability 2p, and an equal score uses above.
    if (p <= 2147483646u) {
        if (margin > 1) {
            second = false;
        } else if (margin == 1) {
            second = RandomProb(2u * p);
        } else {
            second = RandomProb(above);
        }
    } else {
        // For noise of one half or more, a margin of 1 always takes the second; any other margin
        // takes it with probability above.
        second = margin == 1 || RandomProb(above);
    }
    if (second) iFlipCandidate = scan.second;
}

void PickRNovelty() {
    // The walk is fixed, not random: steps 100, 200 and so on always walk.
    if (iStep % 100 == 0) {
        iFlipCandidate = RandomWalkVar();
    } else {
        PickRNoveltyCore();
    }
}

void PickRNoveltyPlus() { WalkOr(PickRNoveltyCore); }

// Each initialization resets the noise to 0. The weighted mark starts at UINT64_MAX, so any lower
// false weight counts as an improvement at the first check.
void InitAdaptNoveltyNoise() {
    iNovNoise = 0;
    iLastAdaptStep = iStep;
    iLastAdaptNumFalse = iNumFalse;
    iLastAdaptSumFalseWeight = UINT64_MAX;
}

void AdaptNoveltyNoise() { AdaptNoise<false>(); }

void AdaptNoveltyNoiseW() { AdaptNoise<true>(); }

void AdaptNoveltyNoiseAdjust() { AdaptNoiseAdjust<false>(); }

void AdaptNoveltyNoiseAdjustW() { AdaptNoiseAdjust<true>(); }

// The pick trigger named in CreateAlgorithm is created right after it, binding that name to
// PickNovelty at the pick-candidate point.
void AddNovelty() {
    typeALGORITHM* alg = CreateAlgorithm("novelty", "", false, "Novelty", "[AAAI 97]", "PickNovelty",
                                         "DefaultProcedures,Flip+FalseClauseList,VarLastChange", "default", "default");
    AddParmProbability(&alg->parmList, "-novnoise", "novelty noise [default %s]", "", "", iNovNoise, 0.5);
    CreateTrigger("PickNovelty", StagePickCandidate, PickNovelty, "", "");
}

void AddNoveltyPlus() {
    typeALGORITHM* alg = CreateAlgorithm("novelty+", "", false, "Novelty+: Novelty with random walk", "[CP 99]",
                                         "PickNoveltyPlus", "DefaultProcedures,Flip+FalseClauseList,VarLastChange",
                                         "default", "default");
    // -novnoise is copied from novelty, and then the walk probability is added.
    CopyParameters(alg, "novelty", "", false);
    AddNoveltyWalkParm(alg);
    CreateTrigger("PickNoveltyPlus", StagePickCandidate, PickNoveltyPlus, "", "");

    // The cached form uses aVarScore, so VarScore joins its procedure list.
    alg = CreateAlgorithm("novelty+", "cache", false, "Novelty+: Novelty with random walk [cached score]", "[CP 99]",
                          "PickNoveltyPlusVarScore", "DefaultProcedures,Flip+FalseClauseList,VarLastChange,VarScore",
                          "default", "default");
    CopyParameters(alg, "novelty", "", false);
    AddNoveltyWalkParm(alg);
    CreateTrigger("PickNoveltyPlusVarScore", StagePickCandidate, PickNoveltyPlusVarScore, "", "");
}

void AddNoveltyPlusPlus() {
    typeALGORITHM* alg = CreateAlgorithm(
        "novelty++", "", false, "Novelty++: Novelty+ with a modified diversification mechanism", "[SAT 05]",
        "PickNoveltyPlusPlus", "DefaultProcedures,Flip+FalseClauseList,VarLastChange", "default", "default");
    CopyParameters(alg, "novelty", "", false);
    // Novelty++ stores its diversification probability in the same iNovWpDp that the walk forms
    // use.
    AddParmProbability(&alg->parmList, "-dp", "diversification probability [default %s]",
                       "with probability PR, select the least recently flipped~variable from a randomly selected "
                       "unsat clause",
                       "", iNovWpDp, 0.05);
    CreateTrigger("PickNoveltyPlusPlus", StagePickCandidate, PickNoveltyPlusPlus, "", "");
}

void AddNoveltyPlusP() {
    typeALGORITHM* alg = CreateAlgorithm(
        "novelty+p", "", false, "Novelty+p: Novelty with random walk and look-ahead", "[CP 06]", "PickNoveltyPlusP",
        "DefaultProcedures,Flip+TrackChanges+FCL,DecPromVars,FalseClauseList,VarLastChange,LookAhead", "default",
        "default");
    // Copies novelty+'s noise and walk parameters; the LookAhead container groups the creation and
    // initialization of the look-ahead data.
    CopyParameters(alg, "novelty+", "", false);
    CreateTrigger("PickNoveltyPlusP", StagePickCandidate, PickNoveltyPlusP, "", "");
    CreateTrigger("CreateLookAhead", StageCreateStateInfo, CreateLookAhead, "", "");
    CreateTrigger("InitLookAhead", StageInitStateInfo, InitLookAhead, "", "");
    CreateContainerTrigger("LookAhead", "CreateLookAhead,InitLookAhead");
}

// Only -wp is added here, with no -novnoise; the noise comes from InitAdaptNoveltyNoise at
// post-init and from the post-flip adaptation.
void AddAdaptNoveltyPlus() {
    typeALGORITHM* alg = CreateAlgorithm(
        "adaptnovelty+", "", false, "Adaptive Novelty+: Novelty+ with adaptive noise", "[AAAI 02]", "PickNoveltyPlus",
        "DefaultProcedures,Flip+FalseClauseList,AdaptNoveltyNoise,VarLastChange", "default", "default");
    AddNoveltyWalkParm(alg);
    CreateTrigger("InitAdaptNoveltyNoise", StagePostInit, InitAdaptNoveltyNoise, "", "");
    CreateTrigger("AdaptNoveltyNoise", StagePostFlip, AdaptNoveltyNoise, "InitAdaptNoveltyNoise", "");

    alg = CreateAlgorithm("adaptnovelty+", "params", false, "Adaptive Novelty+ with changable adaptability parameters",
                          "[AAAI 02]", "PickNoveltyPlus",
                          "DefaultProcedures,Flip+FalseClauseList,AdaptNoveltyNoiseAdjust,VarLastChange", "default",
                          "default");
    // The copy brings -wp; the defaults of phi 0.2 and theta 1/6, stored as floats, match the
    // fixed fifth and sixth of the plain form.
    CopyParameters(alg, "adaptnovelty+", "", false);
    AddParmFloat(&alg->parmList, "-phi", "adjustment parameter phi [default %s]",
                 "phi determines the rate of change of noise", "", fAdaptPhi, double(0.2f));
    AddParmFloat(&alg->parmList, "-theta", "adjustment parameter theta [default %s]",
                 "theta determines the stagnation detection", "", fAdaptTheta, double(float(1.0 / 6.0)));
    CreateTrigger("AdaptNoveltyNoiseAdjust", StagePostFlip, AdaptNoveltyNoiseAdjust, "InitAdaptNoveltyNoise", "");
}

void AddRNovelty() {
    typeALGORITHM* alg = CreateAlgorithm("rnovelty", "", false, "RNovelty", "[AAAI 97]", "PickRNovelty",
                                         "DefaultProcedures,Flip+FalseClauseList,VarLastChange", "default", "default");
    CopyParameters(alg, "novelty", "", false);
    CreateTrigger("PickRNovelty", StagePickCandidate, PickRNovelty, "", "");
}

void AddRNoveltyPlus() {
    typeALGORITHM* alg = CreateAlgorithm("rnovelty+", "", false, "RNovelty+: RNovelty with random walk", "[CP 99]",
                                         "PickRNoveltyPlus", "DefaultProcedures,Flip+FalseClauseList,VarLastChange",
                                         "default", "default");
    CopyParameters(alg, "novelty+", "", false);
    CreateTrigger("PickRNoveltyPlus", StagePickCandidate, PickRNoveltyPlus, "", "");
}

// Creates the PickNoveltyPlusW trigger that the weighted novelty+ below also names.
void AddAdaptNoveltyPlusWeighted() {
    typeALGORITHM* alg = CreateAlgorithm(
        "adaptnovelty+", "", true, "Adaptive Novelty+: Novelty+ with adaptive noise (weighted)", "[AAAI 02]",
        "PickNoveltyPlusW", "DefaultProceduresW,Flip+FalseClauseListW,AdaptNoveltyNoiseW,VarLastChange", "default_w",
        "default");
    CopyParameters(alg, "adaptnovelty+", "", false);
    CreateTrigger("PickNoveltyPlusW", StagePickCandidate, PickNoveltyPlusW, "", "");
    CreateTrigger("AdaptNoveltyNoiseW", StagePostFlip, AdaptNoveltyNoiseW, "InitAdaptNoveltyNoise", "");
}

void AddNoveltyWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("novelty", "", true, "Novelty: (weighted)", "[AAAI 97]", "PickNoveltyW",
                                         "DefaultProceduresW,Flip+FalseClauseListW,VarLastChange", "default_w",
                                         "default");
    CopyParameters(alg, "novelty", "", false);
    CreateTrigger("PickNoveltyW", StagePickCandidate, PickNoveltyW, "", "");

    // The weighted novelty+ creates no trigger of its own and names PickNoveltyPlusW, which
    // AddAdaptNoveltyPlusWeighted creates.
    alg = CreateAlgorithm("novelty+", "", true, "Novelty+: Novelty with random walk (weighted)", "[CP 99]",
                          "PickNoveltyPlusW", "DefaultProceduresW,Flip+FalseClauseListW,VarLastChange", "default_w",
                          "default");
    CopyParameters(alg, "novelty+", "", false);

    alg = CreateAlgorithm("novelty++", "", true,
                          "Novelty++: Novelty+ with a modified diversification mechanism (weighted)", "[SAT 05]",
                          "PickNoveltyPlusPlusW", "DefaultProceduresW,Flip+FalseClauseListW,VarLastChange",
                          "default_w", "default");
    CopyParameters(alg, "novelty++", "", false);
    CreateTrigger("PickNoveltyPlusPlusW", StagePickCandidate, PickNoveltyPlusPlusW, "", "");
}

}  // namespace ubcsat
