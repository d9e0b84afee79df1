// The search statistics: what the search reaches and how often (counts,
// histograms, quality grid, penalties, distances, local minima) and how it
// moves (mobility, ages, autocorrelation, branching, step classes).
#include "engines/ubcsat/ubcsat-searchstats.hh"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engines/ubcsat/ubcsat-changes.hh"
#include "engines/ubcsat/ubcsat-globals.hh"
#include "engines/ubcsat/ubcsat-io.hh"
#include "engines/ubcsat/ubcsat-mem.hh"
#include "engines/ubcsat/ubcsat-penalties.hh"
#include "engines/ubcsat/ubcsat-reports.hh"
#include "engines/ubcsat/ubcsat-runcontrol.hh"
#include "engines/ubcsat/ubcsat-state.hh"
#include "engines/ubcsat/ubcsat-stats.hh"
#include "engines/ubcsat/ubcsat-varstate.hh"

namespace ubcsat {

// Indexed by variable number; a step whose flip candidate is 0 is counted in slot 0, which
// FlipCountStats leaves out.
uint64_t* aFlipCounts;
double fFlipCountsMean, fFlipCountsStdDev, fFlipCountsCV;
// Steps each variable held the value true, and false; the counters are credited in whole stretches
// when a variable flips or at the run boundaries, not once per step.
uint64_t* aBiasTrueCounts;
uint64_t* aBiasFalseCounts;
double fMeanFinalBias, fMeanMaxBias;
// Per clause, the number of steps at which it had no true literal.
uint64_t* aUnsatCounts;
double fUnsatCountsMean, fUnsatCountsStdDev, fUnsatCountsCV;
// Indexed by the number of false clauses, so it runs from 0 to iNumClauses.
uint64_t* aNumFalseCounts;
uint64_t* aNumFalseCountsWindow;
uint64_t* aDistanceCounts;
uint64_t* aDistanceCountsWindow;
// Per clause, the latest step at which it had no true literal, or 0 if it has not been false since
// the reset at step 1.
uint64_t* aClauseLast;
uint64_t* aLogDistValues;
uint32_t iNumLogDistValues;
// Row-major, with one row per run and one column per log-spaced step; each cell is the best
// quality reached by that step.
uint32_t* aSQGrid;
uint64_t* aSQGridWeight;
// Index of the next log-spaced step that UpdateSQGrid waits for in the current run.
uint32_t iNextSQGridCol;
double *aPenaltyStatsMean, *aPenaltyStatsStddev, *aPenaltyStatsCV, *aPenaltyStatsSum, *aPenaltyStatsSum2;
double *aPenaltyStatsMeanSum, *aPenaltyStatsMeanSum2, *aPenaltyStatsStddevSum, *aPenaltyStatsStddevSum2;
double *aPenaltyStatsCVSum, *aPenaltyStatsCVSum2;
// Scratch states: the current assignment, and a copy of the known solution closest to it.
VARSTATE vsSolutionDistanceCurrent;
VARSTATE vsSolutionDistanceClosest;
uint32_t iSolutionDistance;
// Sums over the local minima of one run, used for the correlation between quality (height) and
// distance to the closest solution.
uint32_t iFDCRunCount;
double fFDCRunHeightDistanceSum, fFDCRunHeightSum, fFDCRunHeightSum2, fFDCRunDistanceSum, fFDCRunDistanceSum2,
    fFDCRun;
uint32_t iFirstLM;
uint64_t iFirstLMStep, iFirstLMWeight, iFirstLMStepW;
double fFirstLMRatio, fFirstLMRatioW;
double fImproveMean, fImproveMeanW;
uint32_t iTrajBestLMCount, iTrajBestLMCountW;
double fTrajBestLMSum, fTrajBestLMSum2, fTrajBestLMMean, fTrajBestLMCV;
double fTrajBestLMSumW, fTrajBestLMSum2W, fTrajBestLMMeanW, fTrajBestLMCVW;

// A ring indexed by iStep modulo iVarFlipHistoryLen that holds the variable flipped at each step.
uint32_t* aVarFlipHistory;
// Per-variable parity marks; they are used inside one UpdateMobilityWindow call and cleared before
// it returns.
uint32_t* aMobilityWindowVarChange;
// Entry j is the Hamming distance between the current assignment and the one j steps earlier;
// entry 0 is always 0.
uint32_t* aMobilityWindow;
double* aMobilityWindowSum;
double* aMobilityWindowSum2;
// Histogram of the mobility at the fixed window length, indexed from 0 to iMobFixedWindow.
uint32_t* aMobilityFixedFrequencies;
// Histogram of variable ages at flip time; the last bucket also collects every larger age.
uint64_t* aVarAgeFrequency;
// The start buffer keeps the first iAutoCorrMaxLen qualities and the circular end buffer the
// latest ones; cross sum i accumulates products of qualities i + 1 steps apart.
double *aAutoCorrValues, *aAutoCorrStartBuffer, *aAutoCorrEndCircBuffer, *aAutoCorrCrossSum;
double fAutoCorrSum, fAutoCorrSum2;
uint32_t iAutoCorrLen;
double fAutoCorrOneSum, fAutoCorrOneSum2, fAutoCorrOneCrossSum, fAutoCorrOneStart, fAutoCorrOneLast, fAutoCorrOneVal,
    fAutoCorrOneEst;
double fBranchFactor, fBranchFactorW;
uint64_t iNumUpSteps, iNumDownSteps, iNumSideSteps, iNumUpStepsW, iNumDownStepsW, iNumSideStepsW;
// Quality at the previous step. The initial values make the first step count as down, unless the
// quality already equals them.
uint32_t iSUDSLastNumFalse;
uint64_t iSUDSfLastSumFalseWeight;

namespace {

// Statistic arrays come from the report heap; ZeroStat also zero-fills, while arrays from plain
// Stat are filled by their Init functions.
template <typename T>
T* Stat(uint64_t count) {
    return AllocateArray<T>(count, HeapReportData);
}

template <typename T>
T* ZeroStat(uint64_t count) {
    T* a = Stat<T>(count);
    std::fill_n(a, count, T(0));
    return a;
}

// Variables are numbered from 1, so per-variable arrays need iNumVars + 1 slots, and the loops
// here never touch slot 0.
uint64_t PerVar() { return uint64_t(iNumVars) + 1; }

// Step counts reach the statistics as 32-bit counts; longer runs saturate.
uint32_t StepCount(uint64_t n) { return uint32_t(std::min<uint64_t>(n, UINT32_MAX)); }

// Weighted runs measure quality by the summed weight of the false clauses; other runs use the
// count of false clauses.
double Quality() { return bWeighted ? double(iSumFalseWeight) : double(iNumFalse); }

// A histogram over all steps, or over the last w steps with a window.
void CountInWindow(uint64_t* counts, uint64_t* window, uint32_t w, uint64_t value) {
    counts[value]++;
    if (w == 0) return;
    // With w = 3, steps 1 to 3 only add; step 4 reuses slot 1 and removes the value of step 1, so
    // counts covers steps 2 to 4.
    uint64_t slot = iStep % w;
    if (iStep > w) counts[window[slot]]--;
    window[slot] = value;
}

// Adds one best value to the count, the sum and the sum of squares for CalculateStats.
void AddTraj(uint32_t& count, double& sum, double& sum2, double best) {
    count++;
    sum += best;
    sum2 += best * best;
}

}  // namespace

// Flip counts.

void CreateFlipCounts() { aFlipCounts = Stat<uint64_t>(PerVar()); }

// Zeroes the counts only when called at step 1; a call at any later step keeps them.
void InitFlipCounts() {
    if (iStep == 1) std::fill_n(aFlipCounts, PerVar(), 0);
}

void UpdateFlipCounts() { aFlipCounts[iFlipCandidate]++; }

// Computes the mean, standard deviation and coefficient of variation over variables 1 to iNumVars.
void FlipCountStats() {
    double sum = 0.0, sum2 = 0.0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        double x = double(aFlipCounts[v]);
        sum += x;
        sum2 += x * x;
    }
    CalculateStats(&fFlipCountsMean, &fFlipCountsStdDev, &fFlipCountsCV, sum, sum2, iNumVars);
}

