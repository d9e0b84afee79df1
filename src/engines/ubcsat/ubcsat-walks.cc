// Random walks and derandomized algorithms: the walk picks, the restart
// period of the restarted walk, the literal-by-literal walk, the
// deterministic conflict-directed walk, deterministic Adaptive Novelty+ with
// its counted noise, their per-clause data and the registrations.
#include "engines/ubcsat/ubcsat-walks.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-novelty-scan.hh"
#include "engines/ubcsat/ubcsat-novelty.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-searchstats.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

// The clause picked this step. The StagePreFlip updates read it to advance that clause's pick
// count and literal position. The LLL walk keeps it across steps until its position wraps to 0.
uint32_t iClausePick;
// Index of the next literal of the LLL walk's clause. A value of 0 means the next pick draws a
// fresh false clause.
uint32_t iLLLWalkClausePosition;
// Chance of flipping each visited literal, set by -vfp (default 0.5). Otherwise the step is a null
// flip.
uint32_t iLLLWalkVarFlipProb;
// How often each clause has been picked by the derandomized walks. Zeroed at StageInitStateInfo.
uint32_t* aClausePickCount;
// Per-clause literal index that cycles through the clause, so repeated picks of one clause flip
// its variables in turn.
uint32_t* aNextClauseLit;
// Counts of Novelty decisions. The 1-count grows when the second-best variable was taken, the
// 0-count when the best was kept. Their ratio replaces a random draw in PickDANOVP.
uint32_t iCountNovNoise0;
uint32_t iCountNovNoise1;

namespace {

// Flips the literal at the clause's next position and moves the position on.
void FlipNextLiteral(uint32_t c) {
    // For a clause of length 3 the positions run 0, 1, 2, 0, and so on, independent of which
    // literal was true.
    iFlipCandidate = GetVar(pClauseLits[c][aNextClauseLit[c]]);
    aNextClauseLit[c]++;
    if (aNextClauseLit[c] >= aClauseLen[c]) aNextClauseLit[c] = 0;
}

// Break minus make, recomputed from the occurrence lists on every call. Make counts the clauses
// holding lit that currently have no true literal; flipping lit's variable would satisfy them. A
// lower value means more clauses fixed than broken.
int64_t ComputedScore(uint32_t lit) {
    int64_t make = 0;
    for (uint32_t j = 0; j < aNumLitOcc[lit]; j++) {
        if (aNumTrueLit[pLitClause[lit][j]] == 0) make++;
    }
    return int64_t(BreakCount(lit)) - make;
}

// The counters follow every change of the noise: its top eight bits against
// the rest of 256, or 1 and 1 at noise 0.
void SetNoiseCounters() {
    // Example: iNovNoise 0x40000000, a quarter of the range, gives counters 64 and 192. The first
    // ratio is then 64/256 = 0.25, equal to the noise. At noise 0 both become 1, so the ratio
    // never divides 0 by 0.
    if (iNovNoise != 0) {
        iCountNovNoise1 = iNovNoise >> 24;
        iCountNovNoise0 = 256 - iCountNovNoise1;
    } else {
        iCountNovNoise1 = 1;
        iCountNovNoise0 = 1;
    }
}

}  // namespace

// Variables are numbered from 1 (0 is the null flip elsewhere), hence the +1.
void PickURWalk() { iFlipCandidate = RandomInt(iNumVars) + 1; }

void PickCRWalk() {
    // With no false clause iFlipCandidate is left untouched.
    if (iNumFalse == 0) return;
    uint32_t c = aFalseList[RandomInt(iNumFalse)];
    iFlipCandidate = GetVar(pClauseLits[c][RandomInt(aClauseLen[c])]);
}

// Runs at StageCreateData and overrides -prestart to three times the variable count. For example,
// 100 variables restart every 300 steps. A nonzero user value is replaced with a warning unless
// reports are clean.
void SchoeningRestart() {
    if (iPeriodicRestart != 0 && !bReportClean) {
        ReportPrint(pRepErr, "%s ", sCommentString);
        ReportPrint(pRepErr, "Warning! Changing -prestart value to match Schoening's Algorithm\n");
    }
    iPeriodicRestart = 3 * iNumVars;
}

void InitLLLWalk() { iLLLWalkClausePosition = 0; }

// Walks one false clause literal by literal, one literal per step. The clause is kept until its
// position wraps, even if an earlier flip satisfied it. Each visit flips the literal's variable
// with probability -vfp or makes a null flip.
void PickLLLWalk() {
    if (iNumFalse == 0) return;
    if (iLLLWalkClausePosition == 0) iClausePick = aFalseList[RandomInt(iNumFalse)];
    if (RandomProb(iLLLWalkVarFlipProb)) {
        iFlipCandidate = GetVar(pClauseLits[iClausePick][iLLLWalkClausePosition]);
    } else {
        iFlipCandidate = 0;
    }
    iLLLWalkClausePosition++;
    if (iLLLWalkClausePosition >= aClauseLen[iClausePick]) iLLLWalkClausePosition = 0;
}

