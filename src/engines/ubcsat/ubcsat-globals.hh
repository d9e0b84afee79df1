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
// pClauseLits[c] holds aClauseLen[c] literals, each either 2v or 2v+1.
extern uint32_t** pClauseLits;
// Read only by the weighted code paths: ClauseWeight<true>, SumFalseWeight and the weighted
// scores.
extern uint64_t* aClauseWeight;
extern uint64_t iTotalClauseWeight;
extern uint32_t iVARSTATELen;

// Example: literal 7 is variable 3, negated; GetNegatedLit(7) is 6. A literal reads true when
// aVarValue of its variable differs from its low bit, so value 1 makes 2v true.
inline uint32_t GetVar(uint32_t lit) { return lit >> 1; }
inline uint32_t GetNegatedLit(uint32_t lit) { return lit ^ 1; }
inline bool IsLitNegated(uint32_t lit) { return (lit & 1) != 0; }
// FlipWith relies on this layout: with value x, the literal that was true is GetPosLit(v) + 1 - x.
// Example: v 3 with x 1 gives 6, the positive literal.
inline uint32_t GetPosLit(uint32_t var) { return var << 1; }
inline uint32_t GetNegLit(uint32_t var) { return (var << 1) | 1; }

// Assignment and solution quality.
extern uint8_t* aVarValue;
extern uint32_t* aVarInit;
// The number of clauses with no true literal in the current assignment.
extern uint32_t iNumFalse;
extern uint64_t iSumFalseWeight;

// Run state.
extern uint32_t iRun;
extern uint64_t iStep;
extern uint32_t iNumRuns;
extern uint64_t iCutoff;
// The variable chosen by the current pick, or 0 for no flip.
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
// The text placed between report columns.
extern char* sColSepString;

// Help switches.
extern bool bShowHelp;
extern bool bShowHelpP;
extern bool bShowHelpA;
extern bool bShowHelpW;
extern bool bShowHelpR;
extern bool bShowHelpC;
extern bool bShowHelpS;
extern bool bShowHelpV;
extern bool bShowHelpT;

// Algorithm selection.
extern char* sAlgName;
extern char* sVarName;

// Run control (the clock switches are with the clocks).
extern double fTimeOut;
extern uint32_t iTimeResolution;
extern uint64_t iEarlyTermSteps;
extern uint32_t iEarlyTermQual;
extern uint64_t iEarlyTermQualWeight;
extern uint32_t iStrikes;
extern bool bSolveMode;
extern uint32_t iFindUnique;
extern uint32_t iPeriodicRestart;
extern uint32_t iProbRestart;
extern uint32_t iStagnateRestart;

// Input, output and reports.
extern char* sFilenameIn;
extern char* sFilenameVarInit;
extern uint32_t iInitVarFlip;
extern bool bVarInitGreedy;
extern char* sFilenameParms;
extern bool bReportEcho;
extern bool bReportFlush;
extern bool bReportClean;
extern bool bReportCSV;
extern bool bReportQuiet;
extern char* sFilenameSoln;
extern char* sFilenameAbort;
extern char* sFilenameRandomData;

// Further state that the set-up resets.
extern bool bClausePenaltyCreated;
extern bool bKnownSolutions;
extern bool bMobilityColNActive;
extern bool bMobilityColXActive;
extern bool bSortedByStepsValid;
extern double fDummy;
extern uint32_t iLastUnique;
extern uint32_t iVarFlipHistoryLen;
extern uint32_t iNumActiveCalcColumns;
extern uint32_t iNumOutputColumns;
extern uint32_t iNumRTDColumns;
extern uint32_t iNumStatsActive;
extern uint32_t iNumUniqueSolutions;
extern typeVARSTATELIST vslKnownSoln;
extern typeVARSTATELIST vslUnique;

}  // namespace ubcsat
