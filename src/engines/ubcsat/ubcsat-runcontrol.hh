// Run control: the best quality of a run and its step, the quality at the
// first step, stall and early-termination limits, strikes, time limits,
// restarts, per-run seeds, null-flip and local-minimum counts, the best
// assignment and the distinct solutions.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

extern uint32_t iBestNumFalse;
extern uint64_t iBestStepNumFalse;
extern uint64_t iBestSumFalseWeight;
extern uint64_t iBestStepSumFalseWeight;
extern uint32_t iStartNumFalse;
extern uint64_t iStartSumFalseWeight;
extern uint64_t iNumNullFlips;
extern uint64_t iNumLocalMins;
extern uint32_t iNumRestarts;
extern uint32_t iStartSeed;
extern VARSTATE vsBest;
extern VARSTATE vsCheckUnique;

void InitBestFalse();
void UpdateBestFalse();
void UpdateStartFalse();
void CheckNoImprove();
void CheckEarlyTerm();
void CheckStrikes();
void CheckTimeout();
void CheckForRestarts();
void NumRestarts();
void StartSeed();
void DynamicParms();
void FlushBuffers();
void CheckWeighted();
void InitNullFlips();
void UpdateNullFlips();
void InitLocalMins();
void UpdateLocalMins();
void CreateSaveBest();
void UpdateSaveBest();
void CreateUniqueSolutions();
void UpdateUniqueSolutions();

}  // namespace ubcsat