// The false clause picked least often for the steps it spent false; ties go
// to the smaller clause index.
void PickDCRWalk() {
    // Starting at the last clause with an enormous best means the first false clause always wins
    // the comparison. Later ties then go to smaller indices.
    iClausePick = iNumClauses - 1;
    double best = 1e300;
    if (iNumFalse == 0) return;
    for (uint32_t k = 0; k < iNumFalse; k++) {
        uint32_t c = aFalseList[k];
        // The false-step count is raised for every false clause before its ratio is taken. For
        // example, a clause picked 2 times in 8 false steps (0.25) beats one picked 1 time in 2
        // (0.5).
        aUnsatCounts[c]++;
        double ratio = double(aClausePickCount[c]) / double(aUnsatCounts[c]);
        if (ratio < best || (ratio == best && c < iClausePick)) {
            best = ratio;
            iClausePick = c;
        }
    }
    FlipNextLiteral(iClausePick);
    aClausePickCount[iClausePick]++;
}

void PickDANOVP() {
    if (iNumFalse == 0) return;
    iClausePick = aFalseList[iStep % iNumFalse];
    if (iWp != 0 && iStep % ProbToInvInt(iWp) == 0) {
        FlipNextLiteral(iClausePick);
        return;
    }
    NoveltyScan scan = ScanClause(iClausePick, iNumClauses, ComputedScore);
    iBestScore = int32_t(scan.bestscore);
    iFlipCandidate = scan.best;
    // The noise only matters when the best variable is also the clause's most recently flipped
    // one.
    if (scan.best != scan.youngest || iNovNoise == 0) return;
    // Takes the second-best only while the fraction of past takes is below the noise. With
    // counters 1 and 1 and noise 0.3: 0.5 keeps the best, then 1/3 keeps it, then 0.25 takes the
    // second-best.
    double taken = double(iCountNovNoise1) / double(iCountNovNoise1 + iCountNovNoise0);
    if (taken < ProbToFloat(iNovNoise)) {
        iFlipCandidate = scan.second;
        iCountNovNoise1++;
    } else {
        iCountNovNoise0++;
    }
}

// The array is allocated at StageCreateStateInfo and zeroed at StageInitStateInfo.
void CreateClausePickCount() { aClausePickCount = AllocateArray<uint32_t>(iNumClauses, HeapSearchData); }

void InitClausePickCount() { std::fill_n(aClausePickCount, iNumClauses, 0); }

void UpdateClausePickCount() { aClausePickCount[iClausePick]++; }

void CreateNextClauseLit() { aNextClauseLit = AllocateArray<uint32_t>(iNumClauses, HeapSearchData); }

void InitNextClauseLit() { std::fill_n(aNextClauseLit, iNumClauses, 0); }

// Same cyclic advance as FlipNextLiteral, driven as a StagePreFlip trigger on iClausePick.
void UpdateNextClauseLit() {
    aNextClauseLit[iClausePick]++;
    if (aNextClauseLit[iClausePick] >= aClauseLen[iClausePick]) aNextClauseLit[iClausePick] = 0;
}

// Counters start at 1 and 1, so the first ratio is 0.5 rather than 0/0.
void InitAdaptNoveltyNoiseDet() {
    InitAdaptNoveltyNoise();
    iCountNovNoise0 = 1;
    iCountNovNoise1 = 1;
}

// Without a drop in false clauses for more than iNumClauses / iInvTheta steps (integer division),
// the noise rises by 1/iInvPhi of its distance to the maximum. A drop instead lowers it by half of
// 1/iInvPhi of its value. For example, with iInvPhi 5 and noise 0 it rises by 858993459.
void AdaptNoveltyNoiseDet() {
    if (iStep - iLastAdaptStep > iNumClauses / iInvTheta) {
        iNovNoise += (4294967295u - iNovNoise) / iInvPhi;
        iLastAdaptStep = iStep;
        iLastAdaptNumFalse = iNumFalse;
        // After each change the counters restart from the new noise, so past decisions made under
        // the old noise no longer count.
        SetNoiseCounters();
    } else if (iNumFalse < iLastAdaptNumFalse) {
        iNovNoise -= (iNovNoise / iInvPhi) / 2;
        iLastAdaptStep = iStep;
        iLastAdaptNumFalse = iNumFalse;
        SetNoiseCounters();
    }
}

