// Robust and iterated robust tabu search: the tenure interval and its
// redraws, the pick with its aspiration rules, and the phase control of the
// iterated form with saving and restoring local optima.
#include "engines/ubcsat/ubcsat-rots.hh"

#include <algorithm>

#include "engines/ubcsat/ubcsat-algorithms.hh"
#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-loop.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-parms.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-triggers.hh"
#include "engines/ubcsat/ubcsat-walksat.hh"

namespace ubcsat {

uint32_t iTabuTenureMedian;
uint32_t iTabuTenureInterval;
uint32_t iTabuTenureLow;
uint32_t iTabuTenureHigh;
uint32_t iLSTabuTenure, iLSTabuTenureLow, iLSTabuTenureHigh;
uint32_t iPerturbTabuTenure, iPerturbTabuTenureLow, iPerturbTabuTenureHigh;
uint32_t iIrotsEscapeSteps;
uint32_t iIrotsPerturbSteps;
uint32_t iIrotsNoise;
uint32_t iIrotsMode;
uint64_t iIrotsLSBestStep;
uint64_t iIrotsLSBestValue;
uint64_t iIrotsLSBestValueWeight;
uint64_t iIrotsSavedValue;
uint64_t iIrotsSavedValueWeight;
uint8_t* aIrotsBackup;

namespace {

// Draws a new tenure only when the interval has width, as iTabuTenureLow plus RandomInt of the
// width; with low equal to high the tenure stays as set.
void TenureRedraw() {
    if (iTabuTenureLow != iTabuTenureHigh) iTabuTenure = iTabuTenureLow + RandomInt(iTabuTenureHigh - iTabuTenureLow);
}

// The score of v and whether its flip gives a new best of the run.
template <bool W>
int64_t Score(uint32_t v) {
    if constexpr (W) {
        return aVarScoreWeight[v];
    } else {
        return aVarScore[v];
    }
}

// The aspiration test. Unweighted, it adds the flip's score to the current false count: with 5
// false clauses, a score of -2 and a best of 4, 3 < 4 gives true.
template <bool W>
bool NewBest(uint32_t v) {
    if constexpr (W) {
        int64_t after = int64_t(iSumFalseWeight) + aVarScoreWeight[v];
        return after < 0 || uint64_t(after) < iBestSumFalseWeight;
    } else {
        return int64_t(aVarScore[v]) + int64_t(iNumFalse) < int64_t(iBestNumFalse);
    }
}

template <bool W>
void PickRoTSWith() {
    // Redraws the tenure once every iNumVars steps, when the step count is a multiple of the
    // variable count; the zero check keeps the modulo defined.
    if (iNumVars != 0 && iTabuTenureLow != iTabuTenureHigh && iStep % iNumVars == 0) TenureRedraw();
    // A variable is tabu when it last changed at or after this step. Example: at step 100 with
    // tenure 10 the threshold is 90, so a flip at step 95 is tabu. A raised iVarLastChangeReset
    // lifts the threshold, so flips from before it stop being tabu.
    uint64_t threshold = 1;
    if (iStep > iTabuTenure) threshold = std::max<uint64_t>(iStep - iTabuTenure, iVarLastChangeReset);
    // A non-tabu variable left unflipped for more than ten times the variable count is taken at
    // once, ahead of any score.
    uint32_t stale = 10 * iNumVars;
    // The unweighted start uses the clause count, which no score exceeds, so the first non-tabu
    // variable always lowers it.
    int64_t best = W ? INT64_MAX : int64_t(iNumClauses);
    iNumCandidates = 0;
    // Variables are scanned in index order, and both early returns take the first match, leaving
    // iBestScore as set by earlier steps.
    for (uint32_t v = 1; v <= iNumVars; v++) {
        bool tabu = aVarLastChange[v] >= threshold;
        if (!tabu && iStep - aVarLastChange[v] > stale) {
            iFlipCandidate = v;
            return;
        }
        if (tabu) {
            if (NewBest<W>(v)) {
                iFlipCandidate = v;
                return;
            }
            continue;
        }
        int64_t s = Score<W>(v);
        if (s < best) {
            best = s;
            iNumCandidates = 0;
            AppendCandidate(v);
        } else if (s == best) {
            AppendCandidate(v);
        }
    }
    if constexpr (W) {
        iBestScoreWeight = best;
    } else {
        iBestScore = int32_t(best);
    }
    // Every variable tabu and none aspiring: nothing to flip this step.
    if (iNumCandidates == 0) {
        iFlipCandidate = 0;
    } else {
        iFlipCandidate = iNumCandidates > 1 ? aCandidateList[RandomInt(iNumCandidates)] : aCandidateList[0];
    }
}

// Sets the current tenure and its redraw bounds together; PostStepIRoTS switches between the local
// search and perturbation sets with it.
void SetTenure(uint32_t tenure, uint32_t low, uint32_t high) {
    iTabuTenure = tenure;
    iTabuTenureLow = low;
    iTabuTenureHigh = high;
}

// Stores the current assignment and its false count and weight, which PostStepIRoTS later compares
// against and may return to.
void SaveOptimum() {
    IRoTSBackup();
    iIrotsSavedValue = iNumFalse;
    iIrotsSavedValueWeight = iSumFalseWeight;
}

// A restore rebuilds every search structure from the restored assignment.
// The rebuild runs event points from within this one, so the running index
// of the step's event point is kept across it.
void RestoreOptimum() {
    IRoTSRestore();
    uint32_t running = iRunProceduresLoop;
    RunProcedures(StageInitStateInfo);
    RunProcedures(StagePostInit);
    iRunProceduresLoop = running;
}

// Records the step and value of each strict improvement in the current local search phase; the
// escape test counts steps from that step.
void TrackImprovement() {
    if (bWeighted) {
        if (iSumFalseWeight < iIrotsLSBestValueWeight) {
            iIrotsLSBestStep = iStep;
            iIrotsLSBestValueWeight = iSumFalseWeight;
        }
    } else if (iNumFalse < iIrotsLSBestValue) {
        iIrotsLSBestStep = iStep;
        iIrotsLSBestValue = iNumFalse;
    }
}

}  // namespace

void CreateRoTS() {
    // Integer arithmetic: median 10 with interval 25 gives delta 2, so the tenure is redrawn
    // between 8 and 12.
    uint32_t delta = iTabuTenureMedian * iTabuTenureInterval / 100;
    iTabuTenureLow = iTabuTenureMedian - delta;
    iTabuTenureHigh = iTabuTenureMedian + delta;
}

void InitRoTS() { iTabuTenure = iTabuTenureMedian; }

void PickRoTS() { PickRoTSWith<false>(); }

void PickRoTSW() { PickRoTSWith<true>(); }

void InitIRoTSParms() {
    // A zero parameter means derive it from the variable count n. For n = 100: local tenure 14,
    // escape after 2500 steps, 90 perturbation steps, perturbation tenure 45; with interval 25 the
    // bounds are 11 to 17 and 34 to 56.
    if (iLSTabuTenure == 0) iLSTabuTenure = iNumVars / 10 + 4;
    if (iIrotsEscapeSteps == 0) iIrotsEscapeSteps = (iNumVars * iNumVars) / 4;
    if (iIrotsPerturbSteps == 0) iIrotsPerturbSteps = (9 * iNumVars) / 10;
    if (iPerturbTabuTenure == 0) iPerturbTabuTenure = iIrotsPerturbSteps / 2;
    uint32_t d = iLSTabuTenure * iTabuTenureInterval / 100;
    iLSTabuTenureLow = iLSTabuTenure - d;
    iLSTabuTenureHigh = iLSTabuTenure + d;
    d = iPerturbTabuTenure * iTabuTenureInterval / 100;
    iPerturbTabuTenureLow = iPerturbTabuTenure - d;
    iPerturbTabuTenureHigh = iPerturbTabuTenure + d;
}

// Mode 0 is the first local search. The best value starts one above the clause count, so the first
// step counts as an improvement.
void InitIRoTS() {
    iIrotsMode = 0;
    iIrotsLSBestStep = 1;
    iIrotsLSBestValue = uint64_t(iNumClauses) + 1;
    iIrotsLSBestValueWeight = UINT64_MAX;
    iVarLastChangeReset = 0;
    SetTenure(iLSTabuTenure, iLSTabuTenureLow, iLSTabuTenureHigh);
}

void PostStepIRoTS() {
    // Mode 1 is the perturbation phase. It runs until iIrotsPerturbSteps steps have passed since
    // the reset step. It then starts a local search phase (mode 2) from the current state, with
    // its own best value, a reset that frees all earlier flips from tabu, and the local search
    // tenure.
    if (iIrotsMode == 1) {
        if (iStep != iVarLastChangeReset + 1 + iIrotsPerturbSteps) return;
        iIrotsMode = 2;
        iIrotsLSBestValue = iNumFalse;
        iIrotsLSBestValueWeight = iSumFalseWeight;
        iVarLastChangeReset = iStep;
        iIrotsLSBestStep = iStep;
        SetTenure(iLSTabuTenure, iLSTabuTenureLow, iLSTabuTenureHigh);
        TenureRedraw();
        return;
    }
    TrackImprovement();
    // Acts only when iIrotsEscapeSteps steps have passed since the last improvement of this phase.
    if (iStep != iIrotsLSBestStep + 1 + iIrotsEscapeSteps) return;
    // The first escape saves the current assignment as the reference optimum and starts
    // perturbing.
    if (iIrotsMode == 0) {
        iIrotsMode = 1;
        SetTenure(iPerturbTabuTenure, iPerturbTabuTenureLow, iPerturbTabuTenureHigh);
        iVarLastChangeReset = iStep;
        TenureRedraw();
        SaveOptimum();
        return;
    }
    // Acceptance test: a result no worse than the saved one is kept with probability one minus the
    // noise; a worse one is kept with probability equal to the noise. Either way a new
    // perturbation phase starts.
    bool noworse = bWeighted ? iSumFalseWeight <= iIrotsSavedValueWeight : iNumFalse <= iIrotsSavedValue;
    bool draw = RandomProb(iIrotsNoise);
    bool keep = noworse ? !draw : draw;
    iIrotsMode = 1;
    iVarLastChangeReset = iStep;
    SetTenure(iPerturbTabuTenure, iPerturbTabuTenureLow, iPerturbTabuTenureHigh);
    TenureRedraw();
    // Keeping saves the current assignment as the new reference. Otherwise the saved assignment is
    // restored, and the perturbation continues from there.
    if (keep) {
        SaveOptimum();
    } else {
        RestoreOptimum();
    }
}

// One byte per variable, indexed from 1 like aVarValue; entry 0 is left unused by the copies
// below.
void CreateIRoTSBackup() { aIrotsBackup = AllocateArray<uint8_t>(uint64_t(iNumVars) + 1, HeapSearchData); }

void IRoTSBackup() { std::copy_n(aVarValue + 1, iNumVars, aIrotsBackup + 1); }

void IRoTSRestore() { std::copy_n(aIrotsBackup + 1, iNumVars, aVarValue + 1); }

namespace {

// Dependencies for both pickers, so the tenure setup, last-change steps and best false tracking
// are active whenever a picker is.
const char* const kRoTSDeps = "CreateRoTS,InitRoTS,VarLastChange,BestFalse";

void AddTabuInterval(typeALGORITHM* alg) {
    AddParmUInt(&alg->parmList, "-tabuinterval", "interval size: percent of tabu tenure [default %s]",
                "range of tabu tenure is: tt +/- tt * (INT/100)", "", iTabuTenureInterval, 25);
}

}  // namespace

void AddRoTS() {
    typeALGORITHM* alg = CreateAlgorithm("rots", "", false, "RoTS: Robust TABU Search", "[Parallel Computing 91]",
                                         "PickRoTS", "DefaultProcedures,Flip+VarScore", "default", "default");
    AddParmUInt(&alg->parmList, "-tabu", "target (median) tabu tenure [default %s]", "", "", iTabuTenureMedian, 10);
    AddTabuInterval(alg);
    CreateTrigger("PickRoTS", StagePickCandidate, PickRoTS, kRoTSDeps, "");
    CreateTrigger("PickRoTSW", StagePickCandidate, PickRoTSW, kRoTSDeps, "");
    CreateTrigger("CreateRoTS", StageSetup, CreateRoTS, "", "");
    CreateTrigger("InitRoTS", StageRunStart, InitRoTS, "", "");
}

// Parameters left at 0 are derived from the variable count by InitIRoTSParms before the runs.
// PostStepIRoTS depends on both setup triggers so their values exist before it runs.
void AddIRoTS() {
    typeALGORITHM* alg =
        CreateAlgorithm("irots", "", false, "IRoTS: Iterated Robust TABU Search", "[SAT 03]", "PickRoTS,PostStepIRoTS",
                        "DefaultProcedures,Flip+VarScore,CreateIRoTSBackup", "default", "default");
    AddParmUInt(&alg->parmList, "-ltabu", "local search phase median tabu tenure", "[default is 0.1n + 4]", "",
                iLSTabuTenure, 0);
    AddTabuInterval(alg);
    AddParmUInt(&alg->parmList, "-esteps", "perturb after INT steps beyond last improving step",
                "[default is n^2/4]", "", iIrotsEscapeSteps, 0);
    AddParmUInt(&alg->parmList, "-psteps", "perturb for exactly INT steps", "[default is 0.9n]", "",
                iIrotsPerturbSteps, 0);
    AddParmUInt(&alg->parmList, "-ptabu", "perturb phase median tabu tenure", "[default to psteps/2]", "",
                iPerturbTabuTenure, 0);
    AddParmProbability(&alg->parmList, "-pnoise", "irots noise [default %s]",
                       "probability of selecting the worst of the two candidates", "", iIrotsNoise, 0.1);
    CreateTrigger("InitIRoTSParms", StageBeforeRuns, InitIRoTSParms, "", "");
    CreateTrigger("InitIRoTS", StageRunStart, InitIRoTS, "", "");
    CreateTrigger("PostStepIRoTS", StagePostStep, PostStepIRoTS, "InitIRoTS,InitIRoTSParms", "");
    CreateTrigger("CreateIRoTSBackup", StageCreateStateInfo, CreateIRoTSBackup, "", "");
}

// Registers the weighted form with the weighted picker and procedures. Its parameters come through
// CopyParameters from the unweighted irots entry, so none is declared here.
void AddIRoTSWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("irots", "", true, "IRoTS: Iterated Robust TABU Search (weighted)",
                                         "[SAT 03]", "PickRoTSW,PostStepIRoTS",
                                         "DefaultProceduresW,Flip+VarScoreW,CreateIRoTSBackup", "default_w", "default");
    CopyParameters(alg, "irots", "", false);
}

void AddRoTSWeighted() {
    typeALGORITHM* alg = CreateAlgorithm("rots", "", true, "RoTS: Robust TABU Search (weighted)",
                                         "[Parallel Computing 91]", "PickRoTSW", "DefaultProceduresW,Flip+VarScoreW",
                                         "default_w", "default");
    CopyParameters(alg, "rots", "", false);
}

}  // namespace ubcsat