// Bias: the steps each variable spent at each value.

void CreateBiasCounts() {
    aBiasTrueCounts = Stat<uint64_t>(PerVar());
    aBiasFalseCounts = Stat<uint64_t>(PerVar());
}

void PreInitBiasCounts() {
    if (iStep == 1) {
        std::fill_n(aBiasTrueCounts, PerVar(), 0);
        std::fill_n(aBiasFalseCounts, PerVar(), 0);
        return;
    }
    for (uint32_t v = 1; v <= iNumVars; v++) {
        // Steps since the last change, minus one: a variable last changed at step 5 gains 4 when
        // this runs at step 10.
        uint64_t held = iStep - aVarLastChange[v] - 1;
        (aVarValue[v] ? aBiasTrueCounts : aBiasFalseCounts)[v] += held;
    }
}

// Which counter receives the steps depends on whether this runs before or after the flip updates
// aVarValue and aVarLastChange.
void UpdateBiasCounts() {
    uint32_t v = iFlipCandidate;
    if (v == 0) return;
    (aVarValue[v] ? aBiasTrueCounts : aBiasFalseCounts)[v] += iStep - aVarLastChange[v];
}

// Closes each variable's open stretch at the end of the run, without the minus one that
// PreInitBiasCounts applies.
void FinalBiasCounts() {
    for (uint32_t v = 1; v <= iNumVars; v++) {
        (aVarValue[v] ? aBiasTrueCounts : aBiasFalseCounts)[v] += iStep - aVarLastChange[v];
    }
}

// Pooled over all variable-steps. Example: var 1 ends true with 8 true and 2 false steps, var 2
// ends false with 3 false and 7 true. Then final is 11, most is 15 and total is 20, so the final
// bias is 0.55 and the max bias is 0.75.
void BiasStats() {
    double final = 0.0, other = 0.0, most = 0.0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        double f = double(aVarValue[v] ? aBiasTrueCounts[v] : aBiasFalseCounts[v]);
        double o = double(aVarValue[v] ? aBiasFalseCounts[v] : aBiasTrueCounts[v]);
        final += f;
        other += o;
        most += std::max(f, o);
    }
    double total = final + other;
    // With no variables or no counted steps, both biases are 0 instead of a division by zero.
    if (iNumVars == 0 || total == 0.0) {
        fMeanFinalBias = 0.0;
        fMeanMaxBias = 0.0;
        return;
    }
    fMeanFinalBias = final / total;
    fMeanMaxBias = most / total;
}

