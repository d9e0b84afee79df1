// Measurements of the search for the reports and columns: flip, bias and
// unsat counts, quality and distance histograms, the log-spaced quality
// grid, penalty statistics, known-solution distance and fitness-distance
// correlation, first and trajectory local minima, and how the search moves
// (mobility, ages, autocorrelation, branching, step classes).
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Per-variable arrays are indexed 1 to iNumVars with slot 0 spare; per-clause arrays are indexed 0
// to iNumClauses - 1.
extern uint64_t* aFlipCounts;
extern double fFlipCountsMean, fFlipCountsStdDev, fFlipCountsCV;
extern uint64_t* aBiasTrueCounts;
extern uint64_t* aBiasFalseCounts;
extern double fMeanFinalBias, fMeanMaxBias;
extern uint64_t* aUnsatCounts;
extern double fUnsatCountsMean, fUnsatCountsStdDev, fUnsatCountsCV;
// With a nonzero window length, each histogram covers only the last that many steps, and its
// window array is the ring of the recorded values.
extern uint64_t* aNumFalseCounts;
extern uint64_t* aNumFalseCountsWindow;
extern uint64_t* aDistanceCounts;
extern uint64_t* aDistanceCountsWindow;
extern uint64_t* aClauseLast;
// The log-spaced step list ascends and always ends with the cutoff; the quality grid has one
// column per entry.
extern uint64_t* aLogDistValues;
extern uint32_t iNumLogDistValues;
// CreateSQGrid allocates only the grid that matches bWeighted.
extern uint32_t* aSQGrid;
extern uint64_t* aSQGridWeight;
extern uint32_t iNextSQGridCol;
// The first five arrays belong to the current run; the six across-run sums are zeroed only at
// creation.
extern double *aPenaltyStatsMean, *aPenaltyStatsStddev, *aPenaltyStatsCV, *aPenaltyStatsSum, *aPenaltyStatsSum2;
extern double *aPenaltyStatsMeanSum, *aPenaltyStatsMeanSum2, *aPenaltyStatsStddevSum, *aPenaltyStatsStddevSum2;
extern double *aPenaltyStatsCVSum, *aPenaltyStatsCVSum2;
extern VARSTATE vsSolutionDistanceCurrent;
extern VARSTATE vsSolutionDistanceClosest;
extern uint32_t iSolutionDistance;
extern uint32_t iFDCRunCount;
extern double fFDCRunHeightDistanceSum, fFDCRunHeightSum, fFDCRunHeightSum2, fFDCRunDistanceSum,
    fFDCRunDistanceSum2, fFDCRun;
// A step of 0 in iFirstLMStep or iFirstLMStepW means no local minimum has been found yet in the
// run.
extern uint32_t iFirstLM;
extern uint64_t iFirstLMStep, iFirstLMWeight, iFirstLMStepW;
extern double fFirstLMRatio, fFirstLMRatioW;
extern double fImproveMean, fImproveMeanW;
extern uint32_t iTrajBestLMCount, iTrajBestLMCountW;
extern double fTrajBestLMSum, fTrajBestLMSum2, fTrajBestLMMean, fTrajBestLMCV;
extern double fTrajBestLMSumW, fTrajBestLMSum2W, fTrajBestLMMeanW, fTrajBestLMCVW;

// The flip history ring is sized for the largest mobility window requested, and the mobility
// arrays hold one entry per window length.
extern uint32_t* aVarFlipHistory;
extern uint32_t* aMobilityWindowVarChange;
extern uint32_t* aMobilityWindow;
extern double* aMobilityWindowSum;
extern double* aMobilityWindowSum2;
extern uint32_t* aMobilityFixedFrequencies;
extern uint64_t* aVarAgeFrequency;
// The value and cross sum for lag i + 1 sit at index i.
extern double *aAutoCorrValues, *aAutoCorrStartBuffer, *aAutoCorrEndCircBuffer, *aAutoCorrCrossSum;
extern double fAutoCorrSum, fAutoCorrSum2;
extern uint32_t iAutoCorrLen;
extern double fAutoCorrOneSum, fAutoCorrOneSum2, fAutoCorrOneCrossSum, fAutoCorrOneStart, fAutoCorrOneLast,
    fAutoCorrOneVal, fAutoCorrOneEst;
extern double fBranchFactor, fBranchFactorW;
extern uint64_t iNumUpSteps, iNumDownSteps, iNumSideSteps, iNumUpStepsW, iNumDownStepsW, iNumSideStepsW;
extern uint32_t iSUDSLastNumFalse;
extern uint64_t iSUDSfLastSumFalseWeight;

// Create functions allocate, and Init functions reset per run, several of them only at step 1.
// Update functions run once per step, and the remaining functions derive results from the
// accumulated counts and sums.
void CreateFlipCounts();
void InitFlipCounts();
void UpdateFlipCounts();
void FlipCountStats();
void CreateBiasCounts();
void PreInitBiasCounts();
void UpdateBiasCounts();
void FinalBiasCounts();
void BiasStats();
void CreateUnsatCounts();
void InitUnsatCounts();
void UpdateUnsatCounts();
void UnsatCountStats();
void CreateNumFalseCounts();
void InitNumFalseCounts();
void UpdateNumFalseCounts();
void CreateDistanceCounts();
void InitDistanceCounts();
void UpdateDistanceCounts();
void CreateClauseLast();
void InitClauseLast();
void UpdateClauseLast();
void CreateLogDist();
void CreateSQGrid();
void InitSQGrid();
void UpdateSQGrid();
void FinishSQGrid();
void CreatePenaltyStats();
void InitPenaltyStats();
void UpdatePenaltyStatsStep();
void UpdatePenaltyStatsRun();
// The distance functions read the list of solutions that LoadKnownSolutions fills.
void LoadKnownSolutions();
void CreateSolutionDistance();
void UpdateSolutionDistance();
void InitFDCRun();
void UpdateFDCRun();
void CalcFDCRun();
void InitFirstLM();
void UpdateFirstLM();
void CalcFirstLMRatio();
void CalcImproveMean();
void UpdateTrajBestLM();
void CalcTrajBestLM();

// UpdateVarFlipHistory has to run before UpdateMobilityWindow in a step, because the window walk
// starts from the slot of the current step.
void CreateVarFlipHistory();
void UpdateVarFlipHistory();
void CreateMobilityWindow();
void InitMobilityWindow();
void UpdateMobilityWindow();
void CreateMobilityFixedFrequencies();
void InitMobilityFixedFrequencies();
void UpdateMobilityFixedFrequencies();
void CreateVarAgeFrequencies();
void InitVarAgeFrequencies();
void UpdateVarAgeFrequencies();
// UpdateAutoCorr places each quality by iStep, so it expects one call per step starting at step 1.
void CreateAutoCorr();
void InitAutoCorr();
void UpdateAutoCorr();
void CalcAutoCorr();
void InitAutoCorrOne();
void UpdateAutoCorrOne();
void CalcAutoCorrOne();
void BranchFactor();
void BranchFactorW();
void InitStepsUpDownSide();
void UpdateStepsUpDownSide();

}  // namespace ubcsat
