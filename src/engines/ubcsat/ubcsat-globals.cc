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
uint32_t iNumFalse;
uint64_t iSumFalseWeight;

uint32_t iRun;
uint64_t iStep;
uint32_t iNumRuns;
uint64_t iCutoff;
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
char* pVersion = sVersion;
char* sCommentString;
char* sColSepString;

bool bReportEcho;
bool bReportClean;

char* sFilenameAbort;
char* sFilenameRandomData;

}  // namespace ubcsat