// Unsat counts and the last step each clause was false.

void CreateUnsatCounts() { aUnsatCounts = Stat<uint64_t>(iNumClauses); }

void InitUnsatCounts() {
    if (iStep == 1) std::fill_n(aUnsatCounts, iNumClauses, 0);
}

// Scans every clause at every step, so its cost grows with the number of clauses.
void UpdateUnsatCounts() {
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) aUnsatCounts[c]++;
    }
}

void UnsatCountStats() {
    double sum = 0.0, sum2 = 0.0;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        double x = double(aUnsatCounts[c]);
        sum += x;
        sum2 += x * x;
    }
    CalculateStats(&fUnsatCountsMean, &fUnsatCountsStdDev, &fUnsatCountsCV, sum, sum2, iNumClauses);
}

// Unlike the other arrays in this file, this one comes from the search heap.
void CreateClauseLast() { aClauseLast = AllocateArray<uint64_t>(iNumClauses, HeapSearchData); }

void InitClauseLast() {
    if (iStep == 1) std::fill_n(aClauseLast, iNumClauses, 0);
}

void UpdateClauseLast() {
    for (uint32_t c = 0; c < iNumClauses; c++) {
        if (aNumTrueLit[c] == 0) aClauseLast[c] = iStep;
    }
}

// Histograms of the quality and of the distance to the closest known solution.

void CreateNumFalseCounts() {
    // Holds one bucket for each possible false count, 0 to iNumClauses; the window ring exists
    // only when a window length is set.
    aNumFalseCounts = Stat<uint64_t>(uint64_t(iNumClauses) + 1);
    if (iReportFalseHistCount != 0) aNumFalseCountsWindow = Stat<uint64_t>(iReportFalseHistCount);
}

void InitNumFalseCounts() {
    if (iStep != 1) return;
    std::fill_n(aNumFalseCounts, uint64_t(iNumClauses) + 1, 0);
    if (iReportFalseHistCount != 0) std::fill_n(aNumFalseCountsWindow, iReportFalseHistCount, 0);
}

// iNumFalse indexes the histogram directly.
void UpdateNumFalseCounts() { CountInWindow(aNumFalseCounts, aNumFalseCountsWindow, iReportFalseHistCount, iNumFalse); }

void CreateDistanceCounts() {
    // Distances run from 0 to iNumVars.
    aDistanceCounts = Stat<uint64_t>(PerVar());
    if (iReportDistHistCount != 0) aDistanceCountsWindow = Stat<uint64_t>(iReportDistHistCount);
}

void InitDistanceCounts() {
    if (iStep != 1) return;
    std::fill_n(aDistanceCounts, PerVar(), 0);
    if (iReportDistHistCount != 0) std::fill_n(aDistanceCountsWindow, iReportDistHistCount, 0);
}

void UpdateDistanceCounts() {
    // Records whatever iSolutionDistance holds, so UpdateSolutionDistance must run earlier in the
    // same step for the current distance to be counted.
    CountInWindow(aDistanceCounts, aDistanceCountsWindow, iReportDistHistCount, iSolutionDistance);
}

// Log-spaced key steps and the best quality reached at each of them.

void CreateLogDist() {
    // A cutoff of 0 has no logarithm; it takes no decades, as a cutoff below 10.
    uint64_t decades = iCutoff >= 1 ? uint64_t(log10(double(iCutoff))) : 0;
    // Example with one step per decade: a cutoff of 5000 gives 3 decades and capacity 5; x takes
    // 10, 100 and 1000, stops at 10000, and 5000 is appended. A cutoff of 5 gives only the list
    // [5].
    uint64_t capacity = decades * iLogDistStepsPerDecade + 2;
    aLogDistValues = Stat<uint64_t>(capacity);
    float inv = 1.0f / float(iLogDistStepsPerDecade);
    double factor = double(powf(10.0f, inv));
    double x = 10.0;
    iNumLogDistValues = 0;
    // The single-precision factor can be a little below the exact root; the
    // list never grows past its capacity (the cutoff then takes the last
    // place), and no value beyond the 64-bit range is converted.
    while (x <= double(iCutoff) && x < 18446744073709551616.0 && iNumLogDistValues < capacity) {
        // Truncated to a whole step.
        aLogDistValues[iNumLogDistValues++] = uint64_t(x);
        x *= factor;
    }
    if (iNumLogDistValues == 0 || aLogDistValues[iNumLogDistValues - 1] != iCutoff) {
        // When the list is full, the cutoff takes its last place.
        if (iNumLogDistValues == capacity) iNumLogDistValues--;
        aLogDistValues[iNumLogDistValues++] = iCutoff;
    }
}

