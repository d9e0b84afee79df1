// The search state every algorithm shares: literal occurrences, the
// assignment and its true-literal counts, the candidate list, the variables
// sharing clauses, the incremental false-clause list, scores, make and
// break counts, var-in-false list and last-change steps, and the
// local-minimum test.
#pragma once

#include "engines/ubcsat/ubcsat-types.hh"

namespace ubcsat {

// Literal occurrences: the clauses of literal L are pLitClause[L][0 ..
// aNumLitOcc[L]-1], in increasing order, inside the block aLitOccData.
extern uint32_t* aNumLitOcc;
extern uint32_t** pLitClause;
extern uint32_t* aLitOccData;

extern uint32_t* aNumTrueLit;

// Scratch list of variables of the pick procedures. Every entry is added
// through AppendCandidate, which checks the capacity.
extern uint32_t* aCandidateList;
extern uint32_t iMaxCandidates;
extern uint32_t iNumCandidates;

extern uint32_t* aNumVarsShareClause;
extern uint32_t** pVarsShareClause;

// One line of the variable initialisation file.
extern char sInitLine[MAXPARMLINELEN];

// Incremental structures.
extern uint32_t* aFalseList;
extern uint32_t* aFalseListPos;
extern uint32_t iNumFalseList;
extern uint32_t* aCritSat;
extern int32_t* aVarScore;
extern int64_t* aVarScoreWeight;
extern uint32_t* aMakeCount;
extern uint32_t* aBreakCount;
extern uint64_t* amakeCountWeight;
extern uint64_t* aBreakCountWeight;
extern uint32_t* aVarInFalseList;
extern uint32_t* aVarInFalseListPos;
extern uint32_t iNumVarsInFalseList;
extern uint64_t* aVarLastChange;
extern uint64_t iVarLastChangeReset;

// Adds a variable to the candidate list; a full list ends the process.
void AppendCandidate(uint32_t var);

// Occurrences, candidates, neighbours and the default state.
void CreateLitOccurence();
void CreateCandidateList();
void CreateVarsShareClauses();
void CreateDefaultStateInfo();
void InitVarsFromFile();
void DefaultInitVars();
void InitDefaultStateInfo();
void DefaultFlip();
void DefaultFlipW();
void CheckTermination();

// True when no single flip lowers the number (or weight) of false clauses.
bool IsLocalMinimum(bool weighted);

// Incremental structures: Create, Init and Update procedures, and the flips
// that do the update in the flip's own pass.
void CreateFalseClauseList();
void InitFalseClauseList();
void UpdateFalseClauseList();
void FlipFalseClauseList();
void FlipFalseClauseListW();
void CreateVarScore();
void InitVarScore();
void UpdateVarScore();
void FlipVarScore();
void CreateVarScoreW();
void InitVarScoreW();
void UpdateVarScoreW();
void FlipVarScoreW();
void FlipVarScoreFalseClauseList();
void CreateMakeBreak();
void InitMakeBreak();
void UpdateMakeBreak();
void FlipMakeBreak();
void CreateMakeBreakW();
void InitMakeBreakW();
void UpdateMakeBreakW();
void FlipMakeBreakW();
void CreateVarInFalse();
void InitVarInFalse();
void UpdateVarInFalse();
void FlipVarInFalse();
void CreateVarLastChange();
void InitVarLastChange();
void UpdateVarLastChange();

}  // namespace ubcsat
