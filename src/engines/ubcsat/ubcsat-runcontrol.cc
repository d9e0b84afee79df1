// Run control: best and starting quality, the stall, early-termination,
// strike and time limits, restarts, per-run seeds, null flips, local minima,
// the best assignment and the distinct solutions found.
#include "engines/ubcsat/ubcsat-runcontrol.hh"

#include <cstdio>

#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-time.hh"
#include "engines/ubcsat/ubcsat-varstate.hh"

namespace ubcsat {

// Fewest false clauses seen since the last InitBestFalse, and the step that first reached it; the
// weighted pair below does the same for the summed false weight.
uint32_t iBestNumFalse;
uint64_t iBestStepNumFalse;
uint64_t iBestSumFalseWeight;
uint64_t iBestStepSumFalseWeight;
uint32_t iStartNumFalse;
uint64_t iStartSumFalseWeight;
uint64_t iNumNullFlips;
uint64_t iNumLocalMins;
uint32_t iNumRestarts;
uint32_t iStartSeed;
VARSTATE vsBest;
VARSTATE vsCheckUnique;

// Starts the best values above anything a step can reach (one more than the clause count, and the
// largest 64-bit value), so the next UpdateBestFalse always records; the best steps are set to now
// so stall limits count from this reset.
void InitBestFalse() {
    iBestNumFalse = iNumClauses + 1;
    iBestSumFalseWeight = UINT64_MAX;
    iBestStepNumFalse = iStep;
    iBestStepSumFalseWeight = iStep;
}

// The strict comparison keeps the earlier step on a tie, so the best step is the first time the
// best value was reached; the weighted best is only tracked when bWeighted is set.
void UpdateBestFalse() {
    if (iNumFalse < iBestNumFalse) {
        iBestNumFalse = iNumFalse;
        iBestStepNumFalse = iStep;
    }
    if (bWeighted && iSumFalseWeight < iBestSumFalseWeight) {
        iBestSumFalseWeight = iSumFalseWeight;
        iBestStepSumFalseWeight = iStep;
    }
}

// Records the quality only at step 1, which is the quality of the starting assignment.
void UpdateStartFalse() {
    if (iStep != 1) return;
    iStartNumFalse = iNumFalse;
    if (bWeighted) iStartSumFalseWeight = iSumFalseWeight;
}

// A limit of 0 disables the check; otherwise, with the best reached at step 100 and a limit of 50,
// the run ends at step 151.
void CheckNoImprove() {
    if (iNoImprove == 0) return;
    if (iStep > iBestStepNumFalse + iNoImprove) bTerminateRun = true;
    if (bWeighted && iStep > iBestStepSumFalseWeight + iNoImprove) bTerminateRun = true;
}

// Fires only at exactly step iEarlyTermSteps, and a target quality of 0 disables it; with a target
// of 5 and a best of 8 at that step, the run ends.
void CheckEarlyTerm() {
    if (iEarlyTermSteps == 0 || iStep != iEarlyTermSteps) return;
    if (bWeighted) {
        if (iEarlyTermQualWeight != 0 && iEarlyTermQualWeight < iBestSumFalseWeight) bTerminateRun = true;
    } else {
        if (iEarlyTermQual != 0 && iEarlyTermQual < iBestNumFalse) bTerminateRun = true;
    }
}

void CheckStrikes() {
    // iRun minus iNumSolutionsFound counts the runs without a solution; once that reaches iStrikes
    // in a run that has not found one, all runs stop.
    if (!bSolutionFound && iRun - iNumSolutionsFound >= iStrikes) bTerminateAllRuns = true;
}

// Both clocks are read at every call, that is at every step: -timeres does
// not thin the checks (a check every few steps could overrun a short limit,
// and reading the clock costs little next to a step of most algorithms).
void CheckTimeout() {
    if (fTimeOut > 0.0 && RunTimeElapsed() > fTimeOut) bTerminateRun = true;
    if (fGlobalTimeOut > 0.0 && TotalTimeElapsed() > fGlobalTimeOut) {
        bTerminateRun = true;
        bTerminateAllRuns = true;
    }
}

// Periodic, random and stall restarts are checked independently and any one sets bRestart; a stall
// restart also resets the best values, or every later step would count as stalled and restart
// again.
void CheckForRestarts() {
    if (iPeriodicRestart != 0 && iStep % iPeriodicRestart == 0) bRestart = true;
    if (iProbRestart != 0 && RandomProb(iProbRestart)) bRestart = true;
    if (iStagnateRestart != 0) {
        bool stalled = iStep > iBestStepNumFalse + iStagnateRestart;
        if (bWeighted && iStep > iBestStepSumFalseWeight + iStagnateRestart) stalled = true;
        if (stalled) {
            bRestart = true;
            InitBestFalse();
        }
    }
}

// Step 1 resets the count to zero; every other call adds one.
void NumRestarts() { iNumRestarts = iStep == 1 ? 0 : iNumRestarts + 1; }

// Run 1 keeps the given seed; each later run draws a new seed from the generator and reseeds with
// it, so iStartSeed alone reproduces that run.
void StartSeed() {
    if (iRun == 1) {
        iStartSeed = iSeed;
    } else {
        iStartSeed = RandomMax();
        RandomSeed(iStartSeed);
    }
}

void DynamicParms() { ActivateDynamicParms(); }

void FlushBuffers() {
    // fflush with a null pointer flushes every open output stream.
    if (bReportFlush) fflush(nullptr);
}

void CheckWeighted() {
    if (!bWeighted) {
        ErrorExit(ExitMessageTo::ErrorReport,
                  "Unexpected Error: some weighted features unavailable for current (unweighted) algorithm\n");
    }
}

void InitNullFlips() { iNumNullFlips = 0; }

void UpdateNullFlips() {
    // A step whose candidate is 0 flipped nothing and counts as a null flip.
    if (iFlipCandidate == 0) iNumNullFlips++;
}

void InitLocalMins() { iNumLocalMins = 0; }

void UpdateLocalMins() {
    if (IsLocalMinimum(bWeighted)) iNumLocalMins++;
}

void CreateSaveBest() { vsBest = NewVarState(); }

// Copies the assignment only at the step that set the best, which is the first assignment reaching
// it because ties never move the best step.
void UpdateSaveBest() {
    uint64_t beststep = bWeighted ? iBestStepSumFalseWeight : iBestStepNumFalse;
    if (iStep == beststep) SetCurVarState(vsBest);
}

void CreateUniqueSolutions() { vsCheckUnique = NewVarState(); }

// Copies the solved assignment and adds it to the list only if it is not already there; reaching
// iFindUnique distinct solutions stops all runs, and iLastUnique keeps the run that found the
// newest one.
void UpdateUniqueSolutions() {
    if (!bSolutionFound) return;
    SetCurVarState(vsCheckUnique);
    if (AddUniqueToVarStateList(&vslUnique, vsCheckUnique)) {
        iNumUniqueSolutions++;
        if (iNumUniqueSolutions == iFindUnique) bTerminateAllRuns = true;
        iLastUnique = iRun;
    }
}

}  // namespace ubcsat