void CreateSQGrid() {
    // One row per run and one column per log-spaced step.
    uint64_t cells = ArraySize(iNumRuns, iNumLogDistValues);
    if (bWeighted) {
        aSQGridWeight = Stat<uint64_t>(cells);
    } else {
        aSQGrid = Stat<uint32_t>(cells);
    }
}

void InitSQGrid() { iNextSQGridCol = 0; }

namespace {

// Runs are numbered from 1, and a run outside 1 to iNumRuns writes nothing. Example: run 3 with 5
// columns and col 2 gives cell 12.
void SetSQGridCell(uint32_t col) {
    if (iRun == 0 || iRun > iNumRuns) return;
    uint64_t cell = uint64_t(iRun - 1) * iNumLogDistValues + col;
    if (bWeighted) {
        aSQGridWeight[cell] = iBestSumFalseWeight;
    } else {
        aSQGrid[cell] = iBestNumFalse;
    }
}

}  // namespace

void UpdateSQGrid() {
    // The values ascend, so each step checks only the next column, and at most one column is
    // filled per step.
    if (iNextSQGridCol < iNumLogDistValues && iStep == aLogDistValues[iNextSQGridCol]) {
        SetSQGridCell(iNextSQGridCol);
        iNextSQGridCol++;
    }
}

void FinishSQGrid() {
    // A run that ends before the cutoff fills its remaining columns with the final best, so the
    // later columns repeat it.
    for (uint32_t col = iNextSQGridCol; col < iNumLogDistValues; col++) SetSQGridCell(col);
}

// Penalty statistics per clause, within a run and across runs.

void CreatePenaltyStats() {
    // The first five arrays describe the current run. The six across-run sums are zeroed only
    // here, so they accumulate over every run.
    for (double** a : {&aPenaltyStatsMean, &aPenaltyStatsStddev, &aPenaltyStatsCV, &aPenaltyStatsSum,
                       &aPenaltyStatsSum2}) {
        *a = Stat<double>(iNumClauses);
    }
    for (double** a : {&aPenaltyStatsMeanSum, &aPenaltyStatsMeanSum2, &aPenaltyStatsStddevSum,
                       &aPenaltyStatsStddevSum2, &aPenaltyStatsCVSum, &aPenaltyStatsCVSum2}) {
        *a = ZeroStat<double>(iNumClauses);
    }
}

// Only the per-run sums need clearing; the mean, deviation and CV are recomputed from them at
// every step.
void InitPenaltyStats() {
    std::fill_n(aPenaltyStatsSum, iNumClauses, 0.0);
    std::fill_n(aPenaltyStatsSum2, iNumClauses, 0.0);
}

// Algorithms without clause penalties have no penalty arrays to read.
void UpdatePenaltyStatsStep() {
    if (!bClausePenaltyCreated) return;
    for (uint32_t c = 0; c < iNumClauses; c++) {
        double x;
        // When both renormalizations are set, the fraction of the total penalty takes precedence
        // over the base penalty.
        if (bClausePenaltyFLOAT) {
            x = aClausePenaltyFL[c];
            if (bReportPenaltyReNormFraction) {
                x /= fTotalPenaltyFL;
            } else if (bReportPenaltyReNormBase) {
                x /= fBasePenaltyFL;
            }
        } else {
            x = double(aClausePenaltyINT[c]);
            if (bReportPenaltyReNormFraction) {
                x /= double(iTotalPenaltyINT);
            } else if (bReportPenaltyReNormBase) {
                x /= double(iBasePenaltyINT);
            }
        }
        aPenaltyStatsSum[c] += x;
        aPenaltyStatsSum2[c] += x * x;
        // Uses the step number as the sample count, which holds only when this runs at every step
        // from step 1.
        CalculateStats(&aPenaltyStatsMean[c], &aPenaltyStatsStddev[c], &aPenaltyStatsCV[c], aPenaltyStatsSum[c],
                       aPenaltyStatsSum2[c], StepCount(iStep));
    }
}

void UpdatePenaltyStatsRun() {
    for (uint32_t c = 0; c < iNumClauses; c++) {
        // Adds each run's per-clause mean, deviation and CV to sums and sums of squares, from
        // which their spread across runs can be derived.
        aPenaltyStatsMeanSum[c] += aPenaltyStatsMean[c];
        aPenaltyStatsMeanSum2[c] += aPenaltyStatsMean[c] * aPenaltyStatsMean[c];
        aPenaltyStatsStddevSum[c] += aPenaltyStatsStddev[c];
        aPenaltyStatsStddevSum2[c] += aPenaltyStatsStddev[c] * aPenaltyStatsStddev[c];
        aPenaltyStatsCVSum[c] += aPenaltyStatsCV[c];
        aPenaltyStatsCVSum2[c] += aPenaltyStatsCV[c] * aPenaltyStatsCV[c];
    }
}

// Known solutions, the distance to the closest of them and the
// fitness-distance correlation of the local minima.

