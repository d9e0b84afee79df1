// The engine's process-wide instance, assignment and run state.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Instance. Literal of variable v: 2v positive, 2v+1 negative.
extern uint32_t iNumVars;
extern uint32_t iNumClauses;
extern uint32_t iNumLits;
extern uint32_t iMaxClauseLen;
extern uint32_t* aClauseLen;
extern uint32_t** pClauseLits;
extern uint64_t* aClauseWeight;
extern uint64_t iTotalClauseWeight;
extern uint32_t iVARSTATELen;

inline uint32_t GetVar(uint32_t lit) { return lit >> 1; }
inline uint32_t GetNegatedLit(uint32_t lit) { return lit ^ 1; }
inline bool IsLitNegated(uint32_t lit) { return (lit & 1) != 0; }
inline uint32_t GetPosLit(uint32_t var) { return var << 1; }
inline uint32_t GetNegLit(uint32_t var) { return (var << 1) | 1; }

// Assignment and solution quality.
extern uint8_t* aVarValue;
extern uint32_t* aVarInit;
extern uint32_t iNumFalse;
extern uint64_t iSumFalseWeight;

// Run state.
extern uint32_t iRun;
extern uint64_t iStep;
extern uint32_t iNumRuns;
extern uint64_t iCutoff;
extern uint32_t iFlipCandidate;
extern bool bRestart;
extern bool bSolutionFound;
extern bool bTerminateRun;
extern bool bTerminateAllRuns;
extern uint32_t iNumSolutionsFound;
extern uint32_t iFind;
extern bool bWeighted;
extern uint32_t iTarget;
extern uint64_t iTargetWeight;
extern uint32_t iSeed;
extern uint64_t iNoImprove;
extern double fGlobalTimeOut;
extern uint32_t iWp;
extern uint64_t iMaxBreakValue;

// Text constants.
extern char sVersion[];
extern char* pVersion;
extern char* sCommentString;
extern char* sColSepString;

// Report switches.
extern bool bReportEcho;
extern bool bReportClean;

// File names of the run-control and random-data switches.
extern char* sFilenameAbort;
extern char* sFilenameRandomData;

}  // namespace ubcsat