// Each algorithm names its pick trigger and the data triggers it needs. The lllwalk pick lists
// InitLLLWalk as a dependency, so the position is reset at StageInitStateInfo.
void AddRandom() {
    CreateAlgorithm("urwalk", "", false, "Uninformed Random Walk: flip any var at random", "", "PickURWalk",
                    "DefaultProcedures", "default", "default");
    CreateTrigger("PickURWalk", StagePickCandidate, PickURWalk, "", "");

    CreateAlgorithm("crwalk", "", false,
                    "Conflict-Directed Random Walk: choose unsat clause, then literal at random", "[FOCS 91]",
                    "PickCRWalk", "DefaultProcedures,Flip+FalseClauseList", "default", "default");
    CreateTrigger("PickCRWalk", StagePickCandidate, PickCRWalk, "", "");

    CreateAlgorithm("crwalk", "schoening", false, "Conflict-Directed Random Walk, restart every 3n steps",
                    "[FOCS 99]", "PickCRWalk,SchoeningRestart",
                    "DefaultProcedures,Flip+FalseClauseList,CheckForRestarts", "default", "default");
    CreateTrigger("SchoeningRestart", StageCreateData, SchoeningRestart, "", "");

    typeALGORITHM* alg = CreateAlgorithm(
        "lllwalk", "", false, "Lovasz-Local-Lemma Rnd Walk: choose unsat clause, flip each var with prob.",
        "[JACM 10]", "PickLLLWalk", "DefaultProcedures,Flip+FalseClauseList", "default", "default");
    AddParmProbability(&alg->parmList, "-vfp", "var flip probability [default %s]",
                       "flip each var in clause with probability PR", "", iLLLWalkVarFlipProb, 0.5);
    CreateTrigger("InitLLLWalk", StageInitStateInfo, InitLLLWalk, "", "");
    CreateTrigger("PickLLLWalk", StagePickCandidate, PickLLLWalk, "InitLLLWalk", "");
}

// Both derandomized picks depend on the pick counts, literal positions and unsat counts. The
// container triggers below bundle each array's create, init and update triggers under one name.
void AddDerandomized() {
    CreateAlgorithm("dcrwalk", "", false, "Deterministic Conflict-Directed Random Walk (For Academic Interest)",
                    "[derandomized]",
                    "PickDCRWalk", "DefaultProcedures,Flip+FalseClauseList", "default", "default");
    CreateTrigger("PickDCRWalk", StagePickCandidate, PickDCRWalk, "ClausePickCount,NextClauseLit,UnsatCounts",
                  "UpdateUnsatCounts,UpdateNextClauseLit,UpdateClausePickCount");

    typeALGORITHM* alg = CreateAlgorithm(
        "danov+", "", false, "Deterministic Adaptive Novelty Plus (For Academic Interest)", "[derandomized]",
        "PickDANOVP",
        "DefaultProcedures,Flip+FalseClauseList,AdaptNoveltyNoiseDet,VarLastChange", "default", "default");
    AddParmProbability(&alg->parmList, "-wp", "pseudo-walk probability [default %s]",
                       "with frequency 1/PR, select a variable~from a an unsat clause to flip", "", iWp, 0.01);
    CreateTrigger("PickDANOVP", StagePickCandidate, PickDANOVP, "ClausePickCount,NextClauseLit,UnsatCounts",
                  "UpdateUnsatCounts,UpdateClausePickCount,UpdateNextClauseLit");

    CreateTrigger("CreateClausePickCount", StageCreateStateInfo, CreateClausePickCount, "", "");
    CreateTrigger("InitClausePickCount", StageInitStateInfo, InitClausePickCount, "", "");
    CreateTrigger("UpdateClausePickCount", StagePreFlip, UpdateClausePickCount, "", "");
    CreateContainerTrigger("ClausePickCount", "CreateClausePickCount,InitClausePickCount,UpdateClausePickCount");
    CreateTrigger("CreateNextClauseLit", StageCreateStateInfo, CreateNextClauseLit, "", "");
    CreateTrigger("InitNextClauseLit", StageInitStateInfo, InitNextClauseLit, "", "");
    CreateTrigger("UpdateNextClauseLit", StagePreFlip, UpdateNextClauseLit, "", "");
    CreateContainerTrigger("NextClauseLit", "CreateNextClauseLit,InitNextClauseLit,UpdateNextClauseLit");
    CreateTrigger("InitAdaptNoveltyNoiseDet", StagePostInit, InitAdaptNoveltyNoiseDet, "", "");
    // The noise adapts after each flip; the init trigger is pulled in as a dependency at
    // StagePostInit.
    CreateTrigger("AdaptNoveltyNoiseDet", StagePostFlip, AdaptNoveltyNoiseDet, "InitAdaptNoveltyNoiseDet", "");
}

// The weighted walks register no triggers of their own; they reuse the pick triggers of AddRandom
// by name.
void AddRandomWeighted() {
    CreateAlgorithm("urwalk", "", true, "Uninformed Random Walk: flip any var at random (weighted)", "", "PickURWalk",
                    "DefaultProceduresW", "default_w", "default");
    CreateAlgorithm("crwalk", "", true, "Conflict-Directed Random Walk (weighted)", "[FOCS 91]", "PickCRWalk",
                    "DefaultProceduresW,Flip+FalseClauseListW", "default_w", "default");
    CreateAlgorithm("crwalk", "schoening", true, "Conflict-Directed Random Walk, restart every 3n steps (weighted)",
                    "[FOCS 99]", "PickCRWalk,SchoeningRestart",
                    "DefaultProceduresW,Flip+FalseClauseListW,CheckForRestarts", "default_w", "default");
}

}  // namespace ubcsat