void LoadKnownSolutions() {
    // With no solution file named, it only warns, and bKnownSolutions is left as it was.
    if (sFilenameSoln == nullptr || *sFilenameSoln == 0) {
        ReportPrint(pRepErr, "Warning! Expecting [-filesol] to specify file with known solutions\n");
        return;
    }
    FILE* file;
    SetupFile(&file, "r", sFilenameSoln, stdin, false);
    // The buffer holds up to iNumVars characters plus the line end, the terminator and some spare
    // room.
    uint64_t size = uint64_t(iNumVars) + 7;
    char* line = static_cast<char*>(AllocateRAM(size, HeapGeneral));
    VARSTATE state = NewVarState();
    // Reads at most iNumVars + 5 characters a line; a longer line arrives in
    // pieces, none of which is a whole assignment.
    while (fgets(line, int(std::min<uint64_t>(size - 1, INT32_MAX)), file) != nullptr) {
        // Strips the line end so that only the assignment text is parsed.
        line[strcspn(line, "\r\n")] = 0;
        if (line[0] == 0 || line[0] == '#') continue;
        // One state buffer is reused for every line; a line counts only when SetCurVarStateString
        // accepts it.
        if (SetCurVarStateString(state, line)) {
            AddToVarStateList(&vslKnownSoln, state);
            bKnownSolutions = true;
        }
    }
    CloseSingleFile(file);
}

void CreateSolutionDistance() {
    vsSolutionDistanceCurrent = NewVarState();
    vsSolutionDistanceClosest = NewVarState();
}

void UpdateSolutionDistance() {
    SetCurVarState(vsSolutionDistanceCurrent);
    VARSTATE closest = FindClosestVarState(&vslKnownSoln, vsSolutionDistanceCurrent);
    // Copies iVARSTATELen bytes from the closest state into this file's own buffer.
    memcpy(vsSolutionDistanceClosest, closest, iVARSTATELen);
    iSolutionDistance = HammingDistVarState(vsSolutionDistanceCurrent, vsSolutionDistanceClosest);
}

void InitFDCRun() {
    iFDCRunCount = 0;
    fFDCRunHeightDistanceSum = fFDCRunHeightSum = fFDCRunHeightSum2 = 0.0;
    fFDCRunDistanceSum = fFDCRunDistanceSum2 = 0.0;
}

void UpdateFDCRun() {
    // Only local minima, judged weighted or unweighted as the run is, contribute to the
    // correlation.
    if (!IsLocalMinimum(bWeighted)) return;
    double h = Quality();
    double d = double(iSolutionDistance);
    iFDCRunCount++;
    fFDCRunHeightDistanceSum += h * d;
    fFDCRunHeightSum += h;
    fFDCRunHeightSum2 += h * h;
    fFDCRunDistanceSum += d;
    fFDCRunDistanceSum2 += d * d;
}

void CalcFDCRun() {
    fFDCRun = CorrelationCoeff(fFDCRunHeightSum, fFDCRunHeightSum2, fFDCRunDistanceSum, fFDCRunDistanceSum2,
                               fFDCRunHeightDistanceSum, iFDCRunCount);
}

// First local minimum, mean improvement and trajectory best local minima.

void InitFirstLM() {
    iFirstLM = 0;
    iFirstLMStep = 0;
    iFirstLMWeight = 0;
    iFirstLMStepW = 0;
}

void UpdateFirstLM() {
    // Step 0 marks "not yet found", which works because steps start at 1; the weighted and
    // unweighted minima are tracked apart.
    if (iFirstLMStep == 0 && IsLocalMinimum(false)) {
        iFirstLM = iNumFalse;
        iFirstLMStep = iStep;
    }
    if (bWeighted && iFirstLMStepW == 0 && IsLocalMinimum(true)) {
        iFirstLMWeight = iSumFalseWeight;
        iFirstLMStepW = iStep;
    }
}

void CalcFirstLMRatio() {
    auto ratio = [](double start, double first, double best) {
        // The fraction of the total improvement reached by the first local minimum. Example: start
        // 50, first 20, best 10 gives 30 / 40 = 0.75.
        return start == best ? 0.0 : (start - first) / (start - best);
    };
    fFirstLMRatio = ratio(double(iStartNumFalse), double(iFirstLM), double(iBestNumFalse));
    if (bWeighted) {
        fFirstLMRatioW = ratio(double(iStartSumFalseWeight), double(iFirstLMWeight), double(iBestSumFalseWeight));
    }
}

void CalcImproveMean() {
    // Average improvement per step up to the best step. Example: start 50, best 10 reached at step
    // 41 gives 40 / 40 = 1.
    fImproveMean = iBestStepNumFalse >= 2
                       ? (double(iStartNumFalse) - double(iBestNumFalse)) / double(iBestStepNumFalse - 1)
                       : 0.0;
    if (bWeighted) {
        fImproveMeanW =
            iBestStepSumFalseWeight >= 2
                ? (double(iStartSumFalseWeight) - double(iBestSumFalseWeight)) / double(iBestStepSumFalseWeight - 1)
                : 0.0;
    }
}

