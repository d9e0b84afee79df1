// Definitions of the process-wide instance, assignment and run state.
#include "engines/ubcsat/ubcsat-globals.hh"

namespace ubcsat {

uint32_t iNumVars;
uint32_t iNumClauses;
uint32_t iNumLits;
uint32_t iMaxClauseLen;
uint32_t* aClauseLen;
uint32_t** pClauseLits;
uint64_t* aClauseWeight;
uint64_t iTotalClauseWeight;
uint32_t iVARSTATELen;

uint8_t* aVarValue;
uint32_t* aVarInit;
// Kept by the CountFalse reaction; the combined flips also use it as the length of aFalseList
// through FalseClauses<iNumFalse>.
uint32_t iNumFalse;
// Kept by the SumFalseWeight reaction, which adds aClauseWeight[c] when clause c breaks and
// subtracts it when c is made.
uint64_t iSumFalseWeight;

uint32_t iRun;
uint64_t iStep;
uint32_t iNumRuns;
uint64_t iCutoff;
// 0 stands for the null flip. Every pick clears it before choosing, and FlipWith and UpdateWith do
// nothing when it is 0.
uint32_t iFlipCandidate;
bool bRestart;
bool bSolutionFound;
bool bTerminateRun;
bool bTerminateAllRuns;
uint32_t iNumSolutionsFound;
uint32_t iFind;
bool bWeighted;
uint32_t iTarget;
uint64_t iTargetWeight;
uint32_t iSeed;
uint64_t iNoImprove;
double fGlobalTimeOut;
uint32_t iWp;
uint64_t iMaxBreakValue;

char sVersion[] = "1.2-b17 BETA -- avoid using for published results";
// A mutable pointer to the version text above.
char* pVersion = sVersion;
char* sCommentString;
// SetupCSV sets it to "," when -rcsv is given.
char* sColSepString;

bool bShowHelp;
bool bShowHelpP;
bool bShowHelpA;
bool bShowHelpW;
bool bShowHelpR;
bool bShowHelpC;
bool bShowHelpS;
bool bShowHelpV;
bool bShowHelpT;

char* sAlgName;
char* sVarName;

double fTimeOut;
uint32_t iTimeResolution;
uint64_t iEarlyTermSteps;
uint32_t iEarlyTermQual;
uint64_t iEarlyTermQualWeight;
uint32_t iStrikes;
bool bSolveMode;
uint32_t iFindUnique;
uint32_t iPeriodicRestart;
uint32_t iProbRestart;
uint32_t iStagnateRestart;

char* sFilenameIn;
char* sFilenameVarInit;
uint32_t iInitVarFlip;
bool bVarInitGreedy;
char* sFilenameParms;
bool bReportEcho;
bool bReportFlush;
bool bReportClean;
bool bReportCSV;
bool bReportQuiet;
char* sFilenameSoln;
char* sFilenameAbort;
char* sFilenameRandomData;

bool bClausePenaltyCreated;
bool bKnownSolutions;
bool bMobilityColNActive;
bool bMobilityColXActive;
bool bSortedByStepsValid;
double fDummy;
uint32_t iLastUnique;
uint32_t iVarFlipHistoryLen;
uint32_t iNumActiveCalcColumns;
uint32_t iNumOutputColumns;
uint32_t iNumRTDColumns;
uint32_t iNumStatsActive;
uint32_t iNumUniqueSolutions;
typeVARSTATELIST vslKnownSoln;
typeVARSTATELIST vslUnique;

}  // namespace ubcsat