void UpdateTrajBestLM() {
    if (iStep == 1) {
        iTrajBestLMCount = 0;
        fTrajBestLMSum = fTrajBestLMSum2 = 0.0;
        if (bWeighted) {
            iTrajBestLMCountW = 0;
            fTrajBestLMSumW = fTrajBestLMSum2W = 0.0;
        }
        return;
    }
    // A best value is counted at the step after the one that reached it, provided
    // iBestStepNumFalse still names that step.
    if (iStep == iBestStepNumFalse + 1) {
        AddTraj(iTrajBestLMCount, fTrajBestLMSum, fTrajBestLMSum2, double(iBestNumFalse));
    }
    if (bWeighted && iStep == iBestStepSumFalseWeight + 1) {
        AddTraj(iTrajBestLMCountW, fTrajBestLMSumW, fTrajBestLMSum2W, double(iBestSumFalseWeight));
    }
}

void CalcTrajBestLM() {
    double stddev;
    // A best reached at the final step has no following step, so it is added here; the deviation
    // is computed but discarded.
    if (iStep == iBestStepNumFalse) AddTraj(iTrajBestLMCount, fTrajBestLMSum, fTrajBestLMSum2, double(iBestNumFalse));
    CalculateStats(&fTrajBestLMMean, &stddev, &fTrajBestLMCV, fTrajBestLMSum, fTrajBestLMSum2, iTrajBestLMCount);
    if (bWeighted) {
        if (iStep == iBestStepSumFalseWeight) {
            AddTraj(iTrajBestLMCountW, fTrajBestLMSumW, fTrajBestLMSum2W, double(iBestSumFalseWeight));
        }
        CalculateStats(&fTrajBestLMMeanW, &stddev, &fTrajBestLMCVW, fTrajBestLMSumW, fTrajBestLMSum2W,
                       iTrajBestLMCountW);
    }
}

// Flip history and mobility: the Hamming distance between the assignment
// and the one j steps earlier.

void CreateVarFlipHistory() {
    uint64_t len = 0;
    if (IsReportActive(pRepMobility)) {
        // A display size of 0 is replaced by iNumVars in the option itself.
        if (iReportMobilityDisplay == 0) iReportMobilityDisplay = iNumVars;
        len = uint64_t(iReportMobilityDisplay) + 1;
    }
    if (IsReportActive(pRepMobFixed) || IsReportActive(pRepMobFixedFreq) || bMobilityColXActive) {
        if (iMobFixedWindow == 0) iMobFixedWindow = iNumVars;
        len = std::max(len, uint64_t(iMobFixedWindow) + 1);
    }
    // Column N needs windows up to iNumVars flips long.
    if (bMobilityColNActive) len = std::max(len, uint64_t(iNumVars) + 1);
    // When no report or column asks for a window, it warns and falls back to iNumVars + 1.
    if (len == 0) {
        ReportPrint(pRepErr, "Warning! Unknown Mobility Window Size requested (setting to %u)\n", iNumVars);
        len = uint64_t(iNumVars) + 1;
    }
    if (len > UINT32_MAX) {
        ErrorExit(ExitMessageTo::ErrorReport, "Unexpected Error: Variable Flip History Length too large\n");
    }
    iVarFlipHistoryLen = uint32_t(len);
    aVarFlipHistory = AllocateArray<uint32_t>(len, HeapSearchData);
    std::fill_n(aVarFlipHistory, len, 0);
}

// The slot of the current step is overwritten, so the ring always holds the latest
// iVarFlipHistoryLen flips.
void UpdateVarFlipHistory() { aVarFlipHistory[iStep % iVarFlipHistoryLen] = iFlipCandidate; }

void CreateMobilityWindow() {
    if (iVarFlipHistoryLen == 0) ReportPrint(pRepErr, "Unexpected Error: Variable Flip History Length = 0\n");
    uint64_t len = uint64_t(iVarFlipHistoryLen) + 1;
    aMobilityWindowVarChange = ZeroStat<uint32_t>(PerVar());
    aMobilityWindow = ZeroStat<uint32_t>(len);
    aMobilityWindowSum = ZeroStat<double>(len);
    aMobilityWindowSum2 = ZeroStat<double>(len);
}

void InitMobilityWindow() {
    uint64_t len = uint64_t(iVarFlipHistoryLen) + 1;
    std::fill_n(aMobilityWindowVarChange, PerVar(), 0);
    std::fill_n(aMobilityWindow, len, 0);
    std::fill_n(aMobilityWindowSum, len, 0.0);
    std::fill_n(aMobilityWindowSum2, len, 0.0);
}

void UpdateMobilityWindow() {
    if (iStep < 2 || iVarFlipHistoryLen == 0) return;
    // At most iVarFlipHistoryLen - 1 flips are walked, so no ring slot is read twice in one call.
    uint64_t span = std::min<uint64_t>(iStep, iVarFlipHistoryLen);
    aMobilityWindow[0] = 0;
    uint64_t slot = iStep % iVarFlipHistoryLen;
    // Walks back one flip per window length. Example: flips a, b, a at the last three steps give
    // window 1 = 1, window 2 = 2 and window 3 = 1, since a is back at its value.
    for (uint64_t j = 1; j < span; j++) {
        aMobilityWindow[j] = aMobilityWindow[j - 1];
        uint32_t u = aVarFlipHistory[slot];
        if (u != 0) {
            // An odd number of flips inside the window means the variable differs from its earlier
            // value.
            aMobilityWindowVarChange[u] ^= 1;
            if (aMobilityWindowVarChange[u]) {
                aMobilityWindow[j]++;
            } else {
                aMobilityWindow[j]--;
            }
        }
        double m = double(aMobilityWindow[j]);
        // Per-window sums over all steps, from which a mean and deviation per window length can be
        // derived.
        aMobilityWindowSum[j] += m;
        aMobilityWindowSum2[j] += m * m;
        slot = slot == 0 ? iVarFlipHistoryLen - 1 : slot - 1;
    }
    // The marks are cleared by walking the same flips again.
    slot = iStep % iVarFlipHistoryLen;
    for (uint64_t j = 1; j < span; j++) {
        aMobilityWindowVarChange[aVarFlipHistory[slot]] = 0;
        slot = slot == 0 ? iVarFlipHistoryLen - 1 : slot - 1;
    }
}

void CreateMobilityFixedFrequencies() {
    if (iMobFixedWindow == 0) ReportPrint(pRepErr, "Unexpected Error: Mobility Fixed Size = 0\n");
    aMobilityFixedFrequencies = ZeroStat<uint32_t>(uint64_t(iMobFixedWindow) + 1);
}

void InitMobilityFixedFrequencies() {
    std::fill_n(aMobilityFixedFrequencies, uint64_t(iMobFixedWindow) + 1, 0);
}

// The window must lie within the flip history; a larger one (possible only
// through the sizes set by hand) is not counted.
void UpdateMobilityFixedFrequencies() {
    if (iMobFixedWindow >= iVarFlipHistoryLen) return;
    // From step iMobFixedWindow + 1 on, the full window exists. Before that, and only with
    // bMobilityFixedIncludeStart, the longest window available so far is counted.
    if (iStep > iMobFixedWindow) {
        aMobilityFixedFrequencies[aMobilityWindow[iMobFixedWindow]]++;
    } else if (bMobilityFixedIncludeStart) {
        aMobilityFixedFrequencies[aMobilityWindow[iStep - 1]]++;
    }
}

// Ages of the variables at their flips.

void CreateVarAgeFrequencies() {
    // Defaults to 10 ages per variable, capped so that the bucket count stays within 32 bits.
    if (iMaxVarAgeFrequency == 0) iMaxVarAgeFrequency = uint32_t(std::min<uint64_t>(10 * uint64_t(iNumVars), UINT32_MAX - 1));
    aVarAgeFrequency = ZeroStat<uint64_t>(uint64_t(iMaxVarAgeFrequency) + 1);
}

void InitVarAgeFrequencies() { std::fill_n(aVarAgeFrequency, uint64_t(iMaxVarAgeFrequency) + 1, 0); }

void UpdateVarAgeFrequencies() {
    uint32_t v = iFlipCandidate;
    if (v == 0) return;
    // A candidate of 0 is skipped; older ages fall into the last bucket.
    uint64_t age = std::min<uint64_t>(iStep - aVarLastChange[v], iMaxVarAgeFrequency);
    aVarAgeFrequency[age]++;
}

// Autocorrelation of the quality series, per lag and at lag 1.

void CreateAutoCorr() {
    // A maximum lag of 0 defaults to iNumVars.
    if (iAutoCorrMaxLen == 0) iAutoCorrMaxLen = iNumVars;
    // A ring of no entries could hold no quality.
    if (iAutoCorrMaxLen == 0) iAutoCorrMaxLen = 1;
    aAutoCorrValues = ZeroStat<double>(iAutoCorrMaxLen);
    aAutoCorrStartBuffer = ZeroStat<double>(iAutoCorrMaxLen);
    aAutoCorrEndCircBuffer = ZeroStat<double>(iAutoCorrMaxLen);
    aAutoCorrCrossSum = ZeroStat<double>(iAutoCorrMaxLen);
}

void InitAutoCorr() {
    fAutoCorrSum = 0.0;
    fAutoCorrSum2 = 0.0;
    std::fill_n(aAutoCorrCrossSum, iAutoCorrMaxLen, 0.0);
    std::fill_n(aAutoCorrValues, iAutoCorrMaxLen, 0.0);
}

void UpdateAutoCorr() {
    uint64_t t = iStep;
    uint64_t L = iAutoCorrMaxLen;
    double q = Quality();
    uint64_t m = L;
    // The first L qualities go into the start buffer, and only t - 1 earlier qualities exist for
    // the cross sums.
    if (t <= L) {
        aAutoCorrStartBuffer[t - 1] = q;
        m = t - 1;
    }
    fAutoCorrSum += q;
    fAutoCorrSum2 += q * q;
    // Pairs q at step t with the quality at step t - 1 - i, that is lag i + 1. The ring still
    // holds step t - L here, because step t is written only after the loop.
    for (uint64_t i = 0; i < m; i++) aAutoCorrCrossSum[i] += q * aAutoCorrEndCircBuffer[(t - 1 - i) % L];
    aAutoCorrEndCircBuffer[t % L] = q;
}

void CalcAutoCorr() {
    uint64_t T = iStep;
    uint64_t L = iAutoCorrMaxLen;
    uint64_t m = L;
    if (T <= L) {
        // Lags with no pair yet are zeroed; lag T - 1 has a single pair.
        for (uint64_t i = T == 0 ? 0 : T - 1; i < L; i++) aAutoCorrValues[i] = 0.0;
        m = T == 0 ? 0 : T - 1;
    }
    // Series x: the first T - i - 1 values; series y: the last T - i - 1.
    double sumx = fAutoCorrSum, sumx2 = fAutoCorrSum2, sumy = fAutoCorrSum, sumy2 = fAutoCorrSum2;
    for (uint64_t i = 0; i < m; i++) {
        double first = aAutoCorrStartBuffer[i];
        // Lag i + 1 drops the first i + 1 values from y and the last i + 1 from x.
        double last = aAutoCorrEndCircBuffer[(T - i) % L];
        sumy -= first;
        sumy2 -= first * first;
        sumx -= last;
        sumx2 -= last * last;
        // Lag i + 1 has T - i - 1 pairs.
        aAutoCorrValues[i] = CorrelationCoeff(sumx, sumx2, sumy, sumy2, aAutoCorrCrossSum[i], StepCount(T - i - 1));
    }
    iAutoCorrLen = uint32_t(m);
    // The autocorrelation length is the first lag whose value falls below fAutoCorrCutoff; if none
    // does, it stays at the number of lags computed. Example: values 0.9, 0.6, 0.3 with a cutoff
    // of 0.5 give 2.
    for (uint64_t lag = 1; lag <= L; lag++) {
        if (aAutoCorrValues[lag - 1] < fAutoCorrCutoff) {
            iAutoCorrLen = uint32_t(lag);
            break;
        }
    }
}

void InitAutoCorrOne() {
    fAutoCorrOneSum = fAutoCorrOneSum2 = fAutoCorrOneCrossSum = 0.0;
    fAutoCorrOneStart = fAutoCorrOneLast = 0.0;
    fAutoCorrOneVal = fAutoCorrOneEst = 0.0;
}

void UpdateAutoCorrOne() {
    double q = Quality();
    fAutoCorrOneSum += q;
    fAutoCorrOneSum2 += q * q;
    if (iStep == 1) {
        fAutoCorrOneStart = q;
    } else {
        // Sums the products of consecutive qualities.
        fAutoCorrOneCrossSum += fAutoCorrOneLast * q;
    }
    fAutoCorrOneLast = q;
}

void CalcAutoCorrOne() {
    if (iStep <= 1) {
        fAutoCorrOneVal = 0.0;
        fAutoCorrOneEst = 0.0;
        return;
    }
    // x excludes the last quality and y the first, which aligns each step with the one after it.
    fAutoCorrOneVal = CorrelationCoeff(fAutoCorrOneSum - fAutoCorrOneLast,
                                       fAutoCorrOneSum2 - fAutoCorrOneLast * fAutoCorrOneLast,
                                       fAutoCorrOneSum - fAutoCorrOneStart,
                                       fAutoCorrOneSum2 - fAutoCorrOneStart * fAutoCorrOneStart, fAutoCorrOneCrossSum,
                                       StepCount(iStep - 1));
    // Treats correlations as decaying like r to the power of the lag, so the estimate is the lag
    // at which |r| to that power falls to 1/e.
    fAutoCorrOneEst = fAutoCorrOneVal == 0.0 ? 0.0 : -1.0 / log(fabs(fAutoCorrOneVal));
}

// Branching factor and up, down and sideways steps.

void BranchFactor() {
    uint32_t zero = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        // The fraction of variables whose flip score is exactly zero.
        if (aVarScore[v] == 0) zero++;
    }
    fBranchFactor = iNumVars == 0 ? 0.0 : double(zero) / double(iNumVars);
}

void BranchFactorW() {
    uint32_t zero = 0;
    for (uint32_t v = 1; v <= iNumVars; v++) {
        if (aVarScoreWeight[v] == 0) zero++;
    }
    fBranchFactorW = iNumVars == 0 ? 0.0 : double(zero) / double(iNumVars);
}

void InitStepsUpDownSide() {
    iNumUpSteps = iNumDownSteps = iNumSideSteps = 0;
    iNumUpStepsW = iNumDownStepsW = iNumSideStepsW = 0;
    // iNumFalse never exceeds iNumClauses, so the first step counts as down, or as sideways when
    // every clause is false.
    iSUDSLastNumFalse = iNumClauses;
    iSUDSfLastSumFalseWeight = UINT64_MAX;
}

void UpdateStepsUpDownSide() {
    // Compares each step's quality with the previous step's; equal values count as sideways steps.
    if (iNumFalse < iSUDSLastNumFalse) {
        iNumDownSteps++;
    } else if (iNumFalse > iSUDSLastNumFalse) {
        iNumUpSteps++;
    } else {
        iNumSideSteps++;
    }
    iSUDSLastNumFalse = iNumFalse;
    if (!bWeighted) return;
    if (iSumFalseWeight < iSUDSfLastSumFalseWeight) {
        iNumDownStepsW++;
    } else if (iSumFalseWeight > iSUDSfLastSumFalseWeight) {
        iNumUpStepsW++;
    } else {
        iNumSideStepsW++;
    }
    iSUDSfLastSumFalseWeight = iSumFalseWeight;
}

}  // namespace ubcsat
